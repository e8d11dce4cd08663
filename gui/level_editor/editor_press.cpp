// The press on the level in editor mode: select a place by its point or its image, add a place,
// or give the selected place a mask object made from the picture of the place nearest the press.

#include "gui/level_editor/editor_interface.h"

#include "base/log/report.h"
#include "core/session/session.h"
#include "framework/widgets/widget.h"
#include "framework/widgets/widget_manager.h"
#include "gui/desktop/game_desktop.h"
#include "gui/level_editor/moveable_point.h"
#include "gui/view/level_positions.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/presentation.h"
#include "gui/view/presentation_images.h"
#include "logic/game/game.h"
#include "logic/geometry/level_windows.h"
#include "logic/geometry/plane.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects_data/mask_data.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/objects_data/objs_data_reader.h"

namespace kovra::game::gui {

namespace {

// The picture a mask is cut from, kept alive with the mask.
class MaskPicture final : public core::PixelImage {
public:
    explicit MaskPicture(std::shared_ptr<Tulo::MemoryImage> image) : m_image(std::move(image)), m_pixels(*m_image) {}
    [[nodiscard]] int width() const override { return m_pixels.width(); }
    [[nodiscard]] int height() const override { return m_pixels.height(); }
    [[nodiscard]] const std::uint32_t* argb_bits() const override { return m_pixels.argb_bits(); }

private:
    std::shared_ptr<Tulo::MemoryImage> m_image;
    obj_drawer::MemoryImagePixels m_pixels;
};

}  // namespace

bool EditorInterface::take_press(math::Point2<int> point) const
{
    if (is_visible() && contains(point))
        return true;
    // The window's widgets hear a press as well as the screens do: one outside every control's
    // widget (the dialog) takes it first.
    const Tulo::Widget* own = widget();
    Tulo::WidgetManager* widgets = own ? own->Manager() : nullptr;
    if (!widgets)
        return false;
    int local_x = 0, local_y = 0;
    const Tulo::Widget* picked = widgets->PickWidget(point.x(), point.y(), &local_x, &local_y);
    if (!picked)
        return false;
    for (const Tulo::WidgetContainer* node = picked; node && node != widgets; node = node->Parent())
        if (const auto* node_widget = dynamic_cast<const Tulo::Widget*>(node);
            node_widget && corvel::Control::control_of(node_widget))
            return false;
    return true;
}

void EditorInterface::on_level_press()
{
    math::Point2f mouse;
    logic::Game* game_in_window = game_with_mouse_in_window_zero(mouse);
    switch (m_mode) {
    case mode_by_image:
        if (game_in_window) {
            PlaceIt candidate = nearest_place();
            if (candidate == m_places.places().end())
                candidate = selected_place_by_image();
            if (candidate != m_places.places().end())
                select_place(candidate);
        }
        break;
    case mode_places:
        if (game_in_window) {
            const PlaceIt candidate = nearest_place();
            if (candidate != m_places.places().end())
                select_place(candidate);
            else
                add_place_at(plane_local_position(*game_in_window, 0, static_cast<std::int32_t>(m_plane_index), mouse));
        }
        break;
    case mode_mask_create:
        create_mask_for_selected_place();
        break;
    default:
        break;  // the texture and painting modes act in the press and the overlay
    }
    // The press takes the keyboard away from any field of the play screen.
    if (Tulo::Widget* w = widget(); w && w->Manager())
        w->Manager()->SetFocusTo(nullptr);
}

void EditorInterface::create_mask_for_selected_place()
{
    logic::Place* selected = selected_place();
    if (!selected)
        return;
    const PlaceIt nearest = nearest_place();
    logic::Game* game = m_desktop->game();
    core::Session* session = m_desktop->session();
    core::ObjsDataReader* reader = session ? session->objs_data_reader() : nullptr;
    if (nearest == m_places.places().end() || !game || !game->objs_data_manager() || !reader)
        return;
    const logic::ObjsDataManager& manager = *game->objs_data_manager();
    if (!manager.obj_data_exists(nearest->obj_name()))
        return;
    const BasicStrDup<char> presentation_name = logic::first_presentation_name(manager, nearest->obj_name());
    if (!manager.presentation_exists(presentation_name))
        return;
    // Without a renderer there is no picture to cut the mask from: the old mask stays.
    const std::shared_ptr<PlaceRenderer> r = place_renderer(*nearest);
    obj_drawer::ObjDrawer* drawer = r ? place_drawer(*nearest) : nullptr;
    if (!KOVRA_EXPECT(r) || !drawer)
        return;
    const obj_drawer::Presentation* picture = drawer->presentation_last();
    if (!KOVRA_EXPECT(picture && picture->image_orig))
        return;

    const std::string selected_name = selected->obj_name().str();
    if (reader->mask_data(selected_name))
        reader->remove_mask_data(selected_name);
    const std::string mask_name = reader->free_mask_name(presentation_name.str());
    const logic::Position* selected_position = place_current_position(game, *selected);
    auto mask = std::make_shared<core::MaskData>(mask_name, selected_position ? selected_position->point() : math::Point2f(),
                                                 std::make_shared<MaskPicture>(picture->image_orig),
                                                 drawer->drawn_position());
    mask->register_in(*reader);
    mask->update_for_editing();  // painted next: the grid spans the whole picture
    reader->add_mask_data(mask);
    selected->set_obj_name(BasicStrDup<char>(mask_name));
}

void EditorInterface::add_place_at(math::Point2f point)
{
    m_places.save_state();
    logic::Game* game = m_desktop->game();
    if (!KOVRA_EXPECT(game))
        return;
    std::shared_ptr<logic::DynamicObj> carrier;
    const auto found = game->hash_rangers_map().objs_at_point(game->windows(), game->planes(),
                                                                game->objs_data_manager().get(),
                                                                m_desktop->mouse_position_f());
    for (const auto& obj : found)
        if ((carrier = std::dynamic_pointer_cast<logic::DynamicObj>(obj.lock())))
            break;
    const logic::Position position(0, static_cast<std::int32_t>(m_plane_index), point,
                                   level_above_plane(m_plane_index), 1);
    const std::uint32_t id = game->marking().take_next_place_id();
    const logic::Place place = carrier ? logic::Place(id, carrier->id(), carrier->states().size(), position)
                                       : logic::Place(id, position);
    select_place(add_place(place));
}

}  // namespace kovra::game::gui
