#pragma once
// Masks painted from their text description (data/logic/objects/masks.txt), until the level
// editor's brush paints them: "mask NAME X Y WIDTH HEIGHT" starts a mask whose object stands at
// X, Y and whose grid of WIDTH x HEIGHT cells starts there; each following "dab X Y RADIUS VALUE"
// is a round dab of the brush on it, VALUE at the cell X, Y and falling to 0 at RADIUS cells
// (where dabs overlap the higher value stays). "#" starts a comment. The mask data file is
// binary; the repository keeps the text, and the file is written from it by the game's own writer.

#include "logic/objects_data/mask_data.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kovra::game::logic::testing {

// The masks the text describes, by name, each cut to its painted cells as the game keeps it; a
// line that does not read is an error naming the file and line.
inline std::map<std::string, std::shared_ptr<core::MaskData>> masks_from_text(const std::string& text_path)
{
    std::ifstream in(text_path);
    if (!in)
        throw std::runtime_error("cannot read \"" + text_path + "\"");
    struct Painting {
        std::string name;
        float x = 0, y = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> cells;
    };
    std::vector<Painting> paintings;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        const auto fail = [&](const std::string& what) {
            return std::runtime_error(text_path + ":" + std::to_string(number) + ": " + what);
        };
        std::string word;
        if (!(fields >> word))
            continue;  // an empty or comment line
        if (word == "mask") {
            Painting painting;
            if (!(fields >> painting.name >> painting.x >> painting.y >> painting.width >> painting.height) ||
                painting.width <= 0 || painting.height <= 0 || painting.width > 4096 || painting.height > 4096)
                throw fail("expected mask NAME X Y WIDTH HEIGHT");
            painting.cells.assign(static_cast<std::size_t>(painting.width) * painting.height, 0);
            paintings.push_back(std::move(painting));
        } else if (word == "dab") {
            float cx = 0, cy = 0, radius = 0;
            int value = 0;
            if (!(fields >> cx >> cy >> radius >> value) || radius <= 0 || value < 0 || value > 255)
                throw fail("expected dab X Y RADIUS VALUE (VALUE 0 to 255)");
            if (paintings.empty())
                throw fail("a dab before any mask");
            Painting& painting = paintings.back();
            for (int y = 0; y < painting.height; ++y)
                for (int x = 0; x < painting.width; ++x) {
                    const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) / radius;
                    if (d >= 1.0f)
                        continue;
                    const auto v = static_cast<std::uint8_t>(std::lround(static_cast<float>(value) * (1.0f - d * d)));
                    std::uint8_t& cell = painting.cells[static_cast<std::size_t>(y) * painting.width + x];
                    cell = std::max(cell, v);
                }
        } else {
            throw fail("unknown word \"" + word + "\"");
        }
    }
    std::map<std::string, std::shared_ptr<core::MaskData>> masks;
    for (Painting& painting : paintings) {
        // No picture: the mask stands where it is painted, so its picture's corner is its place.
        auto mask = std::make_shared<core::MaskData>(painting.name, math::Point2f(painting.x, painting.y), nullptr,
                                                     math::Point2f(painting.x, painting.y));
        mask->set_cells(std::move(painting.cells), {0, 0}, static_cast<std::uint32_t>(painting.width),
                        static_cast<std::uint32_t>(painting.height));
        mask->update_for_play();
        masks[painting.name] = std::move(mask);
    }
    return masks;
}

}  // namespace kovra::game::logic::testing
