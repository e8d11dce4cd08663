// The play desktop's frame: the renderers advanced by the game time since the last frame and drawn
// in two passes around the lighting and the interface, the editor's background, the second cursor.

#include "gui/desktop/game_desktop.h"

#include "base/debug/profiler.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "gui/app/cursor_manager.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/game_desktop_impl.h"
#include "logic/objects/dynamic_obj.h"

namespace kovra::game::gui {

void GameDesktop::draw(Tulo::Graphics* g)
{
    if (!g || !is_enabled())
        return;
    ProfileScope scope("GameDesktop::Impl_::draw()");
    Impl& impl = *m_impl;
    // The scene is laid over an opaque start (the editor's grey), so a frame depends on nothing
    // drawn before it and can be drawn again where it changed alone.
    const Tulo::Color previous = g->GetColor();
    g->SetColor(impl.game.editor_mode() == 1 ? Tulo::Color(200, 200, 200) : Tulo::Color(0, 0, 0));
    g->FillRect(0, 0, desktop_config::screen_lx.value(), desktop_config::screen_ly.value());
    g->SetColor(previous);
    draw_game(*g, true);
    if (impl.level_editor)
        impl.level_editor->draw(*g);
    const CursorManager* cursors = impl.host.cursor_manager();
    if (cursors && cursors->is_cursor_shown())
        impl.second_cursor.on_draw(*g);
    impl.draw_overlays(*g);
    impl.time_mark = impl.game.play_time();
}

void GameDesktop::draw_game(Tulo::Graphics& g, bool with_interface)
{
    ProfileScope scope("GameDesktop::Impl_::draw_game()");
    Impl& impl = *m_impl;
    const float game_dt = impl.game.play_time() - impl.time_mark;
    const float tick_dt = impl.tick_seconds();
    FrameState state;
    state.paused = impl.game.is_paused();
    state.editor_mode = impl.game.editor_mode() != 0;
    state.has_editor_interface = impl.level_editor != nullptr;
    // The editor shows its plane and those behind it.
    state.editor_plane = impl.level_editor ? impl.level_editor->plane() : 0;
    const std::shared_ptr<logic::DynamicObj> window_obj = impl.game.dyn_obj_in_separate_window().lock();
    state.dyn_obj_in_separate_window = window_obj.get();
    state.dark_alpha = desktop_config::dark_alpha.value();
    const math::Dimensions2i size = corvel::Control::dimensions();
    state.width = size.width();
    state.height = size.height();
    FrameHooks frame;
    frame.draw_lighting = [&impl](Tulo::Graphics& graphics) { impl.lighting->draw(&graphics); };
    frame.draw_foul_blots = [&impl](Tulo::Graphics& graphics) { impl.blot.draw(graphics); };
    if (with_interface && impl.hooks.draw_interface)
        frame.draw_interface = [&impl, game_dt, tick_dt](Tulo::Graphics& graphics) {
            impl.hooks.draw_interface(graphics, game_dt, tick_dt);
        };
    impl.renderers.draw_frame(g, game_dt, state, frame);
}

std::shared_ptr<Tulo::MemoryImage> GameDesktop::make_screenshot()
{
    auto picture = std::make_shared<Tulo::MemoryImage>(nullptr);
    const math::Dimensions2i size = corvel::Control::dimensions();
    picture->SetSize(size.width(), size.height());
    Tulo::Graphics g(picture.get());
    draw_game(g, false);
    return picture;
}

}  // namespace kovra::game::gui
