// The play desktop's side of the level editor: building it and its dialog module, F4 into and out
// of editor mode, the editor's keys and the presses it takes.

#include "gui/level_editor/desktop_level_editor.h"

#include "core/session/session.h"
#include "corvel/events/events.h"
#include "corvel/skins/skin.h"
#include "corvel/utils/app_host.h"
#include "framework/widgets/widget_manager.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/desktop_host.h"
#include "gui/desktop/game_desktop.h"
#include "gui/desktop/second_cursor.h"
#include "gui/level_editor/editor_interface.h"
#include "gui/level_editor/editor_module.h"
#include "gui/level_editor/level_editor_keys.h"
#include "logic/game/game.h"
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

// The editor goes after its module, so the module never calls into a gone editor.
class DesktopLevelEditor final : public DesktopEditor {
public:
    explicit DesktopLevelEditor(GameDesktop& desktop);

    bool key(std::uint32_t key, unsigned held, unsigned switches) override;
    void press(bool select, bool free_and_playing) override;
    void release(bool select) override;
    void draw(Tulo::Graphics& g) override;
    [[nodiscard]] std::int32_t plane() const override { return static_cast<std::int32_t>(m_editor->plane_index()); }
    void toggle_mode() override;
    [[nodiscard]] EditorInterface* editor() const override { return m_editor.get(); }
    [[nodiscard]] EditorModule* module() const override { return m_module.get(); }

private:
    // Editor mode's right press: every dynamic object at the point goes to its next state.
    void step_dyn_objs_at(math::Point2f point);

    GameDesktop& m_desktop;
    logic::Game& m_game;
    std::unique_ptr<EditorInterface> m_editor;
    std::unique_ptr<EditorModule> m_module;
};

DesktopLevelEditor::DesktopLevelEditor(GameDesktop& desktop)
    : m_desktop(desktop), m_game(*desktop.game()), m_editor(std::make_unique<EditorInterface>(&desktop))
{
    m_editor->hide();
    // The brush cursor of mask painting takes the screen's cursor and gives it back.
    DesktopHost& host = desktop.host();
    m_editor->set_cursor_access([&host] { return host.screen_cursor_kind(); },
                                [&desktop](int kind) { desktop.override_cursor_kind(kind); });
    EditorCallbacks* record = m_editor->init_callbacks();
    record->dialog_host = [&host] { return editor_dialog_host(host.app_host()); };
    m_module = std::make_unique<EditorModule>();
    m_module->set_callbacks(record);
}

void DesktopLevelEditor::draw(Tulo::Graphics& g) { m_editor->on_draw(g); }

void DesktopLevelEditor::toggle_mode()
{
    EditorInterface* editor = m_editor.get();
    if (!desktop_config::cheating.value())
        return;
    core::ObjsDataReader* reader = m_desktop.host().session().objs_data_reader();
    if (m_game.editor_mode() != 1) {
        editor->set_visible(true);
        m_module->show_dialog();
        // The masks span their whole pictures while they are painted.
        if (reader)
            reader->update_masks_for_editing();
        m_game.set_editor_mode(1);
        editor->on_editor_mode_entered();
        return;
    }
    editor->hide();
    m_module->hide_dialog();
    // Play draws each mask cut to what was painted.
    if (reader)
        reader->update_masks_for_play();
    logic::LevelMarking& marking = m_game.marking();
    marking.set_places(editor->places_doc().places());
    if (!marking.can_auto_mark(m_game)) {
        const std::string text =
            platform::utf8_to_ansi("Алгоритм авторазметки не всегда сможет заполнить уровень в соответствии с заданием");
        (void)platform::message_box(text.c_str(), "Error", platform::mb_ok);
    }
    m_game.set_editor_mode(0);
    editor->clear_selection();
}

bool DesktopLevelEditor::key(std::uint32_t key, unsigned held, unsigned switches)
{
    // Editing: editor mode is on. A key typed into a field of the dialog never comes here (the
    // desktop leaves it to the field).
    switches = (switches & ~Tulo::kEditing) | (m_game.editor_mode() == 1 ? Tulo::kEditing : 0);
    const Tulo::KeyBinding<LevelEditorKeyAction>* bound = Tulo::FindKeyBinding(level_editor_keys(), key, held, switches);
    if (!bound)
        return false;
    EditorInterface* e = m_editor.get();
    switch (bound->action) {
    case LevelEditorKeyAction::delete_place:
        e->delete_selected_place();
        break;
    case LevelEditorKeyAction::copy_params:
        e->copy_drawing_params();
        break;
    case LevelEditorKeyAction::clear_everpresent:
        if (ask_yes_no("Обнулить всем точкам obj_everpresent ?"))
            e->set_obj_everpresent_for_all(false);
        break;
    case LevelEditorKeyAction::paste_params:
        e->paste_drawing_params();
        break;
    case LevelEditorKeyAction::redo:
        e->redo();
        break;
    case LevelEditorKeyAction::undo:
        e->undo();
        break;
    case LevelEditorKeyAction::toggle_mode:
        toggle_mode();
        break;
    case LevelEditorKeyAction::dock_left:
        e->dock_left();
        m_module->show_dialog();
        break;
    case LevelEditorKeyAction::hide:
        e->hide();
        break;
    case LevelEditorKeyAction::dock_right:
        e->dock_right();
        break;
    case LevelEditorKeyAction::next_plane:
        e->next_plane();
        break;
    case LevelEditorKeyAction::previous_plane:
        e->previous_plane();
        break;
    }
    return true;
}

void DesktopLevelEditor::press(bool select, bool free_and_playing)
{
    EditorInterface* e = m_editor.get();
    if (!free_and_playing)
        return;
    // A press on the editor's own panel is the panel's: nothing of the level and no grab.
    if (m_game.editor_mode() == 1 && e->take_press(m_desktop.mouse_position()))
        return;
    if (m_game.editor_mode() == 1) {
        if (select) {
            e->on_level_press();
        } else {
            step_dyn_objs_at(m_desktop.mouse_position_f());
            // The other picture of the differences mode changes with the one under the mouse.
            if (m_desktop.second_cursor().in_difference_window())
                step_dyn_objs_at(m_desktop.second_cursor().mirrored_mouse_point());
        }
    }
    if (select)
        e->on_select_press();
    else
        e->on_context_press();
}

void DesktopLevelEditor::step_dyn_objs_at(math::Point2f point)
{
    const logic::HitMap::Found found = m_game.hash_rangers_map().objs_at_point(m_game.windows(), m_game.planes(),
                                                                               m_game.objs_data_manager().get(), point);
    for (const std::weak_ptr<logic::MaterialObj>& weak : found) {
        if (const auto obj = std::dynamic_pointer_cast<logic::DynamicObj>(weak.lock())) {
            obj->next_state();
            m_editor->reselect_place();
        }
    }
}

void DesktopLevelEditor::release(bool select)
{
    if (select)
        m_editor->on_select_release();
    else
        m_editor->on_context_release();
}

}  // namespace

std::unique_ptr<DesktopEditor> make_desktop_level_editor(GameDesktop& desktop)
{
    return std::make_unique<DesktopLevelEditor>(desktop);
}

}  // namespace kovra::game::gui
