#pragma once
// The two-column table of the results screens: a name and a score per line, the first line at
// the skin positions of root + "/name" and root + "/score", each next line moved by their
// offsets, in their colours and in the fonts at "/name/font" and "/score/font" (main skin).

#include "corvel/controls/string_spot.h"
#include "framework/framework_fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kovra::game::gui {

class ScoreLines {
public:
    // A player's name (8-bit, as the profiles keep it) and a score.
    using Row = std::pair<std::string, std::int32_t>;

    explicit ScoreLines(std::string root) : m_root(std::move(root)) {}

    // Replaces the lines by one line per row, in order.
    void fill(const std::vector<Row>& rows);
    void draw(Tulo::Graphics* g) const;

    // Name and score spots of every line, name first.
    [[nodiscard]] const std::vector<std::unique_ptr<corvel::StringSpot>>& spots() const { return m_spots; }
    [[nodiscard]] std::size_t line_count() const { return m_spots.size() / 2; }

private:
    std::string m_root;
    std::vector<std::unique_ptr<corvel::StringSpot>> m_spots;
};

}  // namespace kovra::game::gui
