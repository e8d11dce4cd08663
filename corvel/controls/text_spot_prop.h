#pragma once
// A multi-line text spot whose look can be edited while the game runs: it shows the main
// skin's text at a text path, takes its font and colour from the language property manager
// ("font": a font resource id or a font file; "color") and its rectangle and block alignment
// from a spot holder ("position", "dimensions", "rect_alignment_hor", "rect_alignment_ver"),
// so stored and edited values reach it at once. Screens keep it as a member and draw its spot.

#include "corvel/controls/control_property_holder.h"
#include "corvel/controls/text_spot.h"
#include "framework/framework_fwd.h"

#include <list>
#include <memory>
#include <string>

namespace kovra::corvel {

class Control;

class TextSpotProp {
public:
    // Resolves the "font" property's text to a font the loader or the resources keep alive.
    class FontLoader {
    public:
        virtual ~FontLoader() = default;
        [[nodiscard]] virtual Tulo::Font* load(const std::string& name) = 0;
    };

    // Caret-free snapshots of the skin text for the in-place editor's undo and redo.
    class UndoRedo {
    public:
        // The text before an edit: it becomes the next undo; what could be redone is dropped.
        void record(const std::u16string& text);
        // The newest snapshot of one list; current (the text now) goes onto the other list.
        [[nodiscard]] std::u16string undo(const std::u16string& current);
        [[nodiscard]] std::u16string redo(const std::u16string& current);
        [[nodiscard]] bool can_undo() const { return !m_undo.empty(); }
        [[nodiscard]] bool can_redo() const { return !m_redo.empty(); }
        void clear();

    private:
        std::list<std::u16string> m_undo;  // newest first
        std::list<std::u16string> m_redo;  // newest first
    };

    // owner: the control in whose coordinates the spot lies; id: the holders' set id (a skin
    // path); text_path: the skin text shown (empty: the owner sets the text itself).
    TextSpotProp(Control* owner, const std::string& id, const std::string& text_path,
                 const std::string& spot_manager_id);
    // The same with the given font loader (an empty one: the resource id or file loader).
    TextSpotProp(Control* owner, const std::string& id, std::shared_ptr<FontLoader> font_loader,
                 const std::string& text_path, const std::string& spot_manager_id);
    // Leaves the skin text without the editing caret.
    ~TextSpotProp();
    TextSpotProp(const TextSpotProp&) = delete;
    TextSpotProp& operator=(const TextSpotProp&) = delete;

    // Shows another skin text; editing in progress ends (the caret leaves the old text) and the
    // undo history of the old text is dropped.
    void set_text_path(const std::string& path);
    // Stores the path and shows its text without creating anything; editing ends as above.
    void assign_text_path(const std::string& path);
    // The skin text again (an empty text is created in the skin when the path has none).
    void reload_text();
    void set_text_changed_callback(std::function<void()> callback);

    [[nodiscard]] TextSpot* text_spot() const { return m_spot.get(); }
    [[nodiscard]] const std::string& text_path() const { return m_text_path; }
    [[nodiscard]] PropertySpotHolder& spot_holder() { return *m_spot_holder; }
    [[nodiscard]] CorvelPropertyHolder& lang_holder() { return *m_lang_holder; }
    // The in-place editor's caret: its index in the skin text, -1 while not editing.
    [[nodiscard]] int cursor() const { return m_cursor; }
    void set_cursor(int cursor) { m_cursor = cursor; }
    [[nodiscard]] bool caret_shown() const { return m_caret_shown; }
    void set_caret_shown(bool shown) { m_caret_shown = shown; }
    [[nodiscard]] UndoRedo* undo_redo() const { return m_undo.get(); }

private:
    void init();
    void set_font(const std::string& name);
    void set_rect_alignment_hor(const std::string& alignment);
    void set_rect_alignment_ver(const std::string& alignment);
    // Takes the caret character out of the skin text.
    void remove_caret();
    // Caret out, cursor -1, history dropped: the editing of the old text is over.
    void end_editing();

    std::shared_ptr<TextSpot> m_spot;
    std::shared_ptr<FontLoader> m_font_loader;
    std::unique_ptr<PropertySpotHolder> m_spot_holder;
    std::unique_ptr<CorvelPropertyHolder> m_lang_holder;
    std::string m_text_path;
    int m_cursor = -1;
    bool m_caret_shown = false;
    std::shared_ptr<UndoRedo> m_undo = std::make_shared<UndoRedo>();
    // What the layout editor tells this spot while it is shown in the property window.
    std::shared_ptr<CorvelVisualHoldersEventListener> m_editing_listener;
};

}  // namespace kovra::corvel
