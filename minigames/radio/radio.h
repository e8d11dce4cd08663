#pragma once
// The mini-game "radio". Tuning: the player steps the length and the amplitude of a sine wave
// with four knobs until both match a target wave that wanders to new random values at random
// times. On a match the player's wave takes the match colour and springs about, the target fades
// and a second background fades in. Transmitting: the player keys a message letter by letter in
// Morse with a switch, a short press for a dot, a long one for a dash. Complete when the whole
// message is sent.
//
// The host's radio panel drives the knobs, the submit button and the switch through the public
// operations below and reads `state` and `background_1_alpha` to show its controls; the plain
// mouse buttons do nothing.

#include "minigames/common/image_cache.h"
#include "minigames/common/mini_game_base.h"
#include "minigames/radio/radio_settings.h"
#include "corvel/corvel_fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kovra::radio {

struct Wave : WaveParams {
    float phase = 0.0f;  // radians in [0, 2 pi)

    Wave& operator=(const WaveParams& params)
    {
        static_cast<WaveParams&>(*this) = params;
        return *this;
    }
};

class Radio final : public corvel::MiniGameBase {
public:
    enum State : int { state_tuning = 0, state_matched = 1, state_transmitting = 2, state_complete = 3 };

    Radio();
    ~Radio() override;

    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    // Forgets the keyed message and the settings; the state stays.
    void clear() override;
    void draw(Tulo::Graphics* g) override;
    [[nodiscard]] bool is_complete() override { return m_state == state_complete; }

    // The knobs step the player's wave within its range, in any state, and tell the host
    // (`mini_game_event_1`).
    void inc_wave_user_length();
    void dec_wave_user_length();
    void inc_wave_user_amplitude();
    void dec_wave_user_amplitude();
    // Leaves the matched effect for transmitting once it has played out.
    void submit_wave_user();
    void transmitter_switch_pressed();
    void transmitter_switch_released();

    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] float background_1_alpha() const { return m_background_1_alpha; }
    [[nodiscard]] const Wave& dst_wave() const { return m_dst; }
    [[nodiscard]] const Wave& user_wave() const { return m_user; }
    [[nodiscard]] float target_length() const { return m_target_length; }
    [[nodiscard]] float target_amplitude() const { return m_target_amplitude; }
    [[nodiscard]] const std::u16string& message_sent() const { return m_message_sent; }
    [[nodiscard]] const std::string& dots_and_dashes_curr() const { return m_dots_and_dashes_curr; }
    [[nodiscard]] unsigned message_char_index() const { return m_message_char_index; }
    [[nodiscard]] unsigned code_char_index() const { return m_code_char_index; }
    [[nodiscard]] const RadioSettings& settings() const { return *m_settings; }

    // The spring of the match effect, kept for the whole program as every radio game shares it.
    static float vibration_offset;
    static float vibration_speed;

protected:
    void on_update(float dt) override;

private:
    void update_tuning(float dt);
    void update_matched(float dt);
    void step(float& value, float step, const ChangingParams& range);
    [[nodiscard]] const std::string& code_of(char16_t c) const;
    void advance_message();
    [[nodiscard]] std::optional<std::uint32_t> input_time_ms() const;
    void draw_wave(Tulo::Graphics* g, const Wave& wave) const;
    void draw_text(Tulo::Graphics* g, const std::string& font_id, const Tulo::Color& color, const std::u16string& text,
                   math::Point2i at) const;
    void draw_indicator(Tulo::Graphics* g) const;
    void draw_alphabet(Tulo::Graphics* g) const;

    int m_state = state_tuning;
    minigames::ImageCache m_images;
    minigames::ReportOnce m_reports;
    std::shared_ptr<RadioSettings> m_settings;
    Wave m_dst;
    Wave m_user;
    float m_target_length = 0.0f;
    float m_target_amplitude = 0.0f;
    float m_next_target_time = 0.0f;
    float m_effect_progress = 0.0f;
    float m_background_1_alpha = 0.0f;
    float m_press_time = 0.0f;
    // The press's own time on the input's clock, when the input said it: a press is measured
    // from its input to its release's, not between the frames that saw them.
    std::optional<std::uint32_t> m_press_event_ms;
    unsigned m_message_char_index = 0;
    unsigned m_code_char_index = 0;
    std::unique_ptr<corvel::TextSpot> m_message_spot;
    std::u16string m_message_sent;
    std::string m_dots_and_dashes_curr;
};

}  // namespace kovra::radio
