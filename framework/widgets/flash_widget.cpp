/*
 * Paints a plain background where a movie would appear and keeps the pause count its callers work
 * with. Tick adds one pause when the application leaves the foreground and takes it back on
 * return, apart from the owner's own pauses. Size and settings changes set mDirty, which Tick
 * later turns into a single repaint request.
 */
#include "framework/widgets/flash_widget.h"

#include "framework/widgets/widget_host.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/widgets/widget_manager.h"

#include "base/log/log.h"

namespace Tulo {

FlashWidget::FlashWidget(int id, FlashListener* listener) : mId(id), mListener(listener) {}

FlashWidget::~FlashWidget() = default;

bool FlashWidget::ApplicationInForeground() const
{
    const WidgetHost* host = Host();
    return !host || host->InForeground();
}

bool FlashWidget::PlayMovie(const std::string& path)
{
    if (!mMissingPlayerLogged) {
        mMissingPlayerLogged = true;
        kovra::warning_log << "movie \"" << path << "\" not played: this program has no movie player" << std::endl;
    }
    return false;
}

void FlashWidget::PausePlayback()
{
    ++mPauseCount;
    // The count grows in every state, but kFinished is kept, so a later resume still finds its
    // matching pause.
    if (mPlayState != kFinished)
        mPlayState = kNotPlaying;
}

void FlashWidget::ResumePlayback()
{
    // A resume without a pause changes nothing. No movie ever started here, so the state stays.
    if (mPauseCount > 0)
        --mPauseCount;
}

void FlashWidget::Tick()
{
    Widget::Tick();
    if (mPauseWhenUnfocused) {
        if (!ApplicationInForeground()) {
            // The flag allows one pause per absence, however many ticks pass. An owner's count of
            // 1 becomes 2 here and returns to 1 on resume.
            if (!mPausedForFocus) {
                PausePlayback();
                mPausedForFocus = true;
            }
            // mDirty survives this return, so a pending repaint waits for the first tick back in
            // the foreground.
            return;
        }
        if (mPausedForFocus) {
            mPausedForFocus = false;
            ResumePlayback();
        }
    }
    if (mDirty) {
        mDirty = false;
        Invalidate();
    }
}

void FlashWidget::Paint(Graphics* g)
{
    if (g)
        DrawBackground(g);
}

void FlashWidget::SystemSettingsChanged()
{
    mDirty = true;
    Invalidate();
}

void FlashWidget::SetBounds(int x, int y, int width, int height)
{
    Widget::SetBounds(x, y, width, height);
    mDirty = true;
}

void FlashWidget::DrawBackground(Graphics* g)
{
    if (mFillBackground) {
        g->SetColor(mBackgroundColor);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    if (mBackgroundImage) {
        if (mBackgroundSource.width != 0 && mBackgroundSource.height != 0)
            g->DrawImage(mBackgroundImage, 0, 0, mBackgroundSource);
        else
            g->DrawImage(mBackgroundImage, 0, 0);
    }
}

}  // namespace Tulo
