#pragma once
// A framed box shown over the other controls: the hint under a resting cursor (the screen system
// shows it), the tutorial's lessons, the play screen's hints. The frame is cut from one skin
// image into nine pieces (corners drawn as they are, edges and centre stretched) and holds one
// content control inside its padding; it can be mirrored so that its pointing corner faces any
// side. TextTooltip is the tooltip whose content is a wrapped static text.

#include "corvel/controls/control.h"

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "framework/framework_fwd.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kovra::corvel {

class AppHost;
class StaticText;

// The frame of a tooltip: border (corner and edge piece sizes) and padding per side, the source
// image and the nine pieces cut from it.
struct TooltipFrame {
    enum Piece { left_edge, top_edge, right_edge, bottom_edge, top_left, top_right, bottom_left, bottom_right, centre };

    int border_left = 0, border_top = 0, border_right = 0, border_bottom = 0;
    int padding_left = 0, padding_top = 0, padding_right = 0, padding_bottom = 0;
    Tulo::Image* source = nullptr;  // not owned
    std::array<std::unique_ptr<Tulo::MemoryImage>, 9> pieces;
    std::shared_ptr<Control> content;
    std::string skin_path;
    bool mirrored_horizontally = false;
    bool mirrored_vertically = false;

    TooltipFrame();
    ~TooltipFrame();
};

class Tooltip : public Control {
public:
    // Border and padding from the common skin at the path ("border" and "padding": left, top,
    // right, bottom; a padding not given equals its border), the frame image is the resource
    // whose id is the path.
    // The application (none: null) gives the width a text wraps at by default.
    explicit Tooltip(const std::string& skin_path, const AppHost* app = nullptr);
    Tooltip(const std::string& skin_path, std::shared_ptr<Control> content);
    // Hidden first.
    ~Tooltip() override;

    // The content becomes this tooltip's child and the tooltip fits around it.
    void set_content(std::shared_ptr<Control> content);
    [[nodiscard]] Control* content() const { return m_frame->content.get(); }
    // Null: no frame is drawn; the layout does not change.
    void set_frame_image(Tulo::Image* image);
    // Content at the padding, the tooltip sized around it.
    virtual void update_layout();
    [[nodiscard]] math::Dimensions2i preferred_dimensions() const;

    [[nodiscard]] int padding_left() const { return m_frame->padding_left; }
    [[nodiscard]] int padding_top() const { return m_frame->padding_top; }
    [[nodiscard]] int padding_right() const { return m_frame->padding_right; }
    [[nodiscard]] int padding_bottom() const { return m_frame->padding_bottom; }
    [[nodiscard]] int border_left() const { return m_frame->border_left; }
    [[nodiscard]] int border_top() const { return m_frame->border_top; }
    [[nodiscard]] int border_right() const { return m_frame->border_right; }
    [[nodiscard]] int border_bottom() const { return m_frame->border_bottom; }
    [[nodiscard]] bool is_mirrored_horizontally() const { return m_frame->mirrored_horizontally; }
    [[nodiscard]] bool is_mirrored_vertically() const { return m_frame->mirrored_vertically; }
    // Each swaps the two sides' sizes and recuts the pieces from the source, flipped as the flags
    // now say; twice gives the first frame back.
    void mirror_horizontally();
    void mirror_vertically();
    // Subtracted from the place the screen system computes for the tooltip.
    [[nodiscard]] const math::Point2i& offset() const { return m_offset; }
    void set_offset(math::Point2i offset) { m_offset = offset; }
    // The screen box of what the tooltip names (a picture it must not hide): the screen system
    // puts the tooltip above it, or below when there is no room above, and keeps it shown while
    // the pointer rests on either. None: the tooltip stands at the pointer.
    [[nodiscard]] const std::optional<math::Rect2i>& clear_of() const { return m_clear_of; }
    void set_clear_of(math::Rect2i box) { m_clear_of = box; }
    // Whether it is the popup of a widget manager.
    [[nodiscard]] bool is_shown() const;
    // Dismisses the popup of the widget manager it is attached to, whatever that popup is.
    void hide();
    // Puts the pointing corner at the anchor: unmirrored, the box lies above the anchor and to
    // its left, its right edge gap pixels past it.
    static void place_at(const std::shared_ptr<Tooltip>& tooltip, math::Point2i anchor, int gap);

    [[nodiscard]] const TooltipFrame& frame() const { return *m_frame; }
    [[nodiscard]] Tulo::MemoryImage* piece(TooltipFrame::Piece which) const { return m_frame->pieces[which].get(); }

    void draw(Tulo::Graphics* g) override;

protected:
    // The application's width; the layout screen's without an application.
    [[nodiscard]] int application_width() const;
    void read_frame(const std::string& skin_path);
    // Cuts the nine pieces from the image by the border sizes; a piece the borders leave no room
    // for is left out.
    void slice_frame(Tulo::Image* image);

private:
    // Cuts the pieces anew from a copy of the source flipped as the two flags say.
    void recut_mirrored();

    std::unique_ptr<TooltipFrame> m_frame;
    math::Point2i m_offset;
    std::optional<math::Rect2i> m_clear_of;
    const AppHost* m_app = nullptr;
};

class TextTooltip : public Tooltip {
public:
    // An empty text shows the main skin's text at the path + "/text"; a text that is a key of
    // the text tree shows that text; any other text shows itself. Font ("/font") and colour
    // ("/text") from the skin; without the font a system font stands in.
    TextTooltip(const std::string& skin_path, const std::u16string& text, const AppHost* app = nullptr);
    ~TextTooltip() override;

    void set_text(const std::u16string& text);
    // Added to the frame's padding.
    void set_margins(int left, int top, int right, int bottom);
    // 0: a third of the application's width.
    void set_wrap_width(int width);
    [[nodiscard]] Tulo::Font* font() const;
    [[nodiscard]] StaticText& text() const;
    void set_on_click(std::function<void()> callback);

    [[nodiscard]] EventAccepted accepts(const events::Event& event) override;
    // A left press inside the tooltip that nothing captured runs the click callback, when one
    // is set, and is captured.
    [[nodiscard]] EventHandled handle(const events::Event& event) override;
    void update_layout() override;

private:
    struct Impl_;
    std::unique_ptr<Impl_> m;
};

[[nodiscard]] std::shared_ptr<TextTooltip> make_text_tooltip(const std::string& skin_path, const std::u16string& text,
                                                             const AppHost* app = nullptr);

// A tooltip's text font: the main skin's font at skin_path + "/font"; when it is missing (logged),
// the system's "SansSerif" at 14 points, made into fallback, which the tooltip keeps.
[[nodiscard]] Tulo::Font* tooltip_font(const std::string& skin_path, std::unique_ptr<Tulo::Font>& fallback);

}  // namespace kovra::corvel
