// The player's data folder: the data home (moved by KOVRA_DATA_HOME) and the publisher's folder.
#include "core/player/user_data_folder.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace kovra::game::core {
namespace {

// Points KOVRA_DATA_HOME elsewhere for one test and puts it back.
class DataHome {
public:
    explicit DataHome(const std::string& home)
    {
        if (const char* old = std::getenv("KOVRA_DATA_HOME"))
            m_old = old;
        ::setenv("KOVRA_DATA_HOME", home.c_str(), 1);
    }
    ~DataHome()
    {
        if (m_old)
            ::setenv("KOVRA_DATA_HOME", m_old->c_str(), 1);
        else
            ::unsetenv("KOVRA_DATA_HOME");
    }

private:
    std::optional<std::string> m_old;
};

TEST(UserDataFolder, IsThePublishersFolderInTheDataHome)
{
    const platform::testing::TempDir home;
    const DataHome moved(home.path().string());
    const struct {
        const char* publisher;
        std::string expect;
    } cases[] = {
        {"Studio/Game", home.path().string() + "/Studio/Game/"},
        {"Studio\\Game\\", home.path().string() + "/Studio\\Game\\"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.publisher);
        EXPECT_EQ(user_data_folder(c.publisher), c.expect);
    }
    EXPECT_TRUE(std::filesystem::is_directory(home / "Studio" / "Game"));
}

}  // namespace
}  // namespace kovra::game::core
