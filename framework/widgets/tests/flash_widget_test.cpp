/*
 * Checks a FlashWidget that has no player: playing fails, painting gives at most a plain
 * background, and pauses are counted without changing the play state.
 */
#include "framework/widgets/flash_widget.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <gtest/gtest.h>

namespace {

TEST(FlashWidget, WithoutAPlayerItReportsFailureAndDrawsItsBackgroundOnly)
{
    Tulo::FlashWidget movie(3, nullptr);
    EXPECT_FALSE(Tulo::FlashWidget::HasPlayer());
    EXPECT_FALSE(movie.PlayMovie("logo.swf"));  // the caller's fall-back runs
    EXPECT_EQ(movie.GetPlayState(), Tulo::FlashWidget::kNotPlaying);

    movie.SetBounds(0, 0, 4, 4);
    Tulo::MemoryImage picture;
    picture.SetSize(4, 4);
    picture.ClearToTransparent();
    Tulo::Graphics g(&picture);
    movie.Paint(&g);
    // Pixel 5 is (1, 1) in a picture 4 wide; it was cleared to transparent, so zero alpha means
    // untouched.
    EXPECT_EQ(picture.GetBits()[5] >> 24, 0u);  // nothing asked, nothing drawn
    movie.mFillBackground = true;
    movie.mBackgroundColor = Tulo::Color(10, 20, 30);
    movie.Paint(&g);
    // 10, 20 and 30 are 0A, 14 and 1E in hex, below a full alpha.
    EXPECT_EQ(picture.GetBits()[5], 0xFF0A141Eu);
}

TEST(FlashWidget, PausesNestAndAResumeWithoutAPauseChangesNothing)
{
    Tulo::FlashWidget movie(0, nullptr);
    movie.PausePlayback();
    movie.PausePlayback();
    EXPECT_EQ(movie.GetPauseCount(), 2);
    movie.ResumePlayback();
    EXPECT_EQ(movie.GetPauseCount(), 1);
    movie.ResumePlayback();
    // One resume too many: the count stays at 0.
    movie.ResumePlayback();
    EXPECT_EQ(movie.GetPauseCount(), 0);
    EXPECT_EQ(movie.GetPlayState(), Tulo::FlashWidget::kNotPlaying);
}

}  // namespace
