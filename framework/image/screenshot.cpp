/*
 * Picks the next free screenshot name by scanning the folder, and maps thumbnail pixels to source
 * pixels.
 */
#include "framework/image/screenshot.h"

#include "platform/file_system.h"

#include <charconv>
#include <vector>

namespace Tulo {

std::string NextScreenshotFile(const std::string& folder)
{
    // Gaps are not refilled: image1 and image7 lead to image8.
    int highest = 0;
    std::vector<platform::DirectoryListingEntry> entries;
    if (platform::list_directory(folder, "*.png", entries)) {
        for (const auto& entry : entries) {
            // Only "image<number>.png" counts.
            const std::string& name = entry.name;
            if (name.size() <= 9 || name.compare(0, 5, "image") != 0)
                continue;
            int number = 0;
            // Parsing stops at the first non-digit, so "image3b.png" fails the suffix test.
            const auto parsed = std::from_chars(name.data() + 5, name.data() + name.size(), number);
            if (parsed.ec == std::errc() && std::string_view(parsed.ptr) == ".png" && number > highest)
                highest = number;
        }
    }
    return folder + "image" + std::to_string(highest + 1) + ".png";
}

int ThumbnailSource(int sourceLength, int thumbIndex, int thumbLength)
{
    // Takes the middle of each step: 100 pixels shown in 10 give index 0 source pixel 5.
    return static_cast<int>(sourceLength * (thumbIndex + 0.5)) / thumbLength;
}

}  // namespace Tulo
