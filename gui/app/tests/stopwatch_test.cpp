/*
 * Drives the stopwatch with a source whose readings the test sets by hand, so every expected time
 * is exact. The tests cover conversion on both kinds of counter, a shifted time zero, freezing and
 * resuming, and the frequency being kept by the source.
 */
#include "gui/app/stopwatch.h"

#include <gtest/gtest.h>

namespace kovra::game::gui {
namespace {

// A counter the test moves by hand; it can lack the performance counter.
class FakeSource final : public StopwatchSource {
public:
    FakeSource(bool has_counter, std::uint64_t frequency) : m_has_counter(has_counter), m_frequency(frequency) {}
    std::optional<std::uint64_t> query_counter() const override
    {
        return m_has_counter ? std::optional(counter) : std::nullopt;
    }
    std::optional<std::uint64_t> query_frequency() const override
    {
        // Counts the queries that reach the source, so a test can tell a kept frequency from one
        // read again. The counter is mutable because the query is const.
        ++frequency_reads;
        return m_has_counter ? std::optional(m_frequency) : std::nullopt;
    }
    std::uint32_t tick_count() const override { return ticks; }

    std::uint64_t counter = 0;
    std::uint32_t ticks = 0;
    mutable int frequency_reads = 0;

private:
    bool m_has_counter;
    std::uint64_t m_frequency;
};

TEST(Stopwatch, ElapsedMillisecondsOnEitherCounter)
{
    // Counter and tick count advance by different amounts, so reading the wrong one shows. In the
    // second row 1500 ticks at 1 MHz are 1.5 ms, cut to 1, and the 99 ticks must be ignored; in
    // the last row only the 1234 ticks count.
    const struct {
        const char* name;
        bool has_counter;
        std::uint64_t frequency;
        std::uint64_t counter_step;
        std::uint32_t tick_step;
        std::uint64_t expect_ms;
    } cases[] = {
        {"counter at 3.579545 MHz", true, 3'579'545, 3'579'545 * 2 + 3'579, 0, 2000},  // 2.000999 s truncates
        {"counter at 1 MHz", true, 1'000'000, 1'500, 99, 1},
        {"no counter: tick count in ms", false, 0, 777'777, 1234, 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSource source(c.has_counter, c.frequency);
        // Both readings start above zero, so a stopwatch that forgot to subtract its start would
        // fail.
        source.counter = 10'000;
        source.ticks = 500;
        const Stopwatch watch(0, source);
        source.counter += c.counter_step;
        source.ticks += c.tick_step;
        EXPECT_EQ(watch.elapsed_ms(), c.expect_ms);
        EXPECT_EQ(watch.counter_frequency(), c.has_counter ? c.frequency : 1000u);
    }
}

TEST(Stopwatch, OffsetMovesTimeZero)
{
    FakeSource source(true, 1000);
    source.counter = 100;
    const Stopwatch watch(50, source);  // zero lies 50 ticks ahead
    source.counter = 400;
    EXPECT_EQ(watch.elapsed_ms(), 250u);
    // The start lies at 100 + 50 = 150, which gives 400 - 150 = 250 above. ticks_since takes the
    // stored reading as it is, without the offset: 400 - 100 = 300.
    EXPECT_EQ(watch.ticks_since(100), 300u);
}

TEST(Stopwatch, FrozenStandsStillAndResumesFromTheFrozenReading)
{
    FakeSource source(true, 1000);
    Stopwatch watch(0, source);
    source.counter = 300;
    watch.freeze();
    source.counter = 900;
    EXPECT_EQ(watch.elapsed_ms(), 300u);
    EXPECT_EQ(watch.elapsed_ms(), 300u);
    watch.freeze();  // a second freeze keeps the first reading
    EXPECT_EQ(watch.elapsed_ms(), 300u);
    watch.resume();
    // The 600 ticks between freeze and resume do not count: 300 from before and 100 from after
    // make 400.
    source.counter = 1000;
    EXPECT_EQ(watch.elapsed_ms(), 400u);
}

TEST(Stopwatch, FrequencyIsReadOncePerSource)
{
    FakeSource source(true, 1000);
    // Five stopwatches share one source, and the frequency is kept in the source, so only the
    // first reading queries it.
    for (int i = 0; i < 5; ++i) {
        const Stopwatch watch(0, source);
        (void)watch.elapsed_ms();
    }
    EXPECT_EQ(source.frequency_reads, 1);
}

}  // namespace
}  // namespace kovra::game::gui
