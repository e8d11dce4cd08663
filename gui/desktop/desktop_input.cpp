// The play desktop's input: the screen system's events (its keys, desktop_keys.h; presses of the
// play area) and the click that reaches the game.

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

namespace kovra::game::gui {

corvel::EventAccepted GameDesktop::accepts(const corvel::events::Event& event)
{
    return event.is_cursor() || event.is_keyboard();
}

corvel::EventHandled GameDesktop::handle(const corvel::events::Event& event)
{
    Impl& impl = *m_impl;
    const bool free = event.owner() == nullptr;
    if (const auto* cursor = event.as<corvel::CursorEvent>(); cursor && cursor->input()) {
        impl.mouse = cursor->position();
        impl.input = cursor->input();
    }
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
    using corvel::EventKind;
    switch (event.kind()) {
    case EventKind::key_press: {
        const auto& press = *event.as<corvel::KeyPressEvent>();
        // A key typed into a field (the level editor's dialog) is text there, not a command here.
        return free && !press.typed_into_field() && key_press(press.key_code(), corvel::held_modifiers(press));
    }
    case EventKind::key_release: {
        const auto& release = *event.as<corvel::KeyReleaseEvent>();
        if (!free)
            return false;
        // The scroll keys scroll while held.
        const unsigned switches = desktop_config::cheating.value() ? Tulo::kCheating : 0;
        if (const auto* bound = Tulo::FindKeyBinding(desktop_keys(), release.key_code(), corvel::held_modifiers(release), switches)) {
            if (bound->action == DesktopKeyAction::scroll_left)
                impl.scroll_left_key = false;
            else if (bound->action == DesktopKeyAction::scroll_right)
                impl.scroll_right_key = false;
        }
        return false;
    }
    case EventKind::position: return playing;
    case EventKind::select_press:
        // In editor mode the press belongs to the level editor, never to the game.
        if (playing && impl.game.editor_mode() == 0)
            click();
        if (impl.level_editor)
            impl.level_editor->press(true, playing);
        return playing;
    case EventKind::context_press:
        if (impl.level_editor)
            impl.level_editor->press(false, playing);
        return playing;
    case EventKind::select_release:
    case EventKind::context_release:
        if (impl.level_editor)
            impl.level_editor->release(event.kind() == EventKind::select_release);
        return false;
    default: return false;
    }
}

bool GameDesktop::key_press(std::uint32_t key, unsigned held)
{
    Impl& impl = *m_impl;
    const unsigned switches = (desktop_config::cheating.value() ? Tulo::kCheating : 0) |
                              (impl.host.developer_keys_on() ? Tulo::kDeveloperKeys : 0) |
                              (impl.game.editor_mode() != 0 ? Tulo::kEditing : 0);
    if (impl.level_editor && impl.level_editor->key(key, held, switches))
        return false;
    const Tulo::KeyBinding<DesktopKeyAction>* bound = Tulo::FindKeyBinding(desktop_keys(), key, held, switches);
    if (!bound)
        return false;
    switch (bound->action) {
    case DesktopKeyAction::menu:
        // Captured: the screen's own Escape does not go back as well.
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
        (void)platform::message_box(saved ? "Texts has been saved." : "Texts could not be saved.", "Message", platform::mb_ok);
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

void GameDesktop::click()
{
    Impl& impl = *m_impl;
    impl.last_press_time = impl.game.play_time();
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
