// The play desktop's side of the level editor (only with "debug/@cheating"): building it and its
// dialog module, F4 into and out of editor mode, the editor's keys and the presses it takes.

#include "gui/desktop/game_desktop.h"

#include "core/session/session.h"
#include "corvel/events/events.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"
#include "framework/widgets/widget_manager.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/game_desktop_impl.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/level_editor/editor_module.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects_data/objs_data_reader.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/window_messages.h"

namespace kovra::game::gui {

namespace {

// The dialog draws in the game window's widget tree with the skin's debug font (the main font
// when the skin has none).
EditorCallbacks::DialogHost editor_dialog_host(const corvel::AppHost* app)
{
    EditorCallbacks::DialogHost host;
    if (app) {
        host.widgets = app->widgets();
        host.width = app->window_size().width();
        host.height = app->window_size().height();
    }
    if (corvel::Skin* skin = corvel::Skin::instance()) {
        host.font = skin->try_font("DebugFont");
        if (!host.font)
            host.font = skin->try_font("FONT_MAIN");
    }
    return host;
}

bool ask_yes_no(const char* utf8_text)
{
    const std::string text = platform::utf8_to_ansi(utf8_text);
    const std::string caption = platform::utf8_to_ansi("Подтверждение");
    return platform::message_box(text.c_str(), caption.c_str(), platform::mb_yesno | platform::mb_iconquestion) ==
           platform::id_yes;
}

}  // namespace

void create_level_editor(GameDesktop& desktop, GameDesktop::Impl& impl)
{
    impl.editor = std::make_unique<EditorInterface>(&desktop);
    impl.editor->hide();
    // The brush cursor of mask painting takes the screen's cursor and gives it back.
    impl.editor->set_cursor_access([&impl] { return impl.host.screen_cursor_kind(); },
                                   [&impl](int kind) { impl.set_cursor_kind(kind); });
    EditorCallbacks* record = impl.editor->init_callbacks();
    record->dialog_host = [&impl] { return editor_dialog_host(impl.host.app_host()); };
    impl.editor_module = std::make_unique<EditorModule>();
    impl.editor_module->set_callbacks(record);
}

void GameDesktop::Impl::draw_editor(Tulo::Graphics& g)
{
    if (editor)
        editor->on_draw(g);
}

std::int32_t GameDesktop::Impl::editor_plane() const
{
    return editor ? static_cast<std::int32_t>(editor->plane_index()) : 0;
}

void GameDesktop::toggle_editor_mode()
{
    Impl& impl = *m_impl;
    EditorInterface* editor = impl.editor.get();
    if (!editor || !desktop_config::cheating.value())
        return;
    core::ObjsDataReader* reader = impl.host.session().objs_data_reader();
    if (impl.game.editor_mode() != 1) {
        editor->set_visible(true);
        impl.editor_module->show_dialog();
        // The masks span their whole pictures while they are painted.
        if (reader)
            reader->update_masks_for_editing();
        impl.game.set_editor_mode(1);
        editor->on_editor_mode_entered();
        return;
    }
    editor->hide();
    impl.editor_module->hide_dialog();
    // Play draws each mask cut to what was painted.
    if (reader)
        reader->update_masks_for_play();
    logic::LevelMarking& marking = impl.game.marking();
    marking.set_places(editor->places_doc().places());
    if (!marking.can_auto_mark(impl.game)) {
        const std::string text =
            platform::utf8_to_ansi("Алгоритм авторазметки не всегда сможет заполнить уровень в соответствии с заданием");
        (void)platform::message_box(text.c_str(), "Error", platform::mb_ok);
    }
    impl.game.set_editor_mode(0);
    editor->clear_selection();
}

bool GameDesktop::Impl::editor_key(std::uint32_t key)
{
    const bool cheating = desktop_config::cheating.value();
    EditorInterface* e = editor.get();
    // Editing: the editor is there and editor mode is on. A key typed into a field of the dialog
    // never comes here (the desktop leaves it to the field).
    const bool editing = e && game.editor_mode() == 1;
    switch (key) {
    case platform::vk_delete:
        if (editing)
            e->delete_selected_place();
        return editing;
    case platform::letter_key('C'):
        if (cheating && editing)
            e->copy_drawing_params();
        return cheating && editing;
    case platform::letter_key('E'):
        if (cheating && editing && ask_yes_no("Обнулить всем точкам obj_everpresent ?"))
            e->set_obj_everpresent_for_all(false);
        return cheating && editing;
    case platform::letter_key('V'):
        if (editing)
            e->paste_drawing_params();
        return editing;
    case platform::letter_key('X'):
        if (cheating && editing)
            e->redo();
        return cheating && editing;
    case platform::letter_key('Z'):
        if (editing)
            e->undo();
        return editing;
    case platform::vk_f4:
        owner.toggle_editor_mode();
        return e != nullptr;
    case platform::vk_f5:
        if (!cheating)
            return false;
        if (e)
            e->dock_left();
        if (editor_module)
            editor_module->show_dialog();
        return true;
    case platform::vk_f6:
        if (e)
            e->hide();
        return e != nullptr;
    case platform::vk_f7:
        if (e)
            e->dock_right();
        return e != nullptr;
    case platform::vk_oem_plus:
        if (editing)
            e->next_plane();
        return editing;
    case platform::vk_oem_minus:
        if (editing)
            e->previous_plane();
        return editing;
    default:
        return false;
    }
}

bool GameDesktop::Impl::editor_press(bool select, bool free_and_playing)
{
    EditorInterface* e = editor.get();
    if (!e)
        return false;
    if (!free_and_playing)
        return true;
    // A press on the editor's own panel is the panel's: nothing of the level and no grab.
    if (game.editor_mode() == 1 && e->take_press(mouse))
        return true;
    if (game.editor_mode() == 1) {
        if (select) {
            e->on_level_press();
        } else {
            step_dyn_objs_at(owner.mouse_position_f());
            // The other picture of the differences mode changes with the one under the mouse.
            if (second_cursor.in_difference_window())
                step_dyn_objs_at(second_cursor.mirrored_mouse_point());
        }
    }
    if (select)
        e->on_select_press();
    else
        e->on_context_press();
    return true;
}

void GameDesktop::Impl::step_dyn_objs_at(math::Point2f point)
{
    const logic::HitMap::Found found =
        game.hash_rangers_map().objs_at_point(game.windows(), game.planes(), game.objs_data_manager().get(), point);
    for (const std::weak_ptr<logic::MaterialObj>& weak : found) {
        if (const auto obj = std::dynamic_pointer_cast<logic::DynamicObj>(weak.lock())) {
            obj->next_state();
            editor->reselect_place();
        }
    }
}

void GameDesktop::Impl::editor_release(bool select)
{
    if (EditorInterface* e = editor.get()) {
        if (select)
            e->on_select_release();
        else
            e->on_context_release();
    }
}

}  // namespace kovra::game::gui
