/*
 * Carries one picture along a straight path and hides the matching slot of the compound object for
 * as long as the renderer lives. The constructor fixes both ends, the movement and the turn rate;
 * afterwards the travelled distance alone drives the flight, as update advances it and draw
 * derives place and angle from it. With effects on, arrival starts a fade-in at the slot, whose
 * alpha in turn triggers the fade-out of the flying picture. The compound's renderer is held
 * weakly and looked up at each use, and its loss ends the flight.
 */
#include "gui/view/set_compound_part_renderer.h"

#include "base/log/report.h"
#include "core/skin/skin_attributes.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/lib/alpha_fades.h"
#include "gui/view/desktop_context.h"
#include "gui/view/effect_renderer.h"
#include "gui/view/obj_drawer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/presentation.h"
#include "gui/view/presentation_images.h"
#include "gui/view/star_builders.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/objects/compound_obj.h"

#include <cmath>
#include <string>

namespace kovra::game::gui {

namespace {

const std::string compound_part_skin = "menu/SetCompoundPartRenderer";
const std::string compound_part_fade_out_path = compound_part_skin + "/part_image_disappearance_params";
constexpr float compound_part_pi = 3.1415927410125732f;
constexpr float compound_part_two_pi = 6.2831854820251465f;

// Values of the common skin; the fallback where it has none.
float compound_part_float(const std::string& path, const char* name, float fallback)
{
    const core::SkinAttributes* skin = core::common_skin_attributes();
    return skin ? skin->float_value(path, name, fallback) : fallback;
}

int compound_part_int(const std::string& path, const char* name, int fallback)
{
    const core::SkinAttributes* skin = core::common_skin_attributes();
    // Existence is checked first because this reader, unlike the float one, does not hand its
    // fallback to the skin.
    return skin && skin->attribute_exist(path, name) ? skin->int_value(path, name) : fallback;
}

// Empty when the desktop or object is missing, or when the object's renderer is of another class;
// callers must test the result.
std::shared_ptr<ObjRenderer> compound_part_obj_renderer(DesktopContext* desktop, const std::shared_ptr<logic::MaterialObj>& obj)
{
    if (!desktop || !obj)
        return nullptr;
    return std::dynamic_pointer_cast<ObjRenderer>(desktop->renderer_obj(*obj));
}

}  // namespace

// Truncating the turn count is what makes the part land upright. A distance of 400 at speed 100
// and rotation 10 gives 6.37, cut to 6 turns, or about 0.094 radians per unit; a distance of 50
// gives 0.8, cut to 0, so a short flight does not spin.
float compound_part_turn_rate(float distance, float speed_max_abs, float rotation_speed)
{
    if (!(distance > 0.0f) || !(speed_max_abs > 0.0f))
        return 0.0f;
    const float turns = std::trunc(distance / speed_max_abs * rotation_speed / compound_part_two_pi);
    return 2.0f * turns * compound_part_pi / distance;
}

// Missing objects are reported and construction goes on. Without a compound presentation the weak
// pointer stays empty, so is_finished answers true when first asked.
SetCompoundPartRenderer::SetCompoundPartRenderer(DesktopContext* desktop, const logic::GameActionData_SetCompoundPart& data)
    : BasicGameRenderer(desktop, 500000000), m_part_index(data.part_index),
      m_with_effects(data.need_appear_compound_part_and_disappear_obj)
{
    if (const auto part = compound_part_obj_renderer(desktop, data.obj.lock())) {
        m_image = obj_drawer::obj_presentation(part->drawer());
        m_start = part->drawer().drawn_position();
    } else {
        report_expectation("obj_renderer");
    }

    const auto compound = compound_part_obj_renderer(desktop, data.compound_obj.lock());
    obj_drawer::Presentation* cache = compound ? compound->drawer().presentation_last() : nullptr;
    if (cache) {
        // Must be set before set_part_hidden, which reaches the presentation through this pointer.
        m_compound_renderer = compound;
        m_target = m_star_target = cache->part_position(compound->drawer().obj_position(), m_part_index);
        set_part_hidden(true);
    } else {
        report_expectation(
            "m_compound_obj_renderer.lock() && m_compound_obj_renderer.lock()->drawer().presentation_curr_data()");
    }

    const std::string moving = compound_part_skin + "/moving_params";
    lib::MovementParams params;
    params.accel_abs = compound_part_float(moving, "accel_abs", 100.0f);
    params.speed_max_abs = compound_part_float(moving, "speed_max_abs", 100.0f);
    params.back_accel_abs = compound_part_float(moving, "back_accel_abs", 100.0f);
    // The path is reduced to its length, so one Movement running from 0 to distance serves both
    // coordinates and the spin.
    const float dx = m_target.x() - m_start.x();
    const float dy = m_target.y() - m_start.y();
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A part taken right at its slot has no way to go: started at its end, it arrives at once.
    m_movement.start(0.0f, distance, params);
    // The rate is per distance, not per second: the spin gains and loses speed with the flight and
    // ends on whole turns whatever the acceleration.
    m_turn_rate = compound_part_turn_rate(distance, params.speed_max_abs,
                                          compound_part_float(compound_part_skin, "rotation_speed", 10.0f));
}

// The only place where the slot is shown again, so the part stays hidden through the fades too,
// until the renderer is destroyed.
SetCompoundPartRenderer::~SetCompoundPartRenderer()
{
    if (m_compound_renderer.expired()) {
        report_expectation("m_compound_obj_renderer.lock()");
        return;
    }
    set_part_hidden(false);
}

// Const because it changes the compound's presentation, not this object. A lost presentation or an
// index past its parts is passed over silently.
void SetCompoundPartRenderer::set_part_hidden(bool hidden) const
{
    const auto compound = m_compound_renderer.lock();
    obj_drawer::Presentation* cache = compound ? compound->drawer().presentation_last() : nullptr;
    if (!cache || m_part_index >= cache->compound_parts.size())
        return;
    obj_drawer::CompoundPartRecord& part = cache->compound_parts[m_part_index];
    if (hidden)
        part.set_hidden();
    else
        part.set_shown();
}

// Arrival is handled before the fades are updated, so a fade-in made by arrive already receives
// this call's dt.
void SetCompoundPartRenderer::update(float dt)
{
    m_movement.update(dt);
    if (m_movement.finished && !m_arrival_handled)
        arrive();

    // The flying picture stays solid until the new one is dense enough: with a threshold of 150,
    // an alpha of 150 still waits and 151 starts the fade. Once made, the fade blocks this branch,
    // so it starts once.
    if (m_with_effects && m_part_appearance && !m_image_disappearance) {
        const int threshold = compound_part_int(compound_part_fade_out_path,
                                                "compound_obj_part_alpha_for_start_disappearance", 150);
        // The appearance stops rising at 255: a threshold at or above it starts the fade there,
        // or the renderer would never finish.
        const float alpha = m_part_appearance->alpha();
        if (static_cast<float>(threshold) < alpha || alpha >= 255.0f) {
            DisappearanceByAlphaParams params;
            const core::SkinAttributes* skin = core::common_skin_attributes();
            if (!skin || !params.read(*skin, compound_part_fade_out_path))
                report_expectation("ok");
            m_image_disappearance = std::make_shared<DisappearanceByAlpha>(m_image, 255.0f, params);
        }
    }
    if (m_part_appearance)
        m_part_appearance->update(dt);
    if (m_image_disappearance)
        m_image_disappearance->update(dt);
}

void SetCompoundPartRenderer::arrive()
{
    // Set before the early return, so that a flight without effects also counts as handled and
    // update does not call again.
    m_arrival_handled = true;
    const auto compound = m_compound_renderer.lock();
    obj_drawer::Presentation* cache = compound ? compound->drawer().presentation_last() : nullptr;
    std::shared_ptr<Tulo::MemoryImage> picture;
    if (cache && m_part_index < cache->compound_parts.size())
        picture = cache->compound_parts[m_part_index].image;
    if (!m_with_effects)
        return;

    AppearanceByAlphaParams params;
    const core::SkinAttributes* skin = core::common_skin_attributes();
    if (!skin || !params.read(*skin, compound_part_skin + "/compound_part_appearance_by_alpha_params"))
        report_expectation("ok");
    m_part_appearance = std::make_shared<AppearanceByAlpha>(picture, 0.0f, params);

    const math::Rect2<int> whole = picture ? math::Rect2<int>{0, 0, picture->GetWidth(), picture->GetHeight()}
                                           : math::Rect2<int>{};
    auto stars = create_outline_stars(m_desktop, picture, whole, {0, 0}, {}, m_star_target,
                                      compound_part_skin + "/effect_contour_stars_params");
    if (stars && m_desktop) {
        // The desktop takes the stars over; they are not kept here, and is_finished does not wait
        // for them.
        stars->set_level(m_level + 1);
        m_desktop->add_renderer(stars);
    }
}

// Goes the travelled distance along the unit vector: from (0, 0) to (30, 40) the length is 50, and
// a distance of 25 gives (15, 20). A path without length would divide by zero, so the start is
// returned.
math::Point2<float> SetCompoundPartRenderer::flying_position() const
{
    const float dx = m_target.x() - m_start.x();
    const float dy = m_target.y() - m_start.y();
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f))
        return m_start;
    const float s = m_movement.value;
    return {m_start.x() + dx / length * s, m_start.y() + dy / length * s};
}

void SetCompoundPartRenderer::draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    // The fade draws at the target without rotation, which matches the last flying frame because
    // the turns are whole. The slot's fade-in is drawn afterwards, over it.
    if (m_image_disappearance) {
        m_image_disappearance->draw(*g, m_target);
    } else if (!m_image) {
        report_expectation("m_image");
    } else {
        const math::Point2<float> at = flying_position();
        g->DrawImageRotatedFloat(m_image.get(), at.x(), at.y(), m_turn_rate * m_movement.value, nullptr);
    }
    if (m_part_appearance)
        m_part_appearance->draw(*g, m_star_target);
}

// Between arrival and the threshold one fade does not exist yet, so both pointers are tested
// before their state; otherwise the renderer would leave before the fade-out began.
bool SetCompoundPartRenderer::is_finished() const
{
    if (m_compound_renderer.expired()) {
        report_expectation("!m_compound_obj_renderer.expired()");
        return true;
    }
    if (!m_movement.finished)
        return false;
    if (!m_with_effects)
        return true;
    return m_part_appearance && m_image_disappearance && m_part_appearance->is_finished() &&
           m_image_disappearance->is_finished();
}

}  // namespace kovra::game::gui
