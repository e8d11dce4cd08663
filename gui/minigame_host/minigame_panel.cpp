#include "gui/minigame_host/minigame_panel.h"

#include "base/log/report.h"
#include "corvel/controls/image_text_push_button.h"
#include "gui/lib/drawing_functions.h"
#include "minigames/radio/radio.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

constexpr const char* radio_knobs[] = {"inc_wave_user_length", "dec_wave_user_length", "inc_wave_user_amplitude",
                                       "dec_wave_user_amplitude"};
constexpr const char* radio_submit = "submit_wave_user";
constexpr const char* radio_switch = "transmitter_switch";

}  // namespace

MiniGamePanel::MiniGamePanel(corvel::Control& parent, const std::string& skin_path, corvel::MiniGameBase& game,
                             const std::vector<minigames::MiniGamePanelButton>& buttons)
    : m_game(game)
{
    for (const auto& binding : buttons) {
        Entry entry{binding, std::make_unique<corvel::ImageTextPushButton>(&parent, skin_path + "/" + binding.name)};
        if (binding.name == radio_submit || binding.name == radio_switch)
            entry.button->hide();
        // A click reaches the game when it happens, however short it was: the press and the
        // release may both come between two frames.
        if (!binding.follows_held_state && binding.action)
            entry.button->set_on_activate([this, action = binding.action] { action(m_game, true); });
        m_entries.push_back(std::move(entry));
    }
    // A held button's press and release reach the game as the pointer's input comes, each while
    // its input is handed out, so the game may ask when it happened: a telegraph key's press
    // and release both between two frames are a short press, not lost. The frame step catches
    // what no input changed (a button hidden while held).
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].binding.follows_held_state)
            m_entries[i].button->set_on_press_change(
                [this, i](bool pressed) { follow_held_state(m_entries[i], pressed); });
}

MiniGamePanel::~MiniGamePanel() = default;

corvel::BasicButton* MiniGamePanel::button(const std::string& name) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& e) { return e.binding.name == name; });
    return found == m_entries.end() ? nullptr : found->button.get();
}

void MiniGamePanel::update()
{
    follow_radio();
    for (Entry& entry : m_entries)
        if (entry.binding.follows_held_state)
            follow_held_state(entry, entry.button->is_pressed());
}

void MiniGamePanel::follow_held_state(Entry& entry, bool pressed)
{
    if (pressed == entry.pressed)
        return;
    entry.pressed = pressed;
    if (!entry.binding.action)
        return;
    const auto* radio = dynamic_cast<const kovra::radio::Radio*>(&m_game);
    const bool keying = radio && !pressed && radio->state() == kovra::radio::Radio::state_transmitting;
    const unsigned letter = keying ? radio->message_char_index() : 0;
    entry.binding.action(m_game, pressed);
    // A right sign moves on in the letter or to the next letter; a wrong one leaves the
    // letter where it was, with no sign keyed.
    if (keying && m_on_wrong_key && radio->state() == kovra::radio::Radio::state_transmitting &&
        radio->message_char_index() == letter && radio->code_char_index() == 0)
        m_on_wrong_key();
}

void MiniGamePanel::follow_radio()
{
    const auto* radio = dynamic_cast<const kovra::radio::Radio*>(&m_game);
    if (!radio)
        return;
    if (radio->state() == kovra::radio::Radio::state_matched && radio->background_1_alpha() > 0.0f) {
        for (const char* knob : radio_knobs)
            if (corvel::BasicButton* b = button(knob))
                b->hide();
    }
    if (radio->state() == kovra::radio::Radio::state_transmitting)
        if (corvel::BasicButton* b = button(radio_switch))
            b->set_visible(true);
}

void MiniGamePanel::draw(Tulo::Graphics& g) const
{
    const auto* radio = dynamic_cast<const kovra::radio::Radio*>(&m_game);
    if (!radio || radio->state() != kovra::radio::Radio::state_matched)
        return;
    const int fade = std::clamp(static_cast<int>(radio->background_1_alpha()), 0, 255);
    const auto draw_normal = [&](const char* name, int alpha) {
        for (const Entry& entry : m_entries) {
            if (entry.binding.name != name)
                continue;
            Tulo::Image* image = entry.button->state_image(corvel::BasicButton::state_normal);
            if (!KOVRA_EXPECT(image))
                return;
            lib::draw_image_alpha(g, *image, entry.button->global_position(), alpha);
        }
    };
    draw_normal(radio_switch, fade);
    for (const char* knob : radio_knobs)
        draw_normal(knob, 255 - fade);
}

}  // namespace kovra::game::gui
