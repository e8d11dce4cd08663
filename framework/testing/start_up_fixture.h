#pragma once
// A test that starts an application up: start-up writes into the user's folders and sets the
// process's application data folder. Each test gets folders of its own below `home` (config,
// data, runtime) and the process's data folder back afterwards, as other tests expect it.

#include "framework/util/application_data_folder.h"
#include "platform/headless/headless_window_system.h"
#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace Tulo::testing {

struct StartUpFixture : ::testing::Test {
    ~StartUpFixture() override { Tulo::SetApplicationDataFolder(savedDataFolder); }
    std::string savedDataFolder = Tulo::ApplicationDataFolder();
    platform::testing::TempDir home;
    platform::testing::ScopedEnvironment config{"KOVRA_CONFIG_HOME", (home / "config").string()};
    platform::testing::ScopedEnvironment data{"KOVRA_DATA_HOME", (home / "data").string()};
    platform::testing::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", home.path().string()};
    platform::HeadlessServices headless;
};

}  // namespace Tulo::testing
