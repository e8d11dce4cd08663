#pragma once
// A mini-game of the demo data played in the test, as minigame_demo plays it (the settings
// table of the build's data folder, the skins, the seeded generator, 20 ms frames), and its
// picture taken for a comparison with a reference picture.

#include "minigames/registry/mini_game_registry.h"
#include "minigames/common/minigame_config.h"

#include "corvel/skins/skin_startup.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"

#include "base/config/config_store.h"
#include "base/xml/xml_attributes_reader.h"

#include "platform/random.h"

#include <algorithm>
#include <memory>
#include <string>

namespace kovra::minigames::testing {

class GameShot {
public:
    // False with the reason when the data, the table or the game cannot be had.
    bool open(const std::string& type, const std::string& id, unsigned seed, std::string& error)
    {
        m_skins = corvel::SkinStartup::open(KOVRA_BUILD_DATA_DIR, "", error);
        if (!m_skins)
            return false;
        const std::string table_file = m_skins->data_folder() + "logic/levels/mini_games.xml";
        if (!m_table.load(table_file)) {
            error = "cannot load " + table_file;
            return false;
        }
        (void)corvel::application_config().load_values();  // the defaults: no configuration file
        platform::srand(seed);
        MiniGameServices services;
        services.mouse_position = [this] { return m_mouse; };
        m_game = create_mini_game(type, m_table, id, services);
        if (!m_game)
            error = "no game " + type + " \"" + id + "\"";
        return m_game != nullptr;
    }

    corvel::MiniGameBase& game() { return *m_game; }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_game->update(0.02f);
    }
    void move(int x, int y)
    {
        m_mouse = {x, y};
        frames(1);
    }

    [[nodiscard]] ImageLib::Image picture()
    {
        Tulo::MemoryImage image(nullptr);
        image.SetSize(screen_lx.value(), screen_ly.value());
        Tulo::Graphics g(&image);
        m_game->draw(&g);
        ImageLib::Image drawn(image.GetWidth(), image.GetHeight());
        std::copy_n(image.GetBits(), drawn.PixelCount(), drawn.bits.get());
        return drawn;
    }

private:
    std::unique_ptr<corvel::SkinStartup> m_skins;
    corvel::XmlAttributesReader m_table;
    math::Point2i m_mouse;
    std::unique_ptr<corvel::MiniGameBase> m_game;
};

}  // namespace kovra::minigames::testing
