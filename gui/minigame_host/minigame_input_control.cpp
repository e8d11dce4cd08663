/*
 * Routes input to the running mini-game: a key press is looked up in the key table and becomes an
 * action, while mouse buttons go straight to the game. The game is fetched from the screen anew
 * for each event, and on_key relies on handle having found it non-null. handle returns false on
 * every path, so it never claims an event, even one it acted on. Actions meant for one kind of
 * game find it by a dynamic cast and do nothing for the others.
 */
#include "gui/minigame_host/minigame_input_control.h"

#include "gui/minigame_host/minigame_keys.h"
#include "gui/minigame_host/minigame_screen.h"

#include "minigames/common/mini_game_base.h"
#include "minigames/common/minigame_config.h"
#include "minigames/gears/gears.h"
#include "minigames/walk/walk.h"

#include "corvel/controls/keyboard_focus.h"
#include "corvel/events/events.h"
#include "framework/widgets/widget_manager.h"

#include "base/debug/profiler.h"

#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {

constexpr int gears_mode_play = 0;
constexpr int gears_mode_edit = 1;
constexpr int walk_mode_play = kovra::walk::WalkWorld::play;
constexpr int walk_mode_edit = kovra::walk::WalkWorld::edit;

}  // namespace

MiniGameInputControl::MiniGameInputControl(corvel::Control* parent, MiniGameScreen& screen) : m_screen(screen)
{
    if (parent)
        parent->attach_to(this);
}

MiniGameInputControl::~MiniGameInputControl() = default;

corvel::EventAccepted MiniGameInputControl::accepts(const corvel::events::Event& event)
{
    return event.is_cursor() || event.is_keyboard();
}

corvel::EventHandled MiniGameInputControl::handle(const corvel::events::Event& event)
{
    using corvel::EventKind;
    corvel::MiniGameBase* game = m_screen.mini_game();
    if (event.owner() || !game)
        return false;
    // Keys are dealt with before the check for a solved game, so their commands still work after
    // completion.
    if (const auto* key = event.as<corvel::KeyPressEvent>()) {
        // A key typed into a field (the walk editor's rotations) is text there, not a command.
        if (!key->typed_into_field())
            on_key(key->key_code(), corvel::held_modifiers(*key));
        return false;
    }
    // A press on the game gives the keys back to it from a field.
    if (event.kind() == EventKind::select_press || event.kind() == EventKind::context_press)
        corvel::release_keyboard_unless_at(widget() ? widget()->Manager() : nullptr, event.as<corvel::CursorEvent>()->position());
    // Buttons stop once the game is solved (or its completion was forced).
    if (game->is_complete() || m_screen.completion_started())
        return false;
    // Reached only while the game is unsolved, whereas the focus release above also happens after
    // that.
    switch (event.kind()) {
    case EventKind::select_press: game->lbutton_down(); break;
    case EventKind::select_release: game->lbutton_up(); break;
    case EventKind::context_press: game->rbutton_down(); break;
    case EventKind::context_release: game->rbutton_up(); break;
    default: break;
    }
    return false;
}

void MiniGameInputControl::on_key(std::uint32_t key, unsigned held)
{
    corvel::MiniGameBase& game = *m_screen.mini_game();
    auto* gears = dynamic_cast<kovra::gears::Gears*>(&game);
    auto* walk = dynamic_cast<kovra::walk::Walk*>(&game);
    // Without cheating no switch is passed, which leaves only the entries that ask for none: Space
    // and P.
    const unsigned switches = minigames::cheating.value() ? Tulo::kCheating : 0;
    const Tulo::KeyBinding<MiniGameKeyAction>* bound = Tulo::FindKeyBinding(minigame_keys(), key, held, switches);
    if (!bound)
        return;
    switch (bound->action) {
    case MiniGameKeyAction::pause:
        m_screen.pause_under_box();
        break;
    case MiniGameKeyAction::profiler_report:
        // The report has to be written before the reset discards the figures gathered so far.
        profiler_write_report(1.0f);
        profiler_reset();
        // P itself works without cheating, so the change of the gears' mode needs its own check.
        if (minigames::cheating.value() && gears)
            gears->set_mode(gears_mode_play);
        break;
    case MiniGameKeyAction::complete:
        m_screen.run_completion();
        break;
    case MiniGameKeyAction::edit:
        if (gears)
            gears->set_mode(gears_mode_edit);
        else if (walk)
            walk->toggle_editor_mode();
        break;
    case MiniGameKeyAction::outlines:
        if (gears)
            gears->toggle_outlines();
        break;
    case MiniGameKeyAction::save:
        // The result is dropped, so a failed write goes unreported here. The bare file name is
        // resolved against the current directory.
        if (gears)
            (void)gears->dump_points("gears_points.xml");
        else if (walk) {
            (void)walk->save_obstacles();
            (void)walk->save_enemies_and_hero();
        }
        break;
    case MiniGameKeyAction::walk_editor:
        if (walk) {
            m_screen.open_walk_editor_panel();
            // Play becomes edit and any other mode becomes play. The panel call above runs in both
            // directions.
            walk->set_mode(walk->mode() == walk_mode_play ? walk_mode_edit : walk_mode_play);
        }
        break;
    }
}

}  // namespace kovra::game::gui
