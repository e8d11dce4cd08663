// Feeds arbitrary bytes to each reader of the player's files (profiles, results, statistics) as
// the file it reads, so that a real file of any of them is a seed for all. What a reader took is
// then looked through and written again. Damaged input must be kept aside or refused, never
// crash, leak or allocate what it merely claims.

#include "core/player/profile.h"
#include "core/player/profiles.h"
#include "core/results/results_manager.h"
#include "core/session/session_stats.h"

#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/fuzz/quiet_logs.h"
#include "platform/testing/memory_file.h"

#include <cstdint>
#include <string>

namespace {

void read_profiles(const std::string& path)
{
    kovra::game::core::Profiles profiles;
    profiles.load(path);
    for (std::uint32_t i = 0; i < profiles.count(); ++i)
        (void)profiles.index_of(profiles.at(i)->name());
}

void read_results(const std::string& path)
{
    kovra::game::core::ResultsManager results(path, 10);
    (void)results.game_results(kovra::game::core::kBestResultsTableKey, 10);
}

void read_statistics(const std::string& path)
{
    kovra::game::core::StatsFile file(path);
    kovra::game::core::SessionStats stats;
    if (!file.load(stats))
        return;
    kovra::io::MemBuf buffer;
    kovra::io::OStream out(&buffer);
    stats.write(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& input = platform::testing::fuzz_input_path(data, size);
    read_profiles(input);
    read_results(input);
    read_statistics(input);
    return 0;
}
