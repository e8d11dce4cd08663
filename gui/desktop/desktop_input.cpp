// The play desktop's input: the screen system's events (Escape, Space, the arrow keys, the
// developer keys, presses of the play area) and the click that reaches the game.

#include "gui/desktop/game_desktop.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "corvel/events/events.h"
#include "corvel/skins/skin.h"
#include "gui/app/cursor_manager.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/desktop_keys.h"
#include "gui/desktop/game_desktop_impl.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/game/mission.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"

namespace kovra::game::gui {

corvel::EventAccepted GameDesktop::accepts(const corvel::events::Event& event)
{
    return dynamic_cast<const corvel::CursorEvent*>(&event) != nullptr ||
           dynamic_cast<const corvel::KeyboardEvent*>(&event) != nullptr;
}

corvel::EventHandled GameDesktop::handle(const corvel::events::Event& event)
{
    Impl& impl = *m_impl;
    const bool free = event.owner() == nullptr;
    if (const auto* cursor = dynamic_cast<const corvel::CursorEvent*>(&event); cursor && cursor->input())
        impl.mouse = cursor->position();
    // Every press and release, whoever takes it: the tutor opens no lesson under a press begun.
    if (dynamic_cast<const corvel::SelectPressEvent*>(&event))
        impl.buttons_held |= 1;
    else if (dynamic_cast<const corvel::SelectReleaseEvent*>(&event))
        impl.buttons_held &= ~1;
    else if (dynamic_cast<const corvel::ContextPressEvent*>(&event))
        impl.buttons_held |= 2;
    else if (dynamic_cast<const corvel::ContextReleaseEvent*>(&event))
        impl.buttons_held &= ~2;
    const bool playing = free && !impl.game.is_paused();
    // A key typed into a field (the level editor's dialog) is text there, not a command here.
    if (const auto* press = dynamic_cast<const corvel::KeyPressEvent*>(&event); press && free && !press->typed_into_field()) {
        const unsigned held = (press->is_key_down(platform::vk_shift) ? Tulo::kShiftHeld : 0) |
                              (press->is_key_down(platform::vk_control) ? Tulo::kCtrlHeld : 0) |
                              (press->is_key_down(platform::vk_menu) ? Tulo::kAltHeld : 0);
        const unsigned switches = (desktop_config::cheating.value() ? Tulo::kCheating : 0) |
                                  (impl.host.developer_keys_on() ? Tulo::kDeveloperKeys : 0) |
                                  (impl.game.editor_mode() != 0 ? Tulo::kEditing : 0);
        if (impl.level_editor && impl.level_editor->key(press->key_code(), held, switches))
            return false;
        const Tulo::KeyBinding<DesktopKeyAction>* bound = Tulo::FindKeyBinding(desktop_keys(), press->key_code(), held, switches);
        if (!bound)
            return false;
        switch (bound->action) {
        case DesktopKeyAction::menu:
            if (impl.on_menu) {
                impl.on_menu();
                return true;
            }
            break;
        case DesktopKeyAction::pause:
            if (impl.on_pause)
                impl.on_pause();
            break;
        case DesktopKeyAction::scroll_left:
            impl.scroll_left_key = true;
            break;
        case DesktopKeyAction::scroll_right:
            impl.scroll_right_key = true;
            break;
        case DesktopKeyAction::complete_mission:
            if (impl.game.mission())
                impl.game.mission()->complete();
            break;
        case DesktopKeyAction::fail_mission:
            if (impl.game.mission())
                impl.game.mission()->fail();
            break;
        case DesktopKeyAction::profiler_report:
            profiler_write_report(1.0f);
            profiler_reset();
            break;
        case DesktopKeyAction::save_texts: {
            // Saved first, so the box tells what really happened.
            corvel::Skin* skin = corvel::Skin::instance();
            const bool saved = skin && skin->save_texts();
            (void)platform::message_box(saved ? "Texts has been saved." : "Texts could not be saved.", "Message",
                                        platform::mb_ok);
            break;
        }
        case DesktopKeyAction::save_level:
            save_level_if_running();
            break;
        case DesktopKeyAction::load_level: {
            const LevelSaveResult read = load_level(impl.host.session(), impl.level, impl.game, impl.creator, impl.save_hooks());
            if (read.read == LevelSaveRead::loaded && impl.on_pause)
                impl.on_pause();
            break;
        }
        }
        return false;
    }
    if (const auto* release = dynamic_cast<const corvel::KeyReleaseEvent*>(&event); release && free) {
        if (release->key_code() == platform::vk_left)
            impl.scroll_left_key = false;
        if (release->key_code() == platform::vk_right)
            impl.scroll_right_key = false;
        return false;
    }
    if (dynamic_cast<const corvel::PositionEvent*>(&event))
        return playing;
    if (dynamic_cast<const corvel::SelectPressEvent*>(&event)) {
        // In editor mode the press belongs to the level editor, never to the game.
        if (playing && impl.game.editor_mode() == 0)
            click();
        if (impl.level_editor)
            impl.level_editor->press(true, playing);
        return playing;
    }
    if (dynamic_cast<const corvel::ContextPressEvent*>(&event)) {
        if (impl.level_editor)
            impl.level_editor->press(false, playing);
        return playing;
    }
    if (impl.level_editor && dynamic_cast<const corvel::SelectReleaseEvent*>(&event))
        impl.level_editor->release(true);
    if (impl.level_editor && dynamic_cast<const corvel::ContextReleaseEvent*>(&event))
        impl.level_editor->release(false);
    return false;
}

void GameDesktop::click()
{
    Impl& impl = *m_impl;
    for (const auto& ghost : impl.ghosts)
        if (const auto held = ghost.lock(); held && impl.hooks.ghost_click)
            impl.hooks.ghost_click(*held, impl.mouse);
    // The game sends on_click and asks hold_press (below) last, after every listener. A game
    // without a bus has no listeners to ask: the desktop's own hold still applies.
    if (action_bus())
        impl.game.press_on_field(mouse_position_f());
    else if (!impl.press_held())
        impl.game.click(mouse_position_f());
}

bool GameDesktop::Impl::press_held() const
{
    const bool on_panel = hooks.interface_opaque_at && hooks.interface_opaque_at(mouse);
    return !(play_input_enabled && no_ghost_on_field && !on_panel && owner.is_cursor_shown());
}

void GameDesktop::Impl::hold_press(logic::GameAction& action)
{
    const auto press = action.data<logic::GameActionId::on_click>();
    if (press && press_held())
        press->proceed = false;
}

void GameDesktop::add_ghost(const std::shared_ptr<BasicGameRenderer>& ghost)
{
    const std::size_t known = m_impl->ghosts.size();
    add_renderer(ghost);
    if (m_impl->ghosts.size() == known)  // not a ghost renderer the list notes by itself
        m_impl->ghosts.push_back(ghost);
}

}  // namespace kovra::game::gui
