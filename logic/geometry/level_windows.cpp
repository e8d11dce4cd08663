/*
 * Builds the window list from integer rectangles, finds windows by point or by index, and streams
 * the list. A window is identified by its place in the list, so reordering the list would change
 * what stored indexes refer to.
 */
#include "logic/geometry/level_windows.h"

#include "base/exception.h"
#include "base/io/stream_values.h"

#include <string>

namespace kovra::game::logic {

namespace {
// 1 version byte plus two 8-byte points, as LevelWindow::write lays them out; a change to that
// layout has to change this number too.
constexpr std::size_t window_record_size = 17;
}  // namespace

LevelWindows make_windows(std::span<const math::Rect2<int>> rectangles)
{
    LevelWindows windows;
    windows.reserve(rectangles.size());
    for (const math::Rect2<int>& r : rectangles)
        windows.push_back({{static_cast<float>(r.left()), static_cast<float>(r.top())},
                           {static_cast<float>(r.width()), static_cast<float>(r.height())}});
    return windows;
}

std::int32_t window_index_at(const LevelWindows& windows, math::Point2f point)
{
    // Windows that share an edge both contain a point on it, and the lower index wins.
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].contains(point))
            return static_cast<std::int32_t>(i);
    return -1;
}

const LevelWindow& level_window(const LevelWindows& windows, std::int64_t index, const std::string& level_file)
{
    // The sign is tested before the cast, since -1 as an unsigned value would be a huge index.
    if (index >= 0 && static_cast<std::uint64_t>(index) < windows.size())
        return windows[index];
    const std::string message = "level \"" + level_file + "\": window index " + std::to_string(index)
        + " is outside the level's " + std::to_string(windows.size()) + " windows";
    throw Exception(message.c_str());
}

void save_windows(io::OStream& out, const LevelWindows& windows)
{
    io::write_pod<1>(out, std::uint8_t{0});
    io::write_container(out, windows, [](io::OStream& o, const LevelWindow& w) { w.write(o); });
}

void load_windows(io::IStream& in, LevelWindows& windows)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    io::read_container(
        in, windows,
        [](io::IStream& i) {
            LevelWindow w;
            w.read(i);
            return w;
        },
        window_record_size);
}

}  // namespace kovra::game::logic
