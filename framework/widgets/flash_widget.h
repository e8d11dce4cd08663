#pragma once
// The movie widget: plays a movie inside the game's own drawing. The movie player it was made
// for (an outside component of the original platform) does not exist on Linux, so this widget
// is the harmless stand-in its callers already expect of a missing player: it is constructed,
// draws its background only, passes no input on and answers every PlayMovie with false, so the
// caller's fall-back (a still picture, or the next screen) runs. Pause and resume still nest.

#include "framework/image/color.h"
#include "framework/image/rect.h"
#include "framework/widgets/widget.h"

#include <string>

namespace Tulo {

class Graphics;
class Image;

// What a movie tells its owner.
class FlashListener {
public:
    virtual ~FlashListener() = default;
};

class FlashWidget : public Widget {
public:
    enum PlayState : int { kNotPlaying = 0, kPlaying = 1, kFinished = 2 };

    // listener: not owned, may be null.
    FlashWidget(int id, FlashListener* listener);
    ~FlashWidget() override;

    // Whether a movie player exists in this program (never, here).
    [[nodiscard]] static bool HasPlayer() { return false; }
    // True when the movie started; false here, as there is no player (logged once per widget).
    bool PlayMovie(const std::string& path);
    // Nestable: two pauses need two resumes. A finished movie is left alone.
    void PausePlayback();
    void ResumePlayback();

    void Tick() override;
    void Paint(Graphics* g) override;
    void SystemSettingsChanged() override;
    void SetBounds(int x, int y, int width, int height) override;
    using Widget::SetBounds;
    // Fills with the background colour when asked, then draws the background image (its source
    // part when that has a size).
    virtual void DrawBackground(Graphics* g);

    [[nodiscard]] PlayState GetPlayState() const { return mPlayState; }
    [[nodiscard]] int GetPauseCount() const { return mPauseCount; }

    // Settings clients change directly.
    bool mPauseWhenUnfocused = true;
    Image* mBackgroundImage = nullptr;  // not owned
    Rect mBackgroundSource;
    Color mBackgroundColor{0, 0, 0, 255};
    bool mFillBackground = false;

private:
    // The application of the widget's manager; true without one.
    [[nodiscard]] bool ApplicationInForeground() const;

    PlayState mPlayState = kNotPlaying;
    // Kept as given: with no movie player here there is nothing to tell the listener.
    [[maybe_unused]] int mId;
    [[maybe_unused]] FlashListener* mListener;
    int mPauseCount = 0;
    bool mPausedForFocus = false;
    bool mDirty = true;
    bool mMissingPlayerLogged = false;
};

}  // namespace Tulo
