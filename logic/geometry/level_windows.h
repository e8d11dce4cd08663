#pragma once
// The game's level window list: building it from the level's window rectangles, the window
// under a point, checked lookups for indexes from level data, and its stream form.

#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "logic/geometry/level_window.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kovra::game::logic {

using LevelWindows = std::vector<LevelWindow>;

// One window per rectangle (left, top as the position; width, height as the dimensions).
[[nodiscard]] LevelWindows make_windows(std::span<const math::Rect2<int>> rectangles);

// The index of the first window that contains the level point; -1 when none does.
[[nodiscard]] std::int32_t window_index_at(const LevelWindows& windows, math::Point2f point);
// The window that a position read from a level names; an index outside the list throws
// kovra::Exception naming the level file.
[[nodiscard]] const LevelWindow& level_window(const LevelWindows& windows, std::int64_t index,
                                              const std::string& level_file);

// u8 0, u32 count, then each window record; writing stops once the stream has failed.
void save_windows(io::OStream& out, const LevelWindows& windows);
// Clears the list and reads it back; a count the bytes left cannot hold fails the stream, and
// a stream that fails keeps the windows read so far.
void load_windows(io::IStream& in, LevelWindows& windows);

}  // namespace kovra::game::logic
