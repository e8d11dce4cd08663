/*
 * Turns the settings table's entry for a radio game into a filled RadioSettings. The constructor
 * appends attribute names to a path prefix and leaves rectangles, waves and knob ranges to small
 * readers that build their paths the same way. Wording comes from the language texts, under the
 * path the entry itself names, and the alphabet text is split into a map keyed by lower-case
 * character. missing_font is a separate query on the font ids the constructor has filled in.
 */
#include "minigames/radio/radio_settings.h"

#include "minigames/common/language_texts.h"
#include "minigames/common/settings_readers.h"

#include "corvel/skins/skin.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"

#include <cwctype>

namespace kovra::radio {

namespace {

// Position 10;20 with dimensions 100;40 gives the rectangle 10, 20, 110, 60, whose last two
// numbers are the far corner.
math::Rect2<int> read_rect(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    const math::Point2i position = parse_point2i(read_text(reader, path + "/@position"));
    const math::Point2i size = parse_point2i(read_text(reader, path + "/@dimensions"));
    return {position, size.x(), size.y()};
}

WaveParams read_wave_params(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    WaveParams wave;
    wave.length = read_float(reader, path + "/@length");
    wave.amplitude = read_float(reader, path + "/@amplitude");
    wave.out_box = read_rect(reader, path + "/out_box");
    wave.color = parse_rgb(read_text(reader, path + "/@color"));
    if (reader.exists(path + "/@speed"))
        wave.speed = read_float(reader, path + "/@speed");
    return wave;
}

ChangingParams read_changing_params(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    // Filled by position, so the reads must stay in the order of the struct's fields; as they are
    // all floats, a swap would still compile.
    return {read_float(reader, path + "/@value_min"), read_float(reader, path + "/@value_max"),
            read_float(reader, path + "/@step_abs"), read_float(reader, path + "/@wave_dst_changing_speed")};
}

}  // namespace

char16_t lower_key(char16_t c) { return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c))); }

bool is_morse_symbol(char16_t c) { return c == u'.' || c == u'-'; }

// At the start of each turn i stands on the first character of an entry. In "Aa.-" the character
// after A is no symbol, so it is the second form, and the run ".-" is the code; both forms lower
// to a, which gives one key. In "1x.-" the forms differ, so the code is stored under both. Without
// symbols the code stays empty, and a later entry replaces an earlier one of the same key.
Alphabet parse_alphabet(const std::u16string& text)
{
    Alphabet alphabet;
    const std::size_t length = text.size();
    // Past the end this gives zero, which is no symbol, so looking one ahead of the last character
    // stays within the text.
    const auto at = [&](std::size_t i) { return i < length ? text[i] : u'\0'; };
    for (std::size_t i = 0; i < length;) {
        const char16_t c = text[i];
        const char16_t key1 = lower_key(c);
        char16_t key2 = key1;
        if (!is_morse_symbol(at(i + 1))) {
            ++i;
            key2 = lower_key(at(i));
        }
        AlphabetEntry entry{c, {}, true};
        ++i;
        while (i < length && is_morse_symbol(text[i]))
            entry.code += static_cast<char>(text[i++]);
        alphabet[key1] = entry;
        // Without this test the second form of "Aa" would overwrite its own primary entry with a
        // secondary one.
        if (key2 != key1)
            alphabet[key2] = AlphabetEntry{key2, entry.code, false};
    }
    return alphabet;
}

RadioSettings::RadioSettings(const corvel::XmlAttributesReader& reader, const std::string& p, MousePosition mouse)
{
    mouse_position = std::move(mouse);
    const auto text = [&](const std::string& suffix) { return read_text(reader, p + suffix); };
    const auto point = [&](const std::string& suffix) { return parse_point2i(text(suffix)); };
    const auto color = [&](const std::string& suffix) { return parse_rgb(text(suffix)); };
    const auto number = [&](const std::string& suffix) { return read_float(reader, p + suffix); };

    graphics_dir = text("/@graphics_dir");
    wave_dst_change_time_interval = parse_point2f(text("/@wave_dst_change_time_interval"));
    wave_matched_effect_time = number("/@wave_matched_effect_time");
    wave_matched_color = color("/@wave_matched_color");
    wave_vibration_speed_initial = number("/@wave_vibration_speed_initial");
    wave_vibration_k = number("/@wave_vibration_k");
    wave_vibration_friction_k = number("/@wave_vibration_friction_k");
    background_1_pos = point("/@background_1_pos");
    background_1_appearing_time = number("/@background_1_appearing_time");
    wave_dst_params = read_wave_params(reader, p + "/wave_dst_params");
    wave_user_params = read_wave_params(reader, p + "/wave_user_params");
    changing_length = read_changing_params(reader, p + "/changing_length");
    changing_amplitude = read_changing_params(reader, p + "/changing_amplitude");
    click_short_time = number("/@click_short_time");

    const std::string lang = text("/@lang_xml_path");
    // A missing text is reported but does not stop construction: language_text answers with the
    // path itself, and that is parsed as the alphabet.
    if (!minigames::language_text_exists(lang + "/alphabet"))
        report_expectation("skin().text_exist(lang_xml_path + \"/alphabet\")");
    alphabet = parse_alphabet(minigames::language_text(lang + "/alphabet"));
    alphabet_font_id = text("/alphabet/@font_id");
    alphabet_color = color("/alphabet/@color");
    alphabet_pos = point("/alphabet/@pos");
    alphabet_elements_interval = point("/alphabet/@elements_interval");
    alphabet_elements_num_in_col = read_uint(reader, p + "/alphabet/@elements_num_in_col");

    if (!minigames::language_text_exists(lang + "/message"))
        report_expectation("skin().text_exist(lang_xml_path + \"/message\")");
    message = minigames::language_text(lang + "/message");
    message_font_id = text("/message/@font_id");
    message_color = color("/message/@color");
    message_rect = read_rect(reader, p + "/message");
    message_sent_font_id = text("/message_sent/@font_id");
    message_sent_color = color("/message_sent/@color");
    message_sent_pos = point("/message_sent/@pos");
    dots_and_dashes_curr_font_id = text("/dots_and_dashes_curr/@font_id");
    dots_and_dashes_curr_color = color("/dots_and_dashes_curr/@color");
    dots_and_dashes_curr_pos = point("/dots_and_dashes_curr/@pos");

    transmitting_indicator.text = minigames::language_text(lang + "/transmitting_indicator");
    transmitting_indicator.position = point("/transmitting_indicator/@position");
    transmitting_indicator.font_id = text("/transmitting_indicator/@font_id");
    transmitting_indicator.color = color("/transmitting_indicator/@color");
}

// Stops at the first failure, so one id is named even when several are missing. With no skin at
// all the answer is the alphabet's id. The list holds pointers, which spares copying the strings.
std::optional<std::string> RadioSettings::missing_font() const
{
    corvel::Skin* skin = corvel::Skin::instance();
    for (const std::string* id : {&alphabet_font_id, &message_font_id, &message_sent_font_id,
                                  &dots_and_dashes_curr_font_id, &transmitting_indicator.font_id}) {
        if (!skin || !skin->try_font(*id))
            return *id;
    }
    return std::nullopt;
}

}  // namespace kovra::radio
