#pragma once
// What the mini-games' tests share: a settings table written from text, pictures of one colour
// written as PNG files, and a mouse the test moves. Header-only, for minigames_tests.

#include "minigames/common/mini_game_types.h"

#include "corvel/testing/skin_fixture.h"

#include "framework/image_files/image_lib.h"

#include "base/xml/xml_attributes_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace kovra::minigames::testing {

class GameFixture {
public:
    // The main skin of the fixture, with the given language texts (or none).
    explicit GameFixture(std::string_view texts_xml = {}) { m_skin.make_skin("<skin/>", texts_xml); }

    [[nodiscard]] std::string folder() const { return m_skin.dir().path().string(); }

    // Loads the table from the text; the file is "mini_games.xml" in the fixture's folder.
    [[nodiscard]] const corvel::XmlAttributesReader& table(std::string_view xml)
    {
        m_table_file = m_skin.dir().write("mini_games.xml", xml).string();
        (void)m_table.load(m_table_file);
        return m_table;
    }
    [[nodiscard]] const std::string& table_file() const { return m_table_file; }

    // A width x height picture of one ARGB colour at folder()/relative + ".png".
    void picture(const std::string& relative, int width, int height, std::uint32_t argb) const
    {
        ImageLib::Image image(width, height);
        std::fill_n(image.bits.get(), image.PixelCount(), argb);
        (void)m_skin.dir().write(relative + ".png", "");
        (void)ImageLib::SavePng(folder() + "/" + relative + ".png", image);
    }
    // The same with the pixels given row by row.
    void picture(const std::string& relative, const ImageLib::Image& image) const
    {
        (void)m_skin.dir().write(relative + ".png", "");
        (void)ImageLib::SavePng(folder() + "/" + relative + ".png", image);
    }

    // Services whose mouse is `mouse` and whose callbacks count their calls.
    [[nodiscard]] MiniGameServices services()
    {
        MiniGameServices s;
        s.mouse_position = [this] { return mouse; };
        s.action_23 = [this] { ++actions_23; };
        s.action_24 = [this] { ++actions_24; };
        s.pipe_action = [this] { ++pipe_actions; };
        s.settings_file = m_table_file;
        return s;
    }

    math::Point2i mouse;
    int actions_23 = 0;
    int actions_24 = 0;
    int pipe_actions = 0;

private:
    corvel::testing::SkinFixture m_skin;
    corvel::XmlAttributesReader m_table;
    std::string m_table_file;
};

}  // namespace kovra::minigames::testing
