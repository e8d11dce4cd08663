/*
 * Builds one picture in stages, each working on the image the stage before it left: source,
 * mirror, turn, fit, outline. The source comes from one of two helpers, chosen by whether a
 * representation pointer is given, and both return null when they have nothing to show. The same
 * pointer later decides whether room is kept for an outline and whether one is drawn. The result
 * is first written after the fitting, so an early return leaves it untouched.
 */
#include "gui/view/task_list_picture.h"

#include "base/log/report.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/lib/image_cache.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/obj_drawer_support.h"
#include "gui/view/object_images.h"
#include "gui/view/presentation.h"
#include "gui/view/presentation_images.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"

#include <array>
#include <algorithm>
#include <cmath>

namespace kovra::game::lib {

namespace {

// Starts out transparent because later drawing need not cover it all: the corners around a turned
// picture keep this background.
std::shared_ptr<Tulo::MemoryImage> task_picture_blank(int width, int height)
{
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->SetSize(width, height);
    image->ClearToTransparent();
    return image;
}

// The presentation's image at its own size, every part of a compound shown; the first frame
// of an animation.
std::shared_ptr<Tulo::MemoryImage> task_picture_of_presentation(const core::ObjsDataReader& reader,
                                                                const std::string& id)
{
    const auto& presentations = reader.data()->presentations;
    const auto presentation_data_it = presentations.find(BasicStrDup<char>(id));
    // An entry that exists but holds null counts as unknown too, since it is dereferenced right
    // below.
    if (presentation_data_it == presentations.end() || !presentation_data_it->second) {
        report_expectation("presentation_data_it != objs_data_reader.data()->presentations.end()");
        return nullptr;
    }
    const logic::PresentationData& data = *presentation_data_it->second;
    logic::PositionDrawingParams params;
    ImageCache images;
    // The first two values become the size and the last two the pivot; if no rectangle can be got,
    // params keeps its defaults.
    std::array<float, 4> size_and_pivot{};
    if (gui::obj_drawer::get_presentation_image_rect(data, images, size_and_pivot))
        params.set_size({size_and_pivot[0], size_and_pivot[1]}, {size_and_pivot[2], size_and_pivot[3]});
    const gui::obj_drawer::ObjDrawer::CompoundStats every_part(data.compound_out_data.parts.size(), true);
    const auto presentation =
        gui::obj_drawer::ObjDrawer::create_presentation_cache(presentation_data_it->second, params, every_part);
    if (!KOVRA_EXPECT(presentation))
        return nullptr;
    // A cel smaller than the image in either direction means several frames, so only cel 0 is
    // copied out: a 64x256 strip of 64x64 cels gives a 64x64 picture. A cel as large as the image
    // falls through to the general path.
    if (presentation->has_animation() && presentation->image_cache) {
        Tulo::Image& strip = *presentation->image_cache;
        if (strip.GetCelWidth() < strip.GetWidth() || strip.GetCelHeight() < strip.GetHeight()) {
            auto first = task_picture_blank(strip.GetCelWidth(), strip.GetCelHeight());
            Tulo::Graphics g(first.get());
            g.DrawImage(&strip, 0, 0, strip.GetCelRect(0));
            return first;
        }
    }
    return presentation_image(*presentation);
}

std::shared_ptr<Tulo::MemoryImage> task_picture_of_representation(const core::ObjsDataReader& reader,
                                                                   const std::string& id,
                                                                   logic::ImageType representation)
{
    const auto pixels = reader.image_representation(id.c_str(), representation, false);
    // Missing pixels and pixels without ARGB bits both give null, so the caller needs a single
    // check.
    if (!pixels || !pixels->argb_bits())
        return nullptr;
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->AssignBits(pixels->argb_bits(), pixels->width(), pixels->height(), true);
    return image;
}

}  // namespace

void task_list_picture(TaskListPicture& result, const core::ObjsDataReader& reader,
                       const TaskListPictureParams& params, const logic::ImageType* representation,
                       math::Dimensions2<int> box, const core::ContourParams& outline)
{
    std::shared_ptr<Tulo::MemoryImage> obj_image =
        representation ? task_picture_of_representation(reader, params.presentation_id, *representation)
                       : task_picture_of_presentation(reader, params.presentation_id);
    if (!KOVRA_EXPECT(obj_image))
        return;
    // An image without pixels cannot be fitted (its sides divide).
    if (!KOVRA_EXPECT(obj_image->GetWidth() > 0 && obj_image->GetHeight() > 0))
        return;

    // Must precede the turn: flipping one axis of an already turned picture would reverse the
    // direction of its angle.
    mirror_image(*obj_image, params.mirror_horizontally, params.mirror_vertically);

    if (params.angle != 0.0f) {
        const float w = static_cast<float>(obj_image->GetWidth());
        const float h = static_cast<float>(obj_image->GetHeight());
        const float c = std::cos(params.angle), s = std::sin(params.angle);
        // The sides of the box around the turned rectangle, plus one to make up for the
        // truncation. A 40x20 picture at a quarter turn gets 21x41, and the offsets below (-9.5,
        // 10.5) put its centre at (10.5, 20.5), the middle of that canvas.
        auto turned = task_picture_blank(static_cast<int>(std::fabs(w * c) + std::fabs(h * s) + 1),
                                         static_cast<int>(std::fabs(w * s) + std::fabs(h * c) + 1));
        Tulo::Graphics g(turned.get());
        g.DrawImageRotatedFloat(obj_image.get(), (static_cast<float>(turned->GetWidth()) - w) * 0.5f,
                                (static_cast<float>(turned->GetHeight()) - h) * 0.5f, params.angle, w * 0.5f,
                                h * 0.5f, nullptr);
        obj_image = turned;
    }

    // The outline needs its width on both sides, hence twice.
    const int margin = representation ? 0 : 2 * outline.width;
    const int box_w = box.width() - margin, box_h = box.height() - margin;
    const int picture_w = obj_image->GetWidth(), picture_h = obj_image->GetHeight();
    int target_h = box_h;
    // Fits the height first and falls back to the width if that is too wide, keeping the
    // proportions up to integer truncation. A 200x100 picture in a 60x60 space gives 120x60, then
    // 60x30. Small pictures are enlarged the same way.
    int target_w = picture_w * box_h / picture_h;
    if (target_w > box_w) {
        target_h = box_h * box_w / target_w;
        target_w = box_w;
    }
    // A box smaller than the margin can make the sides negative; an image is never sized with
    // those.
    auto fitted = task_picture_blank(std::max(target_w, 0), std::max(target_h, 0));
    {
        Tulo::Graphics g(fitted.get());
        g.DrawImage(obj_image.get(), Tulo::Rect{0, 0, fitted->GetWidth(), fitted->GetHeight()},
                    Tulo::Rect{0, 0, picture_w, picture_h});
    }
    result.picture = fitted;
    // Here only picture has been set; the other two fields keep what the caller passed in.
    if (representation)
        return;

    result.picture_before_outline = fitted;
    result.outline_offset = {outline.width, outline.width};
    const auto contour = core::create_contour_smooth(
        gui::obj_drawer::MemoryImagePixels(*fitted), math::Rect2<int>(0, 0, fitted->GetWidth(), fitted->GetHeight()),
        0.0f, outline.color, outline.width, outline.alpha_0, outline.alpha_1);
    // Without a contour, picture and picture_before_outline are the same image, while the offset
    // stays set.
    result.picture = contour ? gui::obj_drawer::to_memory_image(*contour) : fitted;
}

}  // namespace kovra::game::lib
