#pragma once
// The main menu's decorative texts: one string spot per skin element path + "/string<i>",
// read until the first element without a position; the menu advances and draws them.

#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

class MainMenuStrings {
public:
    // Reads the spots from the main skin (the menu passes its own path + "/strings").
    void load(const std::string& skin_path);
    void update(float dt);
    void draw(Tulo::Graphics& g);
    [[nodiscard]] const std::vector<std::shared_ptr<corvel::StringSpot>>& spots() const { return m_spots; }

private:
    std::vector<std::shared_ptr<corvel::StringSpot>> m_spots;
};

}  // namespace kovra::game::gui
