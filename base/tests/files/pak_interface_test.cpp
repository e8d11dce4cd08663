/*
 * Looks up and reads a loose file through pak_interface(), with paths whose case and slashes
 * differ from those on disk.
 */
#include "base/files/pak_interface.h"

#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(PakInterface, LooseFilesAreFoundHoweverDataWritesThem)
{
    const platform::testing::TempDir dir;
    dir.write("Data/Logic/Objects/mask_data.dat", "mask");
    const std::string root = dir.path().string();
    kovra::PakInterfaceBase& pak = kovra::pak_interface();
    EXPECT_TRUE(pak.file_exists((root + "\\data\\logic\\objects\\MASK_DATA.dat").c_str()));
    EXPECT_FALSE(pak.file_exists((root + "/data/logic/objects/other.dat").c_str()));

    kovra::PakFile* file = pak.open((root + "/data//LOGIC\\objects/mask_data.dat").c_str(), "rb");
    // Fatal on failure, because the reads below need a valid file.
    ASSERT_NE(file, nullptr);
    char buffer[4];
    EXPECT_EQ(pak.read(buffer, 1, 4, file), 4u);
    // The buffer has no terminator, so the length is given.
    EXPECT_EQ(std::string(buffer, 4), "mask");
    pak.close(file);
}

}  // namespace
