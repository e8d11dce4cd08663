/*
 * Sets up a game session and a screen stack for one test and records what the screens report as
 * lines of text. Construction installs the session controller, subscribes to the take-object
 * answer and puts the plain screen on the stack; tests then push boxes over it and send keys or
 * clicks. Pushes are settled by a tick inside the helpers, while input is not, so a test can look
 * at the state between an answer and its effect on the stack.
 */
#pragma once
// What the menus' tests share: a plain screen at the bottom of the stack of a screen system
// whose controller carries a session with a registry of game actions (as the game's does), keys
// and clicks sent as window messages, and the list of what the screens' callbacks heard.

#include "gui/session/tests/session_fixture.h"

#include "core/player/profiles.h"
#include "core/session/session.h"
#include "corvel/controls/control.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/testing/window_input.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/session_game_actions.h"
#include "platform/testing/temp_dir.h"
#include "platform/window_messages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::game::gui::testing {

using Heard = std::vector<std::string>;

inline constexpr std::uintptr_t vk_return = platform::vk_return;
inline constexpr std::uintptr_t vk_escape = platform::vk_escape;
inline constexpr std::uintptr_t vk_space = platform::vk_space;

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
        // A packet without data counts as "no". The lambda holds this, so the fixture must stay
        // where it was built.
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
        corvel::testing::send_key(f.system, static_cast<std::uint32_t>(code));
    }
    void click_at(math::Point2i point)
    {
        corvel::testing::send_click(f.system, point.x(), point.y());
    }
    void click(const corvel::Control& control)
    {
        const math::Point2i at = control.global_position();
        // Five pixels in from the top left corner: a button at (60, 0) is clicked at (65, 5), so a
        // control must be larger than that to be hit.
        click_at({at.x() + 5, at.y() + 5});
    }
    void send(logic::GameActionId id)
    {
        logic::GameAction action(id);
        logic::game_packet_sender(session.game_actions())->send(action);
    }

    // Declaration order matters: session takes profiles and the folder's path, and plain takes
    // f.system, so each must be built after what it uses.
    SessionFixture f;
    platform::testing::TempDir user_folder;
    core::Profiles profiles;
    core::SingleSession session{profiles, user_folder.path().string() + "/",
                                std::make_unique<logic::SessionGameActions>()};
    BasicScreen plain{&f.system, ""};
    Heard heard;
};

}  // namespace kovra::game::gui::testing
