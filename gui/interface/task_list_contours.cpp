/*
 * Walks the places of a level marking, has the panel's picture hook build each object's image and
 * outline, and saves the two as one sheet. The cell width, image height and contour parameters
 * come from the panel, so the outline is made to the panel's own measures.
 */
#include "gui/interface/task_list_contours.h"

#include "base/log/report.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/interface/task_list_interface.h"
#include "gui/lib/text_images.h"
#include "logic/level/level_marking.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"

#include <algorithm>

namespace kovra::game::gui {

std::string task_list_contour_path(const std::string& presentation_name)
{
    std::string safe = presentation_name;
    std::replace(safe.begin(), safe.end(), '/', '_');
    std::replace(safe.begin(), safe.end(), '\\', '_');
    std::replace(safe.begin(), safe.end(), ':', '_');
    // Runs after the separators are replaced: "a/../b" is "a_.._b" by now and ends as "a____b".
    // Different names can meet in one path, as "a/b" and "a:b" both give "a_b".
    for (std::size_t at = safe.find(".."); at != std::string::npos; at = safe.find("..", at))
        safe.replace(at, 2, "__");
    return "!contours/" + safe + ".png";
}

void create_task_list_contours(const logic::LevelMarking& marking, const TaskListInterface& panel,
                               const logic::ObjsDataManager& objs_data)
{
    const auto& build = panel.hooks().build_object_picture;
    // Without the hook no picture can be built, so no sheet is written.
    if (!build)
        return;
    for (const logic::Place& place : marking.places()) {
        if (!place.editor_flag() || place.obj_name().empty())
            continue;
        const std::shared_ptr<logic::ObjData> obj_data = objs_data.obj_data(place.obj_name());
        if (!obj_data) {
            report_expectation("obj_data_it != objs_data_reader.data()->objs.end()");
            continue;
        }
        logic::TasksListImages::ImageItem reference(logic::first_presentation_name(objs_data, *obj_data), 0.0f, 0, 0);
        // Only the first position and its drawing parameters 0 are used; a place without positions
        // keeps the zero angle and no mirroring set above.
        if (!place.positions().empty()) {
            const logic::PositionDrawingParams& drawing = place.positions().front().drawing_params(0);
            reference.angle = drawing.angle;
            reference.mirror_x = static_cast<std::uint8_t>(drawing.flip_horizontal);
            reference.mirror_y = static_cast<std::uint8_t>(drawing.flip_vertical);
        }
        const ElementImages record = build(reference, logic::ImageType::contour,
                                           {panel.cell_width(), panel.element_image_ly()}, panel.contour_params());
        // In contour mode the outline is the record's main image and the object's own picture is
        // the second one.
        const std::shared_ptr<Tulo::Image>& contour_image = record.image;
        const std::shared_ptr<Tulo::Image>& obj_image = record.second_image;
        if (!obj_image || !contour_image) {
            report_expectation("obj_image && contour_image");
            continue;
        }
        Tulo::MemoryImage sheet(nullptr);
        // Both pictures are centred vertically with 50 pixels between them. An object of 80 by 60
        // and an outline of 90 by 100 give a sheet of 220 by 100, with the object at (0, 20) and
        // the outline at (130, 0).
        const int height = std::max(obj_image->GetHeight(), contour_image->GetHeight());
        sheet.SetSize(obj_image->GetWidth() + contour_image->GetWidth() + 50, height);
        sheet.ClearToTransparent();
        {
            // The inner block ends the drawing object's life before the sheet is saved.
            Tulo::Graphics g(&sheet);
            g.DrawImage(obj_image.get(), 0, (height - obj_image->GetHeight()) / 2);
            g.DrawImage(contour_image.get(), obj_image->GetWidth() + 50, (height - contour_image->GetHeight()) / 2);
        }
        (void)lib::save_image_png(task_list_contour_path(reference.name.str()), sheet);
    }
}

}  // namespace kovra::game::gui
