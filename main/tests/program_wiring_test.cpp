// What the program itself switches on, run headless from a fresh user folder with the shipped
// data: a game packed into "main.pak", the tooltip of a control the cursor rests on, the
// performance overlay and the sparks of the credits. `ProgramWiringInProcess.*` start the game's
// application inside the test process instead and read its memory (the window's icon, the
// language's text spot entries): no run of the program shows those. The reference pictures are
// regenerated on purpose only:
//   KOVRA_UPDATE_REFERENCE_IMAGES=1 build/main/main_tests --gtest_filter='ProgramWiring.*'

#include "gui/testing/reference_image.h"
#include "main/game_app.h"
#include "main/tests/demo_listing.h"
#include "main/tests/game_folder.h"
#include "main/tests/program_files.h"

#include "corvel/look/corvel_property_holder.h"
#include "base/properties/corvel_property_manager.h"
#include "base/properties/property_manager_registry.h"
#include "framework/app/tulo_app_base.h"
#include "framework/pak/pak_writer.h"
#include "platform/headless/headless_display_services.h"
#include "platform/headless/headless_window_system.h"
#include "platform/process_paths.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using WiringRun = kovra::game::testing::ProgramRun;

// Runs the program in a game folder of its own (its settings and logs are its own); a "--data"
// among the arguments names another data folder, whose parent then holds the logs.
WiringRun run_kovra(const std::string& arguments)
{
    const kovra::game::testing::GameFolder game;
    return game.run(arguments);
}

std::string reference_folder() { return std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/reference"; }

// The part of the picture at (x, y) of that size.
std::shared_ptr<Tulo::MemoryImage> cut(const std::shared_ptr<Tulo::MemoryImage>& picture, int x, int y, int width,
                                       int height)
{
    auto part = std::make_shared<Tulo::MemoryImage>();
    part->SetSize(width, height);
    if (picture->GetWidth() < x + width || picture->GetHeight() < y + height)
        return part;
    const std::uint32_t* from = picture->GetBits();
    std::uint32_t* to = part->GetBits();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            to[row * width + column] = from[(y + row) * picture->GetWidth() + x + column];
    part->MarkBitsChanged();
    return part;
}

// A script file of the test's own.
fs::path write_script(const platform::testing::TempDir& folder, const std::string& text)
{
    const fs::path script = folder.path() / "run.script";
    std::ofstream(script) << text;
    return script;
}

// A first run: past the logos and the loading screen a new player "Ann" is named.
constexpr const char* kNewPlayer = "wait 7000\ntype Ann\nkey 13\nwait 1500\n";

TEST(ProgramWiring, TheGameStartsFromItsPackFile)
{
    const platform::testing::TempDir home;
    const platform::testing::TempDir game;
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    // Everything of the data folder in "main.pak"; on the disk only what the program reads
    // before it opens its pack files.
    Tulo::PakWriter pack;
    const fs::path shipped = KOVRA_BUILD_DATA_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(pack.Add("data/" + fs::relative(entry.path(), shipped).string(), std::move(bytes), 0));
    }
    std::ofstream(game.path() / "main.pak", std::ios::binary) << pack.Build();
    fs::create_directories(game.path() / "data");
    for (const char* file : {"properties.xml", "publisher.xml", "language_id.xml"})
        fs::copy_file(shipped / file, game.path() / "data" / file);

    const fs::path menu = home.path() / "menu.png";
    const std::string script = std::string(KOVRA_MAIN_SOURCE_DIR) + "/tests/close_game.script";
    const WiringRun run = run_kovra("--headless --frames 3000 --data '" + (game.path() / "data").string() + "' --script '" +
                                    script + "' --shot-at 400 '" + menu.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("after the player confirmed the close (shown: logos, loading, main menu, new player, close question)"),
              std::string::npos)
        << run.output;
    // The same menu as a game with its files on the disk shows, and nothing was missed.
    kovra::testing::expect_reference(reference_folder(), "program_menu.png", kovra::game::testing::png_picture(menu));
    std::istringstream log(kovra::game::testing::file_bytes(kovra::game::testing::program_log_in(home.path())));
    for (std::string line; std::getline(log, line);)
        for (const char* trouble : {"Cannot open", "error", "EXPECT", "cannot be"})
            EXPECT_EQ(line.find(trouble), std::string::npos) << line;
}

// The game's application in this process, started on the shipped data in a game folder of its
// own from a fresh user folder, with a configuration file of the test's own (removed afterwards).
class StartedGame {
public:
    StartedGame()
        : m_folder(fs::current_path()),
          m_config(fs::path(platform::executable_path()).parent_path() / "config" /
                   (kovra::game::testing::test_config_name() + ".cfg.xml"))
    {
        kovra::game::GameAppOptions options;
        options.frames = 1;
        options.headless = true;
        fs::current_path(game.path());
        Tulo::SetUserDataSubFolder("");  // the user's folder is found again below this test's home
        app = std::make_unique<kovra::game::GameApp>(host.services, display.get(), options);
        app->Product().mWorkingFolder = fs::current_path().string();
        app->set_config_name(kovra::game::testing::test_config_name());
        app->Initialise();
    }
    ~StartedGame()
    {
        app.reset();
        fs::current_path(m_folder);
        std::error_code ignored;
        fs::remove(m_config, ignored);
    }
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    kovra::game::testing::GameFolder game;
    platform::testing::ScopedEnvironment data_home{"KOVRA_DATA_HOME", game.home().string()};
    platform::HeadlessServices host;
    std::unique_ptr<platform::DisplayServices> display = platform::make_headless_display_services(host.windows, host.clock);
    std::unique_ptr<kovra::game::GameApp> app;

private:
    fs::path m_folder;
    fs::path m_config;
};

TEST(ProgramWiringInProcess, TheWindowShowsTheGamesIconAlsoWhenMadeAgain)
{
    StartedGame game;
    EXPECT_TRUE(game.host.windows.icon(game.app->Window().MainWindow()).pixels.empty());
    game.app->set_window_icon();
    const auto icon = game.host.windows.icon(game.app->Window().MainWindow());
    EXPECT_EQ(icon.width, 48);
    EXPECT_EQ(icon.height, 48);
    ASSERT_EQ(icon.pixels.size(), 48u * 48u);
    EXPECT_EQ(icon.pixels[0] >> 24, 0u);             // a round badge: the corner is clear
    EXPECT_EQ(icon.pixels[24 * 48 + 24] >> 24, 255u);  // its middle is not
    // A display-mode change makes the window again: it keeps the icon.
    game.app->MakeMainWindow();
    EXPECT_EQ(game.host.windows.icon(game.app->Window().MainWindow()).pixels, icon.pixels);
}

TEST(ProgramWiringInProcess, TheExitDropsTheTextSpotEntriesOfTheLanguageProperties)
{
    StartedGame game;
    // Where the in-game interface keeps its text spots, as it registers it.
    kovra::corvel::CorvelPropertyHolder("menu/textspotprop_path", true).get_value("value", "interface/textspotprops/");
    const auto language = kovra::corvel::lang_properties();
    ASSERT_TRUE(language);
    for (const char* id : {"interface/textspotprops/element0", "interface/textspotprops/element1", "menu/main/welcome"})
        (void)language->create(id);
    game.app->drop_text_spot_entries();
    EXPECT_FALSE(language->find("interface/textspotprops/element0"));
    EXPECT_FALSE(language->find("interface/textspotprops/element1"));
    EXPECT_TRUE(language->find("menu/main/welcome"));
}

TEST(ProgramWiring, TheCursorRestingOnAMapLevelButtonShowsItsTooltip)
{
    // The recorded game as far as the map after the forest; then the cursor comes to rest on
    // the river's button.
    const std::string recorded = kovra::game::testing::file_bytes(std::string(KOVRA_MAIN_SOURCE_DIR) +
                                                                  "/tests/demos/campaign_forest.demo");
    const auto markers = kovra::game::testing::demo_listing_markers(recorded);
    ASSERT_TRUE(markers.contains("map after the level")) << recorded;
    const int map = markers.at("map after the level");
    const int moved = map + 5;
    const int shot_at = moved + 40;  // longer than the rest the hover takes
    std::istringstream lines(recorded);
    std::string listing;
    for (std::string line; std::getline(lines, line);) {
        int at = 0;
        if (std::sscanf(line.c_str(), "at %d", &at) == 1 && at >= moved)
            continue;
        if (line.rfind("length ", 0) == 0)
            line = "length " + std::to_string(shot_at + 10);
        listing += line + "\n";
    }
    // The stream must not run dry before the end: a played demo waits for its next record.
    listing += "at " + std::to_string(moved) + " move_to 556 400\nat " + std::to_string(shot_at + 5) + " close\n";

    const platform::testing::TempDir folder;
    const fs::path demo = folder.path() / "map.dmo";
    const std::vector<std::uint8_t> bytes = kovra::game::testing::demo_from_listing(listing);
    std::ofstream(demo, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", (folder.path() / "home").string());
    const fs::path shot = folder.path() / "map.png";
    const WiringRun run = run_kovra("--headless --play '" + demo.string() + "' --frames " + std::to_string(shot_at + 10) +
                                    " --shot-at " + std::to_string(shot_at) + " '" + shot.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    kovra::testing::expect_reference(reference_folder(), "program_map_tooltip.png", kovra::game::testing::png_picture(shot));
}

TEST(ProgramWiring, TheDeveloperKeysShowThePerformanceOverlay)
{
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    // Ctrl+Alt+K switches the developer keys on, Shift+F3 shows the overlay with the mouse
    // position; Shift+F3 again shows the frame rate.
    const fs::path script = write_script(home, std::string(kNewPlayer) +
                                                   "wait 1500\nkeydown 17\nkeydown 18\nkey 75\nkeyup 18\nkeyup 17\n"
                                                   "keydown 16\nkey 114\nkeyup 16\nmove 123 456\nwait 3000\n"
                                                   "keydown 16\nkey 114\nkeyup 16\nwait 3000\n");
    const fs::path mouse = home.path() / "mouse.png";
    const fs::path rate = home.path() / "rate.png";
    const WiringRun run = run_kovra("--headless --frames 560 --script '" + script.string() + "' --shot-at 400 '" +
                                    mouse.string() + "' --shot-at 540 '" + rate.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // The bottom-right corner: the box with "123,456".
    kovra::testing::expect_reference(reference_folder(), "program_overlay_mouse.png",
                                     cut(kovra::game::testing::png_picture(mouse), 944, 720, 80, 48));
    // The frame rate's box: black, with light text (its number depends on the frames drawn).
    const auto corner = cut(kovra::game::testing::png_picture(rate), 964, 730, 50, 28);
    int black = 0;
    int white = 0;
    for (int i = 0; i < corner->GetWidth() * corner->GetHeight(); ++i) {
        const std::uint32_t rgb = corner->GetBits()[i] & 0xFFFFFF;
        black += rgb == 0;
        white += (rgb & 0xFF) > 0x50 && ((rgb >> 8) & 0xFF) > 0x50 && (rgb >> 16) > 0x50;  // small grey-edged text
    }
    EXPECT_GT(black, 400);
    EXPECT_GT(white, 10);
}

TEST(ProgramWiring, SparksRiseOverTheCredits)
{
    const platform::testing::TempDir home;
    const platform::testing::ScopedEnvironment data_home("KOVRA_DATA_HOME", home.path().string());
    // Options (the box waves in first), then its Credits button; the cursor goes out of the way.
    const fs::path script = write_script(home, std::string(kNewPlayer) +
                                                   "wait 1000\nclick 216 306\nwait 2500\nclick 332 567\nmove 900 100\n"
                                                   "wait 2500\n");
    const fs::path credits = home.path() / "credits.png";
    const WiringRun run = run_kovra("--headless --frames 520 --script '" + script.string() + "' --shot '" +
                                    credits.string() + "'");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    kovra::testing::expect_reference(reference_folder(), "program_credits_sparks.png",
                                     kovra::game::testing::png_picture(credits));
}

}  // namespace
