/*
 * Makes an element vanish in up to two stages: a second image fades in over the first, then a
 * brush replay wipes the result. State 0 is the fade and state 1 the brushing; update moves from
 * one to the other through start_brushing, and without a second image the constructor goes
 * straight to brushing. Drawing follows the same state, and the instrument is drawn separately and
 * only while brushing.
 */
#include "gui/interface/disappearance_by_brush.h"

#include "base/log/report.h"
#include "core/game_lib_strings.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/lib/drawing_functions.h"

namespace kovra::game::gui {

// The three listed attributes are required, and they are checked before a field is written, so a
// false result leaves the parameters as they were. A missing brush_shift is only reported and does
// not fail the read.
bool DisappearanceByBrushParams::read(const std::string& path)
{
    corvel::Skin* skin = corvel::Skin::second_instance();
    if (!skin)
        return false;
    for (const char* name : {"brush_path_fname", "playing_time", "image1_appear_time"})
        if (!skin->attribute_exist(path, name))
            return false;
    brush_path_fname = skin->string_value(path, "brush_path_fname");
    playing_time = skin->float_value(path, "playing_time", 0.0f);
    image1_appear_time = skin->float_value(path, "image1_appear_time", 0.0f);
    std::string shift;
    if (!skin->try_string_value(path, "brush_shift", shift) || shift.empty()) {
        const std::string message =
            "Empty value for Vector2I in skin_common. skin_path = " + path + " attr_name = brush_shift";
        report_expectation(message.c_str());
    }
    const math::Vector2<int> v = lib::str_to_vector2i(shift, !shift.empty());
    brush_shift = {v.x(), v.y()};
    return true;
}

DisappearanceByBrush::DisappearanceByBrush(std::shared_ptr<Tulo::MemoryImage> image,
                                           std::shared_ptr<Tulo::MemoryImage> image_appear,
                                           const DisappearanceByBrushParams& params,
                                           std::unique_ptr<BrushReplay> replay, Tulo::AppSoundLevels* levels)
    : m_image(std::move(image)), m_image_appear(std::move(image_appear)), m_params(params),
      m_replay(std::move(replay)), m_levels(levels)
{
    m_brush_image = lib::get_image(m_images, brush_image_path);
    if (m_image_appear) {
        m_appear_alpha = 0.0f;
        m_state = 0;
        (void)corvel::play_sound(m_levels, image_appear_sound, false);
    } else {
        start_brushing();
    }
}

void DisappearanceByBrush::start_brushing()
{
    const char* track = "/brush_data__element_text.dat";
    // The second image is painted into the first one itself, so other holders of that image see
    // the change. It must happen before set_image, since the replay is to brush the combined
    // picture, and it also selects the other track file.
    if (m_image_appear && m_image) {
        Tulo::Graphics g(m_image.get());
        g.DrawImage(m_image_appear.get(), 0, 0);
        track = "/brush_data__element_image.dat";
    }
    m_track_path = m_params.brush_path_fname + track;
    m_state = 1;
    if (!m_replay) {
        report_expectation("brush_effect");
    } else {
        m_replay->set_image(m_image, 0, 10);
        m_replay->load(m_track_path);
        m_replay->start(1, m_params.playing_time);
    }
    (void)corvel::play_sound(m_levels, brush_sound, false);
}

void DisappearanceByBrush::update(float dt)
{
    if (m_state == 0) {
        // The alpha climbs to 255 over image1_appear_time: with a time of 2 and updates of 0.5
        // each adds 63.75, and the fourth starts the brushing. A time of 0 or less skips the fade
        // at the first update.
        if (m_params.image1_appear_time > 0.0f) {
            m_appear_alpha += dt * 255.0f / m_params.image1_appear_time;
            if (m_appear_alpha < 255.0f)
                return;
        }
        start_brushing();
        return;
    }
    if (m_replay)
        m_replay->update_play(dt);
}

bool DisappearanceByBrush::is_finished() const
{
    // The fade never counts as finished. Without a replay the effect is over as soon as the
    // brushing state is reached.
    return m_state == 1 && (!m_replay || m_replay->is_finished());
}

void DisappearanceByBrush::draw(Tulo::Graphics& g, math::Point2<int> position)
{
    draw_at(g, {static_cast<float>(position.x()), static_cast<float>(position.y())}, true);
}

void DisappearanceByBrush::draw(Tulo::Graphics& g, math::Point2<float> position) { draw_at(g, position, false); }

void DisappearanceByBrush::draw_at(Tulo::Graphics& g, math::Point2<float> position, bool whole_pixels)
{
    // From here on the replay's picture replaces both images; if it gives none, nothing is drawn.
    if (m_state == 1) {
        if (const auto picture = m_replay ? m_replay->image() : nullptr)
            lib::draw_image_at(g, *picture, position, whole_pixels);
        return;
    }
    if (m_image)
        lib::draw_image_at(g, *m_image, position, whole_pixels);
    if (!m_image_appear) {
        report_expectation("m_image_appear");
        return;
    }
    const int alpha = static_cast<int>(m_appear_alpha);
    if (whole_pixels)
        lib::blit_image_alpha(g, *m_image_appear, {static_cast<int>(position.x()), static_cast<int>(position.y())},
                              alpha);
    else
        lib::blit_image_alpha_f(g, *m_image_appear, position, alpha);
}

void DisappearanceByBrush::draw_instrument(Tulo::Graphics& g, math::Point2<float> position, bool whole_pixels)
{
    if (m_state != 1 || !m_brush_image)
        return;
    const math::Point2<float> stroke = m_replay ? m_replay->brush_position() : math::Point2<float>{};
    // The brush position is relative to the element: an element at x = 100, a stroke at 30 and a
    // shift of -5 put the picture at 125.
    const math::Point2<float> at{position.x() + stroke.x() + static_cast<float>(m_params.brush_shift.x()),
                                 position.y() + stroke.y() + static_cast<float>(m_params.brush_shift.y())};
    lib::draw_image_at(g, *m_brush_image, at, whole_pixels);
}

}  // namespace kovra::game::gui
