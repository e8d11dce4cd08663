#pragma once
// Where developer screenshots go: "<data folder>_screenshots/imageN.png", N one past the
// highest number found there. The capture itself belongs to the display.

#include <string>

namespace Tulo {

// The next screenshot file in the folder (which ends with "/"); the folder need not exist.
[[nodiscard]] std::string NextScreenshotFile(const std::string& folder);

// The source pixel a thumbnail pixel takes: column for x of a `size`-wide thumbnail.
[[nodiscard]] int ThumbnailSource(int sourceLength, int thumbIndex, int thumbLength);

}  // namespace Tulo
