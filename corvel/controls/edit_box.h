#pragma once
// The skinned single-line text entry: the framework's edit widget with its place, font,
// background image and colours from the skin. The owner hears of text changes once per tick
// and of the Return key through callbacks; a box with other input rules derives and replaces
// the three filters. All edit boxes share one listener that finds the box by its widget id.

#include "framework/widgets/edit_widget.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {

class EditBox : public Tulo::EditWidget {
public:
    struct Impl;

    // Nothing from the skin: the edit widget's defaults, bounds 0 until the owner sets them.
    explicit EditBox(Tulo::WidgetContainer* parent);
    // Skin keys at the path: position and dimensions, the font resource "/font" (copied), the
    // image resource of the path itself (the background), the colours "/background" and
    // "/border" (both only without the image), "/text", "/hilite", "/hilite_text".
    EditBox(Tulo::WidgetContainer* parent, const std::string& skin_path);
    ~EditBox() override;

    // The edit widget's tick, then one change report when the text differs from the last tick.
    void Tick() override;
    void Paint(Tulo::Graphics* g) override;

    // Whether the edit widget may handle the key / insert the character / keep the edited text.
    [[nodiscard]] virtual bool filter_key(int key_code) { return true; }
    [[nodiscard]] virtual bool filter_char(char16_t ch) { return true; }
    [[nodiscard]] virtual bool filter_text(const std::u16string& text) { return true; }

    [[nodiscard]] const std::u16string& text() const { return Text(); }
    // The whole text selected, its start shown.
    void set_text(const std::u16string& text);
    void set_focus();
    // -1: no limit.
    void set_max_chars(int count) { SetMaxLength(count); }
    // Above 0: the text's width in pixels is limited.
    void set_max_pixels(int width) { SetMaxPixelWidth(width); }
    void set_change_callback(std::function<void()> callback);
    void set_return_callback(std::function<void(const std::u16string&)> callback);
    void set_background_image(Tulo::Image* image);
    [[nodiscard]] Tulo::Image* background_image() const;
    // A copy of the font (null: none, the widget's default at the next paint).
    void set_font(Tulo::Font* font);
    // 0 background, 1 outline, 2 text, 3 selection, 4 selected text.
    void set_color(int index, const Tulo::Color& color);
    [[nodiscard]] Impl& impl() { return *m; }

private:
    void style_from_skin();

    std::unique_ptr<Impl> m;
};

}  // namespace kovra::corvel
