/*
 * Runs the game as a state machine that goes from tuning to matched to transmitting to complete;
 * create() and clear() leave the state as it is. on_update() glides the drawn target wave toward a
 * random goal, compares the player's wave with that goal, then plays the match effect, and it
 * moves both phases along. Once transmitting, progress comes from the switch: a press stores its
 * time, the release turns the held time into a dot or a dash, and advance_message() walks on
 * through the text. The settings come from create(); without them updates and drawing return at
 * once.
 */
#include "minigames/radio/radio.h"

#include "minigames/common/minigame_math.h"

#include "corvel/controls/text_spot.h"
#include "corvel/events/input.h"
#include "corvel/skins/skin.h"

#include "framework/image/draw_mode.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"

#include <cmath>

namespace kovra::radio {

namespace {

constexpr float pi = 3.1415927f;
// A target range narrower than two steps has no value far enough from the player's; the draws
// give up after this many tries and keep the last.
constexpr int target_draws_max = 10000;

// Null when there is no skin yet or the skin does not find the id, so callers that draw must
// check.
Tulo::Font* font_of(const std::string& id)
{
    corvel::Skin* skin = corvel::Skin::instance();
    return skin ? skin->try_font(id) : nullptr;
}

// value moved toward target by at most max_step.
void follow(float& value, float target, float max_step)
{
    // Landing exactly on the target when it is within reach keeps the value from swinging around
    // it: from 10 toward 10.3 with a step of 0.5 gives 10.3, not 10.5.
    if (std::fabs(target - value) <= max_step)
        value = target;
    else
        value += target > value ? max_step : -max_step;
}

// The cast drops the fraction of the scaled difference: from 200 to 100 at 0.25 gives -25 + 200 =
// 175.
int blend(int from, int to, float progress) { return static_cast<int>(static_cast<float>(to - from) * progress) + from; }

}  // namespace

float Radio::vibration_offset = 0.0f;
float Radio::vibration_speed = 0.0f;

// Defined here, where text_spot.h is included, because destroying the unique_ptr member needs the
// complete TextSpot type.
Radio::Radio() = default;
Radio::~Radio() = default;

void Radio::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    // Has to come before the new settings are stored, since it resets m_settings. The cast below
    // is unchecked: the caller must pass a RadioSettings.
    clear();
    m_settings = std::static_pointer_cast<RadioSettings>(settings);
    const RadioSettings& s = *m_settings;
    // Assigning WaveParams to a Wave replaces the parameters but keeps the phase. The goal starts
    // equal to the target wave, so that wave holds its shape until the first change time.
    m_dst = s.wave_dst_params;
    m_user = s.wave_user_params;
    m_target_length = m_dst.length;
    m_target_amplitude = m_dst.amplitude;
    m_next_target_time =
        play_time() + math::random_range(s.wave_dst_change_time_interval.x(), s.wave_dst_change_time_interval.y());

    m_message_spot = std::make_unique<corvel::TextSpot>();
    m_message_spot->set_split_long_words(true);
    m_message_spot->set_position({s.message_rect.left(), s.message_rect.top()});
    m_message_spot->set_dimensions(s.message_rect.size());
    m_message_spot->set_color(s.message_color);
    m_message_spot->set_font(font_of(s.message_font_id));
    m_message_spot->set_alignment(1);
    m_message_spot->set_text(s.message);
    (void)m_message_spot->line_count();  // lays the text out once
}

void Radio::clear()
{
    m_message_char_index = 0;
    m_code_char_index = 0;
    m_message_sent.clear();
    m_dots_and_dashes_curr.clear();
    m_settings.reset();
    m_background_1_alpha = 0.0f;
}

// A step that would leave the range is refused whole, not cut to the limit: in a range of 10 to
// 20, a value of 19 stepped by 3 stays 19. m_settings must be set, which the four callers check.
void Radio::step(float& value, float step, const ChangingParams& range)
{
    const float next = value + step;
    if (next <= range.value_max && next >= range.value_min)
        value = next;
    // Reached for a refused step too, so a knob at the end of its range still triggers the action.
    m_settings->post_action_23();
}

void Radio::inc_wave_user_length()
{
    if (m_settings)
        step(m_user.length, m_settings->changing_length.step_abs, m_settings->changing_length);
}

void Radio::dec_wave_user_length()
{
    if (m_settings)
        step(m_user.length, -m_settings->changing_length.step_abs, m_settings->changing_length);
}

void Radio::inc_wave_user_amplitude()
{
    if (m_settings)
        step(m_user.amplitude, m_settings->changing_amplitude.step_abs, m_settings->changing_amplitude);
}

void Radio::dec_wave_user_amplitude()
{
    if (m_settings)
        step(m_user.amplitude, -m_settings->changing_amplitude.step_abs, m_settings->changing_amplitude);
}

void Radio::on_update(float dt)
{
    ProfileScope scope("Radio::on_update()");
    if (!m_settings)
        return;
    if (m_state == state_tuning)
        update_tuning(dt);
    else if (m_state == state_matched)
        update_matched(dt);
    // With speed in pixels a second and length in pixels, speed * dt / length is the share of a
    // wave passed: speed 50, length 100 and one second give half a wave, a phase step of pi.
    // Wrapping keeps the phase small, so the float does not lose precision over a long game.
    for (Wave* wave : {&m_dst, &m_user})
        wave->phase = math::wrap(wave->phase + 2.0f * wave->speed * dt * pi / wave->length, 0.0f, pi * 2.0f);
}

void Radio::update_tuning(float dt)
{
    const RadioSettings& s = *m_settings;
    const ChangingParams& cl = s.changing_length;
    const ChangingParams& ca = s.changing_amplitude;
    if (m_next_target_time <= play_time()) {
        // Both new values must lie more than one step from the player's, so a fresh goal cannot
        // match in this same update unless the draws ran out.
        for (int draw = 0; draw < target_draws_max; ++draw) {
            m_target_length = math::random_range(cl.value_min, cl.value_max);
            m_target_amplitude = math::random_range(ca.value_min, ca.value_max);
            if (std::fabs(m_target_length - m_user.length) > cl.step_abs &&
                std::fabs(m_target_amplitude - m_user.amplitude) > ca.step_abs)
                break;
        }
        m_next_target_time =
            play_time() + math::random_range(s.wave_dst_change_time_interval.x(), s.wave_dst_change_time_interval.y());
    }
    follow(m_dst.length, m_target_length, cl.wave_dst_changing_speed * dt);
    follow(m_dst.amplitude, m_target_amplitude, ca.wave_dst_changing_speed * dt);

    // Slightly over half a step, so a goal midway between two knob positions can still be matched:
    // a step of 4 gives 2.04, and a goal of 10 is met from 8 or from 12.
    const float length_tolerance = 0.51f * cl.step_abs;
    const float amplitude_tolerance = 0.51f * ca.step_abs;
    // Compared with the goal and not with the drawn wave, which may still be gliding toward it.
    if (std::fabs(m_target_length - m_user.length) < length_tolerance &&
        std::fabs(m_target_amplitude - m_user.amplitude) < amplitude_tolerance) {
        m_state = state_matched;
        m_effect_progress = 0.0f;
        s.post_action_24();
    }
}

void Radio::update_matched(float dt)
{
    const RadioSettings& s = *m_settings;
    // Unequal speeds mark the start of the effect: copying the target's speed makes them equal, so
    // later updates do not kick the spring again.
    if (m_user.speed != m_dst.speed) {
        m_user.speed = m_dst.speed;
        vibration_offset = 0.0f;
        vibration_speed = s.wave_vibration_speed_initial;
    }
    // A zero duration plays the effect out at once (a 0/0 would stall it).
    m_effect_progress = s.wave_matched_effect_time > 0.0f ? m_effect_progress + dt / s.wave_matched_effect_time : 1.0f;
    if (m_effect_progress > 1.0f)
        m_effect_progress = 1.0f;
    if (m_effect_progress < 1.0f) {
        // Blends from the settings' colour, not the current one, because the progress counts from
        // the start of the effect.
        const Tulo::Color& from = s.wave_user_params.color;
        const Tulo::Color& to = s.wave_matched_color;
        m_user.color.SetRed(blend(from.GetRed(), to.GetRed(), m_effect_progress));
        m_user.color.SetGreen(blend(from.GetGreen(), to.GetGreen(), m_effect_progress));
        m_user.color.SetBlue(blend(from.GetBlue(), to.GetBlue(), m_effect_progress));
        m_dst.color.SetAlpha(static_cast<int>((1.0f - m_effect_progress) * 255.0f));
        // The speed is updated first and the offset then uses the new speed, which keeps the
        // spring steadier than the reverse order. From offset 0, speed 100, friction 1 and dt
        // 0.02, the speed becomes 98 and the offset 1.96.
        vibration_speed += -s.wave_vibration_k * vibration_offset * dt;
        vibration_speed *= 1.0f - s.wave_vibration_friction_k * dt;
        vibration_offset += vibration_speed * dt;
        m_user.amplitude = m_dst.amplitude + vibration_offset;
    } else {
        // Sets the exact end values, dropping whatever offset the spring has left.
        m_user.color = s.wave_matched_color;
        m_user.amplitude = m_dst.amplitude;
        m_dst.color.SetAlpha(0);
        // The second background starts to fade in only after the wave effect has ended; with 2
        // seconds and a dt of 0.1 it gains 12.75 a step.
        m_background_1_alpha = s.background_1_appearing_time > 0.0f
                                   ? m_background_1_alpha + dt * 255.0f / s.background_1_appearing_time
                                   : 255.0f;
        if (m_background_1_alpha > 255.0f)
            m_background_1_alpha = 255.0f;
    }
    submit_wave_user();
}

// Called after each matched update as well as by the panel's button, so a click before both fades
// are full changes nothing.
void Radio::submit_wave_user()
{
    if (m_state == state_matched && m_effect_progress >= 1.0f && m_background_1_alpha >= 255.0f)
        m_state = state_transmitting;
}

// The time of the input being handed out, when a key of the player's is pressed or let go now.
std::optional<std::uint32_t> Radio::input_time_ms() const
{
    const corvel::Input* input = owner_value();
    return input ? input->event_time_ms() : std::nullopt;
}

void Radio::transmitter_switch_pressed()
{
    if (m_state != state_transmitting)
        return;
    // Both clocks are noted, since the release falls back on play time if either input lacks its
    // own time.
    m_press_time = play_time();
    m_press_event_ms = input_time_ms();
}

// A character outside the alphabet gets the static empty string, which can be returned by
// reference. Other references point into the settings and last only as long as they do.
const std::string& Radio::code_of(char16_t c) const
{
    static const std::string none;
    const auto found = m_settings->alphabet.find(lower_key(c));
    return found == m_settings->alphabet.end() ? none : found->second.code;
}

// Moves past each character whose code is fully keyed. One without a code counts as keyed at once,
// so if the space has none, finishing "a" in "a b" sends "a " and stops at "b". Running off the
// end completes the game.
void Radio::advance_message()
{
    const std::u16string& message = m_settings->message;
    while (m_message_char_index < message.size()) {
        const char16_t c = message[m_message_char_index];
        if (m_code_char_index < code_of(c).size())
            return;
        m_message_sent += c;
        m_dots_and_dashes_curr.clear();
        ++m_message_char_index;
        m_code_char_index = 0;
    }
    m_state = state_complete;
}

void Radio::transmitter_switch_released()
{
    if (m_state != state_transmitting || !m_settings)
        return;
    // Skips characters without a code at the front of the message, so the indexing below finds a
    // symbol to compare with; if nothing is left, the game is complete and the message index is
    // past the end.
    advance_message();
    if (m_state != state_transmitting)
        return;
    // Measured between the press's and the release's own inputs where both tell their time, so
    // that a short press reads as a dot however few frames a second the program draws.
    const std::optional<std::uint32_t> release_ms = input_time_ms();
    // The unsigned subtraction stays right when the millisecond clock wraps: a press at 4294967290
    // and a release at 10 give 16 ms.
    const float held = m_press_event_ms && release_ms
                           ? static_cast<float>(static_cast<std::uint32_t>(*release_ms - *m_press_event_ms)) / 1000.0f
                           : play_time() - m_press_time;
    m_press_event_ms.reset();
    // A press of exactly click_short_time is a dash.
    const char symbol = held < m_settings->click_short_time ? '.' : '-';
    const std::string& code = code_of(m_settings->message[m_message_char_index]);
    if (code[m_code_char_index] == symbol) {
        m_dots_and_dashes_curr += symbol;
        ++m_code_char_index;
    } else {
        // A wrong symbol restarts the current letter and is itself discarded; letters already sent
        // stay.
        m_dots_and_dashes_curr.clear();
        m_code_char_index = 0;
    }
    advance_message();
}

void Radio::draw_wave(Tulo::Graphics* g, const Wave& wave) const
{
    const math::Rect2<int>& box = wave.out_box;
    g->DrawRect(box.left(), box.top(), box.width(), box.height());
    const float yc = static_cast<float>((box.top() + box.bottom()) / 2);
    const float x0 = static_cast<float>(box.left());
    const auto inside = [&box](float x, float y) {
        return box.contains({static_cast<int>(x), static_cast<int>(y)});
    };
    float previous_x = 0.0f;
    float previous_y = 0.0f;
    bool first = true;
    for (float x = x0; x <= static_cast<float>(box.right() - 1); x += 1.0f) {
        // The amplitude is the full height from trough to crest, hence the half: 40 swings 20
        // pixels either side of the box's middle.
        const float y = std::sin(2.0f * (x - x0) * pi / wave.length + wave.phase) * wave.amplitude * 0.5f + yc;
        // Straight onto the destination: the wave is kept to its box, not to the clip rectangle.
        if (!first && inside(previous_x, previous_y) && inside(x, y))
            g->GetDestination()->DrawLine(previous_x + g->GetTranslateX(), previous_y + g->GetTranslateY(), x + g->GetTranslateX(),
                                    y + g->GetTranslateY(), wave.color, Tulo::DrawMode::normal);
        previous_x = x;
        previous_y = y;
        first = false;
    }
}

void Radio::draw_text(Tulo::Graphics* g, const std::string& font_id, const Tulo::Color& color,
                      const std::u16string& text, math::Point2i at) const
{
    // The maker refuses settings whose fonts the skin lacks; a game made past it draws no text.
    Tulo::Font* font = font_of(font_id);
    if (!font)
        return;
    g->SetFont(font);
    g->SetColor(color);
    g->DrawString(text, at.x(), at.y());
}

void Radio::draw_indicator(Tulo::Graphics* g) const
{
    const TransmittingIndicator& t = m_settings->transmitting_indicator;
    draw_text(g, t.font_id, t.color, t.text, t.position);
}

void Radio::draw_alphabet(Tulo::Graphics* g) const
{
    const RadioSettings& s = *m_settings;
    math::Point2i p = s.alphabet_pos;
    unsigned n = 1;
    for (const auto& [key, entry] : s.alphabet) {
        if (!entry.primary)
            continue;
        // Braces build a string of two characters; parentheses would take the first as a repeat
        // count.
        std::u16string line{entry.character, u' '};
        for (const char symbol : entry.code)
            line += static_cast<char16_t>(symbol);
        draw_text(g, s.alphabet_font_id, s.alphabet_color, line, p);
        p.set_y(p.y() + s.alphabet_elements_interval.y());
        // No count per column: a single column.
        if (s.alphabet_elements_num_in_col != 0 && n % s.alphabet_elements_num_in_col == 0) {
            p.set_x(p.x() + s.alphabet_elements_interval.x());
            p.set_y(s.alphabet_pos.y());
        }
        ++n;
    }
}

void Radio::draw(Tulo::Graphics* g)
{
    if (!m_settings)
        return;
    const RadioSettings& s = *m_settings;
    if (const auto background = minigames::get_image(m_images, s.background_path()))
        g->DrawImage(background.get(), 0, 0);
    // The waves go between the background and the display image, which is laid over them at the
    // boxes' shared corner.
    draw_wave(g, m_dst);
    draw_wave(g, m_user);

    const math::Rect2<int>& user_box = s.wave_user_params.out_box;
    const math::Rect2<int>& dst_box = s.wave_dst_params.out_box;
    m_reports.expect(user_box.left() == dst_box.left() && user_box.top() == dst_box.top(),
                     "settings().wave_user_params.out_box.position() == settings().wave_dst_params.out_box.position()");
    const auto display = minigames::get_image(m_images, s.display_path());
    if (m_reports.expect(display != nullptr, "image"))
        g->DrawImage(display.get(), user_box.left(), user_box.top());

    const auto background_1 = minigames::get_image(m_images, s.background_1_path());
    if (m_state == state_matched) {
        draw_indicator(g);
        if (background_1) {
            // The fade is carried by a white tint with alpha, so the colour and tint flag are
            // restored for later drawing.
            const Tulo::Color color = g->GetColor();
            const bool tint = g->GetTintImages();
            g->SetColor(Tulo::Color(255, 255, 255, static_cast<int>(m_background_1_alpha)));
            g->SetTintImages(true);
            g->DrawImage(background_1.get(), s.background_1_pos.x(), s.background_1_pos.y());
            g->SetColor(color);
            g->SetTintImages(tint);
        }
    } else if (m_state == state_transmitting) {
        draw_indicator(g);
        if (background_1)
            g->DrawImage(background_1.get(), s.background_1_pos.x(), s.background_1_pos.y());
        draw_alphabet(g);
        if (m_message_spot)
            m_message_spot->draw_if_visible(g);
        // advance_message() and the release handler change each text together with its index, and
        // these two checks watch that they stay in step.
        m_reports.expect(m_message_sent.size() == m_message_char_index, "m->message_sent.size() == m->message_char_index");
        draw_text(g, s.message_sent_font_id, s.message_sent_color, m_message_sent, s.message_sent_pos);
        m_reports.expect(m_dots_and_dashes_curr.size() == m_code_char_index,
                         "m->dots_and_dashes_curr.size() == m->code_char_index");
        draw_text(g, s.dots_and_dashes_curr_font_id, s.dots_and_dashes_curr_color,
                  std::u16string(m_dots_and_dashes_curr.begin(), m_dots_and_dashes_curr.end()),
                  s.dots_and_dashes_curr_pos);
    }
}

}  // namespace kovra::radio
