#pragma once
// Damaging a player file in every way a crash or a bad disk might: cut at every length and
// every byte flipped. The load must report the damage (or read something), never crash, and
// keep what it could not read as "<file>.bad", leaving no file at the path.

#include "core/player/player_file.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace kovra::game::core::testing {

// load: reads the file at the path into fresh data; answers whether it was read whole, and
// is_empty tells whether the data in memory is empty afterwards.
struct DamageProbe {
    std::function<bool()> load;
    std::function<bool()> is_empty;
};

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts a damaged file at the path with no earlier damaged copies beside it, so that the load
// keeps it as damaged_file_name(path).
inline void write_damaged(const std::string& path, const std::string& bytes)
{
    for (unsigned copy = 0; copy < kDamagedCopies; ++copy)
        std::filesystem::remove(damaged_file_name(path, copy));
    write_file(path, bytes);
}

inline void expect_kept_aside(const std::string& path, const std::string& written, const DamageProbe& probe)
{
    EXPECT_TRUE(probe.is_empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(platform::testing::TempDir::read(damaged_file_name(path)), written);
}

inline void expect_truncations_reported(const std::string& path, const std::string& whole, const DamageProbe& probe)
{
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const std::string cut = whole.substr(0, length);
        write_damaged(path, cut);
        EXPECT_FALSE(probe.load());
        expect_kept_aside(path, cut, probe);
    }
}

inline void expect_flips_survived(const std::string& path, const std::string& whole, const DamageProbe& probe)
{
    for (std::size_t at = 0; at < whole.size(); ++at) {
        SCOPED_TRACE("flipped at " + std::to_string(at));
        std::string flipped = whole;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        write_damaged(path, flipped);
        if (!probe.load())
            expect_kept_aside(path, flipped, probe);
        else
            EXPECT_FALSE(std::filesystem::exists(damaged_file_name(path)));
    }
}

}  // namespace kovra::game::core::testing
