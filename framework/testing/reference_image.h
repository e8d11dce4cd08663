#pragma once
// Compares a drawn picture with a reference PNG kept in the repository, within a small tolerance
// (anti-aliased text differs a little between FreeType builds). With KOVRA_UPDATE_REFERENCE_IMAGES
// set in the environment the reference is written instead: regenerate on purpose only.

#include "framework/image_files/image_lib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Tulo::testing {

inline int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// At most one pixel in 200 may differ by more than 8 steps in a channel. Call it when no
// application (and so no pack layer) is alive, so the reference is read from the disk as it is.
inline void ExpectMatchesReference(const ImageLib::Image& drawn, const std::string& reference)
{
    if (std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES")) {
        ASSERT_TRUE(ImageLib::SavePng(reference, drawn));
        GTEST_SKIP() << "wrote " << reference;
    }
    std::string error;
    const auto expected = ImageLib::ReadPng(reference, &error);
    ASSERT_TRUE(expected) << reference << ": " << error;
    ASSERT_EQ(expected->width, drawn.width);
    ASSERT_EQ(expected->height, drawn.height);
    std::size_t off = 0;
    int worst = 0;
    for (std::size_t i = 0; i < drawn.PixelCount(); ++i) {
        const int d = ChannelDifference(drawn.bits[i], expected->bits[i]);
        worst = std::max(worst, d);
        off += d > 8 ? 1 : 0;
    }
    EXPECT_LE(off * 200, drawn.PixelCount()) << off << " pixels differ, the worst by " << worst;
}

}  // namespace Tulo::testing
