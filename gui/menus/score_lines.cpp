/*
 * Turns rows of names and scores into positioned text spots and draws them. Font, colour and
 * positions are taken from the skin during fill(), so drawing only walks the finished spots.
 */
#include "gui/menus/score_lines.h"

#include "corvel/skins/skin.h"
#include "platform/text.h"

#include <string>

namespace kovra::game::gui {

namespace {

// Widening each character is enough, since to_string gives only ASCII digits and a minus sign.
std::u16string score_lines_number(std::int32_t value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

void ScoreLines::fill(const std::vector<Row>& rows)
{
    // Cleared before the early return, so no rows or no skin leaves an empty table, not the old
    // one.
    m_spots.clear();
    corvel::Skin* skin = corvel::Skin::instance();
    if (rows.empty() || !skin)
        return;
    struct Column {
        std::string key;
        math::Point2i at;
        math::Point2i step;
    };
    Column columns[] = {{m_root + "/name", {}, {}}, {m_root + "/score", {}, {}}};
    for (Column& column : columns) {
        column.at = skin->position(column.key);
        column.step = skin->offset(column.key);
    }
    for (const Row& row : rows) {
        const std::u16string texts[] = {platform::ansi_to_utf16(row.first), score_lines_number(row.second)};
        for (int i = 0; i < 2; ++i) {
            Column& column = columns[i];
            auto spot = std::make_unique<corvel::StringSpot>();
            spot->set_font(skin->font_at(column.key + "/font"));
            spot->set_color(skin->color(column.key));
            spot->set_text(texts[i]);
            spot->set_position(column.at);
            spot->set_dimensions(spot->text_size());
            m_spots.push_back(std::move(spot));
            // Each column moves by its own step: from (100, 50) with a step of (0, 20), the third
            // line stands at (100, 90).
            column.at = {column.at.x() + column.step.x(), column.at.y() + column.step.y()};
        }
    }
}

void ScoreLines::draw(Tulo::Graphics* g) const
{
    for (const auto& spot : m_spots)
        spot->draw_if_visible(g);
}

}  // namespace kovra::game::gui
