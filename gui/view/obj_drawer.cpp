/*
 * Keeps an object's presentations by name and draws, animates and outlines the current one. draw
 * finds or builds the named presentation, makes it m_presentation_last and paints it; update then
 * advances only that one, so the others stand still. m_presentation_last is a raw pointer to an
 * object owned by the map, so code that replaces or clears entries must keep it in step. Both draw
 * and update only try the build mutex and give up the frame when it is taken.
 */
#include "gui/view/obj_drawer.h"

#include "base/config/config_value.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "corvel/a3d/animation_render.h"
#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/view/desktop_context.h"
#include "gui/view/obj_drawer_support.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/obj_visuals_cache.h"
#include "gui/view/presentation_images.h"
#include "logic/game/game.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/mask_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/objects_data/presentation_data.h"
#include "platform/random.h"

#include <cmath>
#include <limits>

namespace kovra::game::gui::obj_drawer {

using math::Point2;

namespace {

const corvel::ConfigValueReadOnly<bool> draw_image_visible_box("debug/@draw_image_visible_box", false);

// Means that no restart is planned. Being larger than any play time, it also never counts as due.
constexpr float no_cycle = std::numeric_limits<float>::infinity();

// Draw and update run on the main thread; a build on the loading worker must not be running.
bool not_building(std::unique_lock<std::mutex>& lock)
{
    // The callers lock with try_to_lock, so a lock not owned means the mutex is held elsewhere;
    // the frame is skipped instead of waiting for it.
    if (lock.owns_lock())
        return true;
    report_expectation("no draw while the loading worker builds the caches");
    return false;
}

}  // namespace

ObjDrawer::ObjDrawer(DesktopContext* desktop) : m_desktop(desktop) {}

ObjDrawer::~ObjDrawer() = default;

// Null data is reported and gives null, so callers must test the result. The data's id becomes the
// name, under which the presentation is later filed in the map.
std::shared_ptr<Presentation> ObjDrawer::create_presentation_cache(
    const std::shared_ptr<const logic::PresentationData>& data, const logic::PositionDrawingParams& params,
    const CompoundStats& stats, float play_time_override, const std::string& obj_name)
{
    if (!KOVRA_EXPECT(data))
        return nullptr;
    const ProfileScope scope("ObjDrawer::create_presentation_cache()");
    auto presentation = std::make_shared<Presentation>();
    presentation->name = data->id;
    presentation->obj_name = obj_name;
    presentation->presentation_data = data;
    update_presentation(*presentation, params, stats, false, play_time_override);
    return presentation;
}

// Prefers the image of the object's mask as the texture, and falls back to the plain cache when
// there is no reader, mask or mask image. Null data takes the fallback too, where it is reported.
std::shared_ptr<Presentation> ObjDrawer::create_own_presentation(
    const std::shared_ptr<const logic::PresentationData>& data, const logic::PositionDrawingParams& params,
    const CompoundStats& stats) const
{
    core::ObjsDataReader* reader = m_desktop ? m_desktop->obj_visuals_cache().objs_data_reader() : nullptr;
    const std::shared_ptr<core::MaskData> mask = reader && data ? reader->mask_data(data->id.str()) : nullptr;
    if (!mask || !mask->mask_image())
        return create_presentation_cache(data, params, stats, 0.0f, m_obj_name);
    // The mask's image lies at its draw offset from the object's position: that offset is the
    // point of the image put on the position.
    auto placed = std::make_shared<logic::PresentationData>(*data);
    // Set on a copy, because the data passed in is const and shared.
    placed->junction_point = data->draw_offset;
    auto presentation = std::make_shared<Presentation>();
    presentation->name = data->id;
    presentation->obj_name = m_obj_name;
    presentation->presentation_data = placed;
    presentation->texture = to_memory_image(*mask->mask_image());
    update_presentation(*presentation, params, stats, false);
    return presentation;
}

void ObjDrawer::add_presentation(const std::shared_ptr<Presentation>& presentation)
{
    if (!presentation)
        return;
    // For a new name this makes an empty entry, hence the null test before the comparison.
    auto& entry = m_presentations[presentation->name];
    if (entry && entry.get() == m_presentation_last)
        m_presentation_last = presentation.get();  // the replaced one was current: its successor is
    // Comes last: the assignment may free the old presentation, and m_presentation_last must no
    // longer point to it by then.
    entry = presentation;
}

void ObjDrawer::clear()
{
    m_presentations.clear();
    // The map may have held the last reference, so the raw pointer must not outlive the clearing.
    m_presentation_last = nullptr;
    m_shadow_image.reset();
    // A cleared drawer prepares its shadow again at the next draw.
    m_shadow_name.clear();
    m_shadow_params = logic::PositionDrawingParams();
    m_shadow_spot.stop();
}

std::shared_ptr<Presentation> ObjDrawer::presentation(BasicStrDup<char> name) const
{
    const auto found = m_presentations.find(name);
    return found == m_presentations.end() ? nullptr : found->second;
}

// Has a meaning only after a draw, which stores the position.
Point2<float> ObjDrawer::obj_position() const
{
    KOVRA_EXPECT(m_obj_position_inited);
    return m_obj_position;
}

// The steps build on each other: find or build the presentation, store the position, switch the
// animation and rain over, paint, then lay the contour and the debug box on top.
// m_presentation_last must keep its old value until the switch is done, as both tests below
// compare with it.
void ObjDrawer::draw(Tulo::Graphics& g, BasicStrDup<char> presentation_name, Point2<float> position,
                     const logic::PositionDrawingParams& params, const CompoundStats& stats, bool draw_contour_too)
{
    std::unique_lock lock(m_build_mutex, std::try_to_lock);
    if (!not_building(lock))
        return;
    const ProfileScope scope("ObjDrawer::draw");
    Presentation* p = nullptr;
    if (const auto found = m_presentations.find(presentation_name); found != m_presentations.end()) {
        p = found->second.get();
        update_presentation(*p, params, stats, true);
    } else {
        logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
        const auto& manager = game ? game->objs_data_manager() : nullptr;
        if (!manager || !manager->presentation_exists(presentation_name)) {
            // Asked again at every draw; reported once per name.
            if (m_reported_names.insert(presentation_name).second)
                report_expectation("objs_data_manager().presentation_exists(presentation_id)");
        } else if (auto created = create_own_presentation(manager->presentation_data(presentation_name), params,
                                                          stats)) {
            // Taken before the shared pointer is moved into the map. It stays valid, as only the
            // ownership moves and not the object.
            p = created.get();
            m_presentations[created->name] = std::move(created);
        }
    }

    // Stored even when no presentation was found, so obj_position answers after such a draw as
    // well.
    m_obj_position = position;
    m_obj_position_inited = true;

    if (p && p != m_presentation_last && p->has_animation())
        p->animation_drawer.play();  // a switched-to presentation starts at its first frame
    // Only the current presentation's rain keeps its darkening: the old one is removed before the
    // new one is made. A null p removes the old one too and leaves nothing for update to advance.
    if (p != m_presentation_last) {
        if (m_presentation_last && m_presentation_last->rain_drawer)
            m_presentation_last->rain_drawer->remove_darkening();
        if (p && p->rain_drawer)
            p->rain_drawer->create_darkening();
        m_presentation_last = p;
    }
    if (!p)
        return;

    // Taken after the switch and before the rain is made, so the desktop is handed only a
    // darkening that appears further down in this same draw, and not the same one again at each
    // later draw.
    const bool had_darkening = p->rain_drawer && p->rain_drawer->has_darkening();
    if (p->presentation_data && p->presentation_data->out_type == logic::out_rain && !p->rain_drawer &&
        p->image_cache) {
        // The first draw makes the rain over the image cache, its landing mask.
        if (m_desktop)
            p->rain_drawer = m_desktop->make_rain(p->image_cache, p->position_minus_shift(position),
                                                  *p->presentation_data);
        if (KOVRA_EXPECT(p->rain_drawer))
            p->rain_drawer->create_darkening();
    }
    p->draw(g, m_obj_position);
    if (!had_darkening && p->rain_drawer && p->rain_drawer->has_darkening() && m_desktop)
        m_desktop->add_darkening(p->rain_drawer);

    if (draw_contour_too)
        draw_contour(g, *p);

    if (draw_image_visible_box.value()) {
        const math::Rect2<float> box = visible_box();
        g.SetColor(Tulo::Color(255, 255, 255));
        g.DrawRect(static_cast<int>(box.left()), static_cast<int>(box.top()),
                   static_cast<int>(box.right() - box.left()), static_cast<int>(box.bottom() - box.top()));
    }
}

void ObjDrawer::draw_contour(Tulo::Graphics& g, Presentation& p)
{
    const ProfileScope scope("ObjDrawer::draw::draw_contour");
    // Built at first use. An empty list stands both for not built yet and for nothing to outline,
    // so it is tested again after the build.
    if (p.contours_frames.empty())
        create_contours(p);
    if (p.contours_frames.empty())
        return;
    const int frame_index = p.current_frame();
    // The cast turns a negative frame into a huge number, so one comparison guards both ends: -1
    // becomes 4294967295 with a 32-bit unsigned.
    if (static_cast<unsigned>(frame_index) >= p.contours_frames.size()) {
        report_expectation("(UInt)frame_index < cache->contours_frames.size()");
        return;
    }
    // The graphics object belongs to the caller, so its mode is put back after the additive
    // drawing.
    const Tulo::DrawMode saved_mode = g.GetDrawMode();
    g.SetDrawMode(Tulo::DrawMode::additive);
    const float w = static_cast<float>(contour_width());
    const FrameRecord f = p.current_frame_record();
    const Point2<float> at = p.position_minus_shift(m_obj_position);
    // The outline starts one contour width to the left of and above the frame: position 100, frame
    // offset 5 and width 3 put it at 102. A frame with a null outline draws nothing.
    if (const auto& contour = p.contours_frames[static_cast<std::size_t>(frame_index)])
        g.DrawImageFloat(contour.get(), at.x() + static_cast<float>(f.offset.x()) - w,
                         at.y() + static_cast<float>(f.offset.y()) - w);
    g.SetDrawMode(saved_mode);
}

void ObjDrawer::update(float dt)
{
    std::unique_lock lock(m_build_mutex, std::try_to_lock);
    if (!not_building(lock))
        return;
    Presentation* p = m_presentation_last;
    if (p && p->presentation_data) {
        const logic::PresentationData& data = *p->presentation_data;
        logic::Game* game = m_desktop ? m_desktop->game() : nullptr;
        // Without a game the time stays 0, so a planned pause longer than 0 does not run out.
        const float play_time = game ? game->play_time() : 0.0f;

        // Pausing loops: a stopped looped animation restarts after a random pause.
        if (p->has_animation()) {
            if (!p->animation_drawer.is_playing() && data.animation_looped) {
                if (p->next_cycle_start == no_cycle) {
                    // The pause is drawn once per stop and kept as a point in play time. With an
                    // interval of 2 to 6, a rand() of 0 restarts 2 seconds from now and 32767
                    // restarts after 6.
                    const float low = data.animation_cycles_interval.x();
                    const float high = data.animation_cycles_interval.y();
                    p->next_cycle_start = play_time + static_cast<float>(low + (high - low) * platform::rand() / 32767.0);
                }
                // Tested in the same update that plans the restart, so an interval of 0 loops
                // without a pause.
                if (p->next_cycle_start <= play_time) {
                    p->animation_drawer.play();
                    p->next_cycle_start = no_cycle;
                }
            }
            p->animation_drawer.advance(dt);
        }

        // Frames kept in step with another object's renderer.
        if (!data.synchronize_animation_frames_with_obj.empty() && game && m_desktop) {
            const auto other = game->material_obj(BasicStrDup<char>(data.synchronize_animation_frames_with_obj));
            const auto renderer = other ? m_desktop->renderer_obj(*other) : nullptr;
            if (auto* obj_renderer = dynamic_cast<ObjRenderer*>(renderer.get())) {
                // This object leads: its playing state and time are written into the other's
                // current presentation. Where both drawers hold the same presentation there is
                // nothing to copy.
                if (Presentation* q = obj_renderer->drawer().presentation_last(); q && q != p) {
                    // Times are copied unscaled, so both animations are expected to be equally
                    // long.
                    KOVRA_EXPECT(q->animation_drawer.play_time() == p->animation_drawer.play_time());
                    if (p->animation_drawer.is_playing()) {
                        if (!q->animation_drawer.is_playing())
                            q->animation_drawer.play();
                    } else {
                        q->animation_drawer.stop();
                    }
                    // Set after play or stop, so that the copied time is what remains, whatever
                    // those calls do to it.
                    q->animation_drawer.set_time(p->animation_drawer.time());
                }
            }
        }

        switch (data.out_type) {
        case logic::out_cyclic:
            // Guards the division below.
            if (data.cyclic_out_data.cycle_time > 0.0f) {
                // The phase is a fraction of the cycle: dt 0.5 with a cycle time of 2 adds 0.25,
                // so 0.9 becomes 1.15 and wraps to 0.15. The loop also covers a dt spanning
                // several cycles.
                p->cyclic_phase += dt / data.cyclic_out_data.cycle_time;
                while (p->cyclic_phase > 1.0f)
                    p->cyclic_phase -= 1.0f;
            }
            break;
        case logic::out_rain:
            // The rain is made by draw, so there may be none yet.
            if (p->rain_drawer)
                p->rain_drawer->update(dt);
            break;
        case logic::out_animation_3d:
            if (KOVRA_EXPECT(m_presentation_last->animation_3d))
                p->animation_3d->advance(dt);
            break;
        default:
            break;
        }
    }
    // Outside the presentation test, so the shadow goes on moving even when nothing is current.
    if (m_shadow_image)
        m_shadow_spot.advance(dt);
}

}  // namespace kovra::game::gui::obj_drawer
