#pragma once
// Pictures and sounds for mini-game tests: every picture asked for is a plain opaque square of
// a given size (unless its path is listed as missing), and every sound played is recorded.

#include "minigames/common/game_media.h"

#include "framework/image/memory_image.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kovra::minigames::testing {

struct FakeMedia {
    int size = 40;
    std::set<std::string> missing;
    std::map<std::string, int> sizes;  // path -> side, for pictures of another size
    std::vector<std::string> sounds;
    std::vector<int> stopped;

    [[nodiscard]] GameMedia media()
    {
        GameMedia m;
        m.load_image = [this](const std::string& path, bool) -> std::shared_ptr<Tulo::Image> {
            if (missing.count(path))
                return nullptr;
            const auto found = sizes.find(path);
            const int side = found == sizes.end() ? size : found->second;
            auto image = std::make_shared<Tulo::MemoryImage>();
            image->SetSize(side, side);
            std::fill_n(image->GetBits(), side * side, 0xFF808080u);
            image->MarkBitsChanged();
            return image;
        };
        m.play_sound = [this](const std::string& path, bool) {
            sounds.push_back(path);
            return static_cast<int>(sounds.size());
        };
        m.stop_sound = [this](int handle) { stopped.push_back(handle); };
        return m;
    }

    [[nodiscard]] long count(const std::string& sound) const
    {
        return std::count(sounds.begin(), sounds.end(), sound);
    }
};

}  // namespace kovra::minigames::testing
