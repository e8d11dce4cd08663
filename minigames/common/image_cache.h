#pragma once
// A mini-game's own picture cache: each exact path is loaded once per game through the main
// skin (kept out of the skin's own cache), and a path that does not load stays cached empty.

#include "framework/framework_fwd.h"

#include <map>
#include <memory>
#include <string>

namespace kovra::minigames {

using ImageCache = std::map<std::string, std::shared_ptr<Tulo::Image>>;

// The cached entry (also an empty one), else the loaded picture; empty without a skin.
// own_copy: load past the skin's cache (the default: the game may change the pixels).
[[nodiscard]] std::shared_ptr<Tulo::Image> get_image(ImageCache& cache, const std::string& path, bool own_copy = true);

// Reports each distinct failed expectation once, for checks that would repeat every frame.
class ReportOnce {
public:
    // True when the condition holds; otherwise reports it the first time and is false.
    bool expect(bool condition, const std::string& text);

private:
    std::map<std::string, bool> m_reported;
};

}  // namespace kovra::minigames
