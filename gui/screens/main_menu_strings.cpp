/*
 * Builds text spots from numbered skin elements and passes the time step and the draw call on to
 * them in the order they were read. load appends to the list without clearing it, so a second call
 * adds to what is there.
 */
#include "gui/screens/main_menu_strings.h"

#include "gui/screens/skin_font.h"

#include "corvel/controls/string_spot.h"
#include "corvel/skins/skin.h"
#include "base/log/report.h"

namespace kovra::game::gui {

void MainMenuStrings::load(const std::string& skin_path)
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!KOVRA_EXPECT(skin))
        return;
    for (int i = 0;; ++i) {
        const std::string path = skin_path + "/string" + std::to_string(i);
        // The numbering must have no gaps: with string0 and string2 alone, the loop ends at 1 and
        // string2 is not read.
        if (!skin->attribute_exist(path, "position"))
            break;
        auto spot = std::make_shared<corvel::StringSpot>();
        spot->set_position(skin->position(path));
        spot->set_angle(skin->float_value(path, "angle", 0.0f));
        std::string centering;
        if (skin->try_string_value(path, "centering", centering) && centering == "true")
            spot->center();
        spot->set_color(skin->color(path));
        spot->set_font(skin_font(*skin, path));
        spot->set_text(skin->text(path));
        // Measured from the text, so it comes after the font and text are set.
        spot->set_dimensions(spot->text_size());
        m_spots.push_back(std::move(spot));
    }
}

void MainMenuStrings::update(float dt)
{
    for (const auto& spot : m_spots)
        spot->update(dt);
}

void MainMenuStrings::draw(Tulo::Graphics& g)
{
    for (const auto& spot : m_spots)
        spot->draw_if_visible(&g);
}

}  // namespace kovra::game::gui
