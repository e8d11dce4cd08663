#pragma once
// Compares a drawn picture with a reference PNG beside a test and saves it into the working folder
// for a look. The headless program draws the same picture every run, so every pixel must match
// within a few levels per channel: a blanked line of text, a label or one digit fails. Where a
// test must allow more it names the cause and masks only that region. With
// KOVRA_UPDATE_REFERENCE_IMAGES set it rewrites the reference instead: on purpose only.

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/testing/png_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kovra::testing {

// The most a channel of a pixel may differ from the reference.
constexpr int kReferenceTolerance = 2;

// A region of a picture left out of the comparison, with the reason it cannot match.
struct MaskedRegion {
    const char* cause;
    int x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool contains(int px, int py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

inline void expect_reference(const std::string& reference_folder, const char* name,
                             const std::shared_ptr<Tulo::MemoryImage>& picture,
                             const std::vector<MaskedRegion>& masked = {})
{
    SCOPED_TRACE(name);
    const int w = picture->GetWidth(), h = picture->GetHeight();
    const std::uint32_t* bits = picture->GetBits();
    ASSERT_TRUE(Tulo::SavePng(name, picture->GetBits(), w, h));  // for a look
    const std::string reference = reference_folder + "/" + name;
    if (std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES")) {
        ASSERT_TRUE(Tulo::SavePng(reference, picture->GetBits(), w, h));
        return;
    }
    const auto expected = Tulo::testing::ReadPng(reference);
    ASSERT_EQ(expected.width, w) << reference;
    ASSERT_EQ(expected.height, h);
    int over = 0, largest = 0;
    int left = w, top = h, right = -1, bottom = -1;  // the box around the pixels that differ
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (std::any_of(masked.begin(), masked.end(), [x, y](const MaskedRegion& m) { return m.contains(x, y); }))
                continue;
            const std::uint32_t a = bits[y * w + x], b = expected.pixels[y * w + x];
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                 static_cast<int>((b >> shift) & 0xFF)));
            largest = std::max(largest, worst);
            if (worst > kReferenceTolerance) {
                ++over;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
        }
    std::ostringstream where;
    if (over)
        where << " within " << left << ';' << top << " to " << right << ';' << bottom;
    EXPECT_EQ(over, 0) << "pixels differ by up to " << largest << where.str();
}

}  // namespace kovra::testing
