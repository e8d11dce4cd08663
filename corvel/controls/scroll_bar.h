#pragma once
// The skinned vertical scroll bar of the list box: the framework's scroll bar drawn with skin
// images (track, three thumb images, image arrows), attached to one list widget whose right
// edge it sits on and whose rows it scrolls. Every image at the skin path is required.
// Its arrows (ScrollBarButton) step the list by one row per press and do not repeat.

#include "framework/widgets/scrollbar_widget.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>

namespace kovra::corvel {

class ScrollBar : public Tulo::ScrollbarWidget {
public:
    // Passes the bar's position changes on to the attached list.
    class SBListener : public Tulo::ScrollListener {
    public:
        void OnScrollPosChanged(int id, double pos) override;
        Tulo::ListWidget* list = nullptr;
    };

    // Skin keys at the path: its dimensions, "/thumb"@dimensions (the thumb's length),
    // "/buttons/up" and "/buttons/down" (the arrows), "/thumb_normal", "/thumb_active",
    // "/thumb_selected", "/background". A missing image stops with the skin's error.
    explicit ScrollBar(const std::string& skin_path);
    ~ScrollBar() override;

    void Tick() override;
    void Paint(Tulo::Graphics* g) override;
    void OnPointerLeave() override;
    void OnPointerMove(int x, int y) override;
    using Tulo::ScrollbarWidget::OnRelease;
    // The manager passes the point in the parent's coordinates.
    void OnRelease(int x, int y) override;
    void PaintThumb(Tulo::Graphics* g, int x, int y, int width, int height) override;
    [[nodiscard]] int ThumbLength() const override;

    // Leaves the list attached before, places itself along the list's right edge, takes the
    // list's row count and page, and becomes the list's scroll bar and child.
    virtual void attach_list(Tulo::ListWidget* list);
    // -1: the framework's computed length.
    void set_thumb_length(int length) { m_thumb_length = length; }
    [[nodiscard]] Tulo::ListWidget* list() const { return m_list; }
    [[nodiscard]] Tulo::Image* thumb_image() const { return m_thumb_current; }

private:
    void show_thumb(Tulo::Image* image);
    void show_thumb_for(int x, int y);

    Tulo::ListWidget* m_list = nullptr;
    Tulo::Image* m_thumb_normal = nullptr;
    Tulo::Image* m_thumb_active = nullptr;
    Tulo::Image* m_thumb_selected = nullptr;
    Tulo::Image* m_thumb_current = nullptr;
    int m_thumb_length = -1;
    Tulo::Image* m_background = nullptr;
    std::unique_ptr<SBListener> m_listener;
};

// An arrow of the skinned scroll bar: direction 1 (or 3) steps up, 2 (or 4) down.
class ScrollBarButton : public Tulo::ScrollbuttonWidget {
public:
    // Reads "/normal", "/active" and "/selected" at the path and puts itself into the bar.
    ScrollBarButton(ScrollBar* bar, int direction, const std::string& skin_path);
    ~ScrollBarButton() override;

    void Paint(Tulo::Graphics* g) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    using Tulo::ScrollbuttonWidget::OnPress;
    using Tulo::ScrollbuttonWidget::OnRelease;
    void OnPress(int x, int y, int clickCode) override;
    void OnRelease(int x, int y) override;

    [[nodiscard]] Tulo::Image* current_image() const { return m_current; }

private:
    // One step per press; no repeat while held.
    class BL : public Tulo::ButtonListener {
    public:
        explicit BL(ScrollBarButton* button) : m_button(button) {}
        using Tulo::ButtonListener::ButtonDown;
        void ButtonDown(int id) override;

    private:
        ScrollBarButton* m_button;
    };

    void show(Tulo::Image* image);

    ScrollBar* m_bar;
    Tulo::Image* m_normal = nullptr;
    Tulo::Image* m_active = nullptr;
    Tulo::Image* m_selected = nullptr;
    Tulo::Image* m_current = nullptr;
    int m_direction;
    BL m_listener{this};
};

}  // namespace kovra::corvel
