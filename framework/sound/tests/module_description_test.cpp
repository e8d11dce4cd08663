/*
 * Takes small module listings through parsing, and a good one further: the parsed description
 * becomes MOD bytes, the module decoder opens them, and the pitch is measured in the samples it
 * renders. A mistake in any of these steps therefore shows in the sound. The second test stops at
 * the parser and compares the message it gives for faulty listings.
 */
#include "framework/sound/tools/module_description.h"

#include "framework/sound/module_decoder.h"

#include <gtest/gtest.h>

namespace {

using namespace Tulo;

TEST(ModuleDescription, AWrittenModulePlaysItsNotesAtTheirPitchAndLength)
{
    // One looping sine of 32 bytes a cycle: at C-2 it sounds at 7093789.2 / 856 / 32 = 259 Hz; at
    // C-3 an octave higher. Channel 1 sounds on the left. Two patterns of 64 rows at 0.12 s.
    std::string error;
    const auto description = ParseModuleDescription("title pitch\n"
                                                    "sample 1 tone sine cycle 32 loop\n"
                                                    "pattern 0\n"
                                                    "  0: C-2 1\n"
                                                    "pattern 1\n"
                                                    "  0: C-3 1 | ... .. C40\n"
                                                    "order 0 1\n",
                                                    error);
    ASSERT_TRUE(description) << error;
    const std::vector<std::uint8_t> bytes = WriteModFile(*description);
    const auto decoder = OpenModuleDecoder(bytes.data(), bytes.size(), 44100, &error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->OrderCount(), 2);
    // 2 patterns * 64 rows * 0.12 s is 15.36 s, or 677376 frames; the tolerance is 441 frames, 10
    // ms.
    EXPECT_NEAR(decoder->TotalFrames(), 2 * 64 * 0.12 * 44100, 44100 * 0.01);

    // Rising zero crossings of the left channel over one second, skipping the note's start.
    const auto crossings = [&](int order) {
        // Samples are interleaved left and right, so one second needs 88200 of them and the left
        // channel has the even indexes. The second read starts at the front again and overwrites
        // the 4410 skipped frames.
        std::vector<std::int16_t> out(2 * 44100);
        EXPECT_GE(decoder->SetOrder(order), 0);
        (void)decoder->Read(out.data(), 4410);
        EXPECT_EQ(decoder->Read(out.data(), 44100), 44100u);
        int n = 0;
        // A rise from below zero to zero or above happens once a cycle of the sine, so the count
        // over one second is the pitch in Hz.
        for (std::size_t i = 2; i < out.size(); i += 2)
            n += out[i - 2] < 0 && out[i] >= 0;
        return n;
    };
    EXPECT_NEAR(crossings(0), 259, 3);
    EXPECT_NEAR(crossings(1), 518, 5);
}

TEST(ModuleDescription, MistakesAreNamedWithTheirLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"sample 32 x sine", "line 1: \"sample\" needs a number from 1 to 31"},
        {"sample 1 x hum", "line 1: unknown wave \"hum\""},
        {"sample 1 x sine length 33", "line 1: a sample's length is even"},
        {"sample 1 x sine cycle 48 length 32 loop", "line 1: a looping sample repeats an even cycle"},
        {"sample 1 x sine volume 65", "line 1: a cycle of at least 2 bytes and a volume of at most 64"},
        {"sample 1 x sine\n  0: C-2 1", "line 2: a row comes after its \"pattern\" line"},
        {"pattern 0\n  0: C-4 1", "line 2: \"C-4\" is no note from C-1 to B-3"},
        {"pattern 0\n  0: C-2 2", "line 2: sample 2 is not described"},
        {"pattern 0\n 64: C-2", "line 2: a row's number is 0 to 63"},
        {"pattern 0\n  0: ... | ... | ... | ... | ...", "line 2: a row has at most 4 cells"},
        {"pattern 0\n  0: ... .. G1", "line 2: \"G1\" is no effect of three hex digits"},
        {"pattern 0\npattern 0", "line 2: pattern 0 is listed twice"},
        {"pattern 0", "no order: which patterns play?"},
        {"pattern 0\norder 0 1", "the order names pattern 1, which is not listed"},
        {"pattern 0\npattern 2\norder 0", "pattern 2 is never played"},
        {"pattern 0\norder 0\nrestart 1", "line 3: the restart place is beyond the order"},
        {"tempo 125", "line 1: unknown word \"tempo\""},
    };
    // Some messages carry no line number: an order that is absent, or a pattern that never plays,
    // belongs to the whole listing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ParseModuleDescription(c.text, error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the parser may add more after the expected words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
