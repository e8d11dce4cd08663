// The main of every unit-test binary: runs the tests in a fresh temporary folder, so that what
// the program writes into its current folder (its log above all) stays apart per process and
// never lands in the source or build tree.

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const auto previous = std::filesystem::current_path();
    int result = 0;
    {
        const platform::testing::TempDir folder;
        std::filesystem::current_path(folder.path());
        result = RUN_ALL_TESTS();
        std::filesystem::current_path(previous);
    }
    return result;
}
