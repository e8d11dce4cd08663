#pragma once
// The framework's push button: an id, a listener told everything that happens to the button,
// a label, and per state (normal, hovered, pressed, inactive) an image or a rectangle of the
// normal image; without images a bevelled grey button. The hover image can fade in and out.
// DialogButton draws itself from a frame image split into a 3 x 3 grid.

#include "framework/widgets/widget.h"

#include <memory>
#include <string>

namespace Tulo {

class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    // The base body calls ButtonDown(id).
    virtual void ButtonDown(int id, int clicks) { ButtonDown(id); }
    virtual void ButtonDown(int id) {}
    // A button came up over the widget while the window had focus.
    virtual void ButtonClicked(int id) {}
    // Every tick while pressed and hovered.
    virtual void ButtonHeld(int id) {}
    virtual void ButtonHoverBegin(int id) {}
    virtual void ButtonHoverEnd(int id) {}
    virtual void ButtonHoverMove(int id, int x, int y) {}
};

// The listener of a button made without one: hears nothing.
[[nodiscard]] ButtonListener* NoButtonListener();

class ButtonWidget : public Widget {
public:
    // A null listener stands for one that ignores everything.
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Tick() override;
    void Paint(Graphics* g) override;
    void SetInactive(bool inactive) override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnPointerMove(int x, int y) override;
    using Widget::OnPress;
    using Widget::OnRelease;
    void OnPress(int x, int y, int button, int clicks) override;
    void OnRelease(int x, int y, int button, int clicks) override;

    // rect.width 0: the whole image at (dx, dy); otherwise that part of the normal image.
    virtual void DrawStateImage(Graphics* g, Image* image, const Rect& rect, int dx, int dy);
    // Keeps a copy of the font (never pass the button's own).
    virtual void SetFont(Font* font);
    [[nodiscard]] virtual bool IsShownPressed() const { return mIsPressed && mIsHovered && !IsInactive(); }

    [[nodiscard]] Font* GetFont() const { return mFont.get(); }
    // The id the listener hears with every call, and the listener (null: one that hears nothing).
    [[nodiscard]] int Id() const { return mId; }
    [[nodiscard]] ButtonListener* Listener() const { return mListener; }
    void SetListener(ButtonListener* listener) { mListener = listener ? listener : NoButtonListener(); }

    std::u16string mLabel;
    int mLabelJustify = 0;               // 0 centred, 1 right, other left
    Image* mNormalImage = nullptr;       // not owned
    Image* mHoverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mInactiveImage = nullptr;
    Rect mNormalRect;                    // width 0: use the state's image instead
    Rect mHoverRect;
    Rect mDownRect;
    Rect mInactiveRect;
    bool mInverted = false;
    bool mNoPaint = false;
    bool mFrameless = false;
    double mHoverAlpha = 0.0;
    double mFadeOutStep = 0.0;           // per tick after the pointer left; 0: at once
    double mFadeInStep = 0.0;            // per tick while hovered; 0: no fade

protected:
    [[nodiscard]] static bool HasVisual(const Image* image, const Rect& rect) { return image || rect.width != 0; }
    // Makes the owned label font when there is a label and no font yet.
    void EnsureFont(int points, int charSet);
    // The hover visual drawn over the normal one with the strength of mHoverAlpha.
    void DrawFadedHover(Graphics* g);

    std::unique_ptr<Font> mFont;

private:
    int mId;
    ButtonListener* mListener;
};

class DialogButton : public ButtonWidget {
public:
    DialogButton(Image* frame, int id, ButtonListener* listener);

    void Paint(Graphics* g) override;

    Image* mFrameImage;                  // not owned; null: drawn as a plain button
    int mPressOffsetX = 1;
    int mPressOffsetY = 1;
    int mLabelOffsetX = 0;
    int mLabelOffsetY = 0;
};

}  // namespace Tulo
