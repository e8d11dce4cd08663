#pragma once
// What the menus' tests share: a plain screen at the bottom of the stack of a screen system
// whose controller carries a session with a registry of game actions (as the game's does), keys
// and clicks sent as window messages, and the list of what the screens' callbacks heard.

#include "gui/session/tests/session_fixture.h"

#include "core/player/profiles.h"
#include "core/session/session.h"
#include "corvel/controls/control.h"
#include "corvel/screens/corvel_screen_system.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/session_game_actions.h"
#include "platform/testing/temp_dir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::game::gui::testing {

using Heard = std::vector<std::string>;

inline constexpr std::uintptr_t vk_return = 13;
inline constexpr std::uintptr_t vk_escape = 27;
inline constexpr std::uintptr_t vk_space = 32;

class ControllerWithSession final : public SessionControllerBase {
public:
    ControllerWithSession(ScreenSystem* system, core::Session* session) : SessionControllerBase(system, nullptr)
    {
        set_session(session);
    }
};

struct ModalFixture {
    explicit ModalFixture(std::string_view skin_xml, std::string_view common_xml = "<common/>",
                          std::string_view texts_xml = {})
        : f(skin_xml, common_xml, texts_xml)
    {
        f.system.set_session_controller(std::make_shared<ControllerWithSession>(&f.system, &session));
        auto& sender = *logic::game_packet_sender(session.game_actions());
        sender.subscribe(logic::GameActionId::take_obj_confirmed, [this](logic::GameAction& action) {
            const auto data = action.data<logic::GameActionId::take_obj_confirmed>();
            heard.push_back(std::string("take ") + (data && data->value ? "yes" : "no"));
        });
        f.system.request_push_screen(&plain);
        f.tick();
    }
    void push(const std::shared_ptr<screens::Screen>& box)
    {
        f.system.session_controller()->push_modal_screen(box);
        f.tick();
    }
    void key(std::uintptr_t code)
    {
        f.system.on_window_message(corvel::screen_message_key_down, code, 0);
        f.system.on_window_message(corvel::screen_message_key_up, code, 0);
    }
    void click_at(math::Point2i point)
    {
        const auto lparam = static_cast<std::intptr_t>(point.x() | (point.y() << 16));
        f.system.on_window_message(corvel::screen_message_mouse_move, 0, lparam);
        f.system.on_window_message(corvel::screen_message_left_down, 0, lparam);
        f.system.on_window_message(corvel::screen_message_left_up, 0, lparam);
    }
    void click(const corvel::Control& control)
    {
        const math::Point2i at = control.global_position();
        click_at({at.x() + 5, at.y() + 5});
    }
    void send(logic::GameActionId id)
    {
        logic::GameAction action(id);
        logic::game_packet_sender(session.game_actions())->send(action);
    }

    SessionFixture f;
    platform::testing::TempDir user_folder;
    core::Profiles profiles;
    core::SingleSession session{profiles, user_folder.path().string() + "/",
                                std::make_unique<logic::SessionGameActions>()};
    BasicScreen plain{&f.system, ""};
    Heard heard;
};

}  // namespace kovra::game::gui::testing
