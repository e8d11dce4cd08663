#pragma once
// The settings of a "radio" game: the target wave and the player's wave, the knobs' ranges and
// steps, the timings and spring constants of the effect shown on a match, the Morse alphabet and
// the message (language texts), and where and how each text is drawn.

#include "minigames/common/mini_game_base.h"

#include "framework/image/color.h"

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "base/base_fwd.h"

#include <map>
#include <optional>
#include <string>

namespace kovra::radio {

struct WaveParams {
    float length = 0.0f;     // pixels
    float amplitude = 0.0f;  // peak to peak, pixels
    math::Rect2<int> out_box;
    Tulo::Color color;
    float speed = 0.0f;      // pixels per second; stays 0 when the settings give none
};

struct ChangingParams {
    float value_min = 0.0f;
    float value_max = 0.0f;
    float step_abs = 0.0f;                 // the knob's step and the matching tolerance
    float wave_dst_changing_speed = 0.0f;  // units per second the shown target follows at
};

struct TransmittingIndicator {
    std::u16string text;
    math::Point2i position;
    std::string font_id;
    Tulo::Color color;
};

struct AlphabetEntry {
    char16_t character = 0;
    std::string code;      // '.' and '-'
    bool primary = true;   // the table shows only primary entries
};

using Alphabet = std::map<char16_t, AlphabetEntry>;

// The lower-case form a message character is looked up by (the C library's, current locale).
[[nodiscard]] char16_t lower_key(char16_t c);
// Whether the character keys a dot or a dash.
[[nodiscard]] bool is_morse_symbol(char16_t c);
// Entries written one after the other: a letter, optionally its second form, then its code.
[[nodiscard]] Alphabet parse_alphabet(const std::u16string& text);

struct RadioSettings : corvel::MiniGameSettingsBase {
    // Texts come from the main skin's language under base_path + "/@lang_xml_path". A count of
    // the alphabet's entries per column that is not an unsigned number throws.
    RadioSettings(const corvel::XmlAttributesReader& reader, const std::string& base_path, MousePosition mouse);

    // The first font id the main skin does not hold (an empty id too), none when it holds them all.
    [[nodiscard]] std::optional<std::string> missing_font() const;

    std::string graphics_dir;
    WaveParams wave_dst_params;
    WaveParams wave_user_params;
    ChangingParams changing_length;
    ChangingParams changing_amplitude;
    math::Point2f wave_dst_change_time_interval;  // seconds, x shortest, y longest
    float wave_matched_effect_time = 0.0f;
    Tulo::Color wave_matched_color;
    float wave_vibration_speed_initial = 0.0f;
    float wave_vibration_k = 0.0f;
    float wave_vibration_friction_k = 0.0f;
    math::Point2i background_1_pos;
    float background_1_appearing_time = 0.0f;
    float click_short_time = 0.0f;
    Alphabet alphabet;
    std::string alphabet_font_id;
    Tulo::Color alphabet_color;
    math::Point2i alphabet_pos;
    math::Point2i alphabet_elements_interval;
    unsigned alphabet_elements_num_in_col = 0;
    std::u16string message;
    std::string message_font_id;
    Tulo::Color message_color;
    math::Rect2<int> message_rect;
    std::string message_sent_font_id;
    Tulo::Color message_sent_color;
    math::Point2i message_sent_pos;
    std::string dots_and_dashes_curr_font_id;
    Tulo::Color dots_and_dashes_curr_color;
    math::Point2i dots_and_dashes_curr_pos;
    TransmittingIndicator transmitting_indicator;

    [[nodiscard]] std::string background_path() const { return graphics_dir + "/background"; }
    [[nodiscard]] std::string background_1_path() const { return graphics_dir + "/background_1"; }
    [[nodiscard]] std::string display_path() const { return graphics_dir + "/display"; }
};

}  // namespace kovra::radio
