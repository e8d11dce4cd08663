#pragma once
// Compares a drawn picture with a reference PNG beside a test (within 2 per channel, 0.5 % of
// the pixels may differ more) and saves it into the working folder for a look. With
// KOVRA_UPDATE_REFERENCE_IMAGES set it rewrites the reference instead: on purpose only.

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "framework/testing/png_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kovra::testing {

inline void expect_reference(const std::string& reference_folder, const char* name,
                             const std::shared_ptr<Tulo::MemoryImage>& picture)
{
    SCOPED_TRACE(name);
    const int w = picture->GetWidth(), h = picture->GetHeight();
    const std::uint32_t* bits = picture->GetBits();
    const std::vector<std::uint32_t> pixels(bits, bits + w * h);
    ASSERT_TRUE(Tulo::SavePng(name, picture->GetBits(), w, h));  // for a look
    const std::string reference = reference_folder + "/" + name;
    if (std::getenv("KOVRA_UPDATE_REFERENCE_IMAGES")) {
        ASSERT_TRUE(Tulo::SavePng(reference, picture->GetBits(), w, h));
        return;
    }
    const auto expected = Tulo::testing::ReadPng(reference);
    ASSERT_EQ(expected.width, w) << reference;
    ASSERT_EQ(expected.height, h);
    const auto difference = Tulo::testing::ComparePictures(pixels, expected.pixels, 2);
    EXPECT_LE(difference.pixels_over, w * h / 200) << "largest difference " << difference.largest;
}

}  // namespace kovra::testing
