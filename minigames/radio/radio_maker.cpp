/*
 * Builds a radio game from its XML table and lists the panel buttons that drive it. make_radio()
 * reads the settings, checks the fonts, attaches the callbacks and only then creates the game; the
 * button functions reach it later through the base class.
 */
#include "minigames/radio/radio_maker.h"

#include "minigames/common/mini_game_report.h"
#include "minigames/radio/radio.h"

#include <stdexcept>

namespace kovra::radio {

std::unique_ptr<corvel::MiniGameBase> make_radio(const corvel::XmlAttributesReader& table, const std::string& id,
                                                const minigames::MiniGameServices& services)
{
    return minigames::create_or_report(services, id, [&]() -> std::unique_ptr<corvel::MiniGameBase> {
        auto settings = std::make_shared<RadioSettings>(table, id, services.mouse_position);
        // Refused here because drawing skips text whose font is missing, which would leave the
        // message unseen.
        if (const auto font = settings->missing_font())
            throw std::runtime_error("the font \"" + *font + "\" named under " + id + " is not in the skin");
        // The knobs and the match run these actions through the settings, so they are attached
        // before the game is handed out.
        settings->set_callbacks(services.mouse_position, services.action_23, services.action_24);
        auto game = std::make_unique<Radio>();
        game->create(settings);
        return game;
    });
}

namespace {

// A knob or the submit button acts on its click.
template <void (Radio::*operation)()>
void on_click(corvel::MiniGameBase& game, bool down)
{
    // Ignores the release, so one click makes one step.
    if (auto* radio = dynamic_cast<Radio*>(&game); radio && down)
        (radio->*operation)();
}

// Needs both edges, as the time between them decides dot or dash.
void transmitter_switch(corvel::MiniGameBase& game, bool down)
{
    if (auto* radio = dynamic_cast<Radio*>(&game))
        down ? radio->transmitter_switch_pressed() : radio->transmitter_switch_released();
}

}  // namespace

const std::vector<minigames::MiniGamePanelButton>& radio_panel()
{
    static const std::vector<minigames::MiniGamePanelButton> buttons = {
        {"inc_wave_user_length", on_click<&Radio::inc_wave_user_length>},
        {"dec_wave_user_length", on_click<&Radio::dec_wave_user_length>},
        {"inc_wave_user_amplitude", on_click<&Radio::inc_wave_user_amplitude>},
        {"dec_wave_user_amplitude", on_click<&Radio::dec_wave_user_amplitude>},
        {"submit_wave_user", on_click<&Radio::submit_wave_user>},
        {"transmitter_switch", transmitter_switch, true},
    };
    return buttons;
}

}  // namespace kovra::radio
