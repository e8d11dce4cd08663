/*
 * Pins down how the command line parser accepts, stores and refuses words. Each test binds options
 * to plain variables, parses a list of words and then checks the result, the error text and what
 * went to the error stream. The first test covers acceptance and wording over a table, the second
 * the stored values, and the third required options.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The variables the options write into. The initial values matter: an option that is not given
// must leave its default in place, as the check on seed shows.
struct ParsedTool {
    bool headless = false;
    std::string out = "default.png";
    int frames = 1;
    std::uint32_t seed = 7;
    float time = 0;
    std::string scene = "stars";
    float size[2] = {0, 0};
    std::vector<std::string> includes;
    std::string input;
    std::vector<std::string> extra;
};

// A table of argument lists against one tool's options: what is parsed, or what is refused.
TEST(ToolCommandLine, ParsesOrRefusesWithTheUsage)
{
    // The good lines come first, then one refusal for each kind of mistake. The seed cases sit on
    // the edge of 32 bits: 4294967295 is the largest value that fits, and 4294967296 is refused.
    const struct {
        std::vector<std::string> args;
        const char* error;  // nullptr: the line is good
    } cases[] = {
        {{"in.txt"}, nullptr},
        {{"--headless", "in.txt", "--out", "a.png"}, nullptr},
        {{"--frames", "12", "--seed", "4294967295", "in.txt", "--time", "-1.5"}, nullptr},
        {{"--size", "3", "4.5", "--scene", "blot", "in.txt"}, nullptr},
        {{"--include", "a", "in.txt", "--include", "b"}, nullptr},
        {{"--out", "--headless", "in.txt"}, nullptr},  // a value is the next word whatever it is
        {{"-3"}, nullptr},                             // a negative number is a positional word
        {{"in.txt", "--out"}, "--out needs 1 value"},
        {{"in.txt", "--size", "3"}, "--size needs 2 values"},
        {{"in.txt", "--bogus"}, "unknown option --bogus"},
        {{}, "missing INPUT"},
        {{"in.txt", "two.txt"}, "unexpected argument \"two.txt\""},
        {{"in.txt", "--frames", "12x"}, "bad value for --frames"},
        {{"in.txt", "--frames", ""}, "bad value for --frames"},
        {{"in.txt", "--frames", "0"}, "bad value for --frames"},  // below the range
        {{"in.txt", "--seed", "-1"}, "bad value for --seed"},
        {{"in.txt", "--seed", "4294967296"}, "bad value for --seed"},
        {{"in.txt", "--time", "nan"}, "bad value for --time"},
        {{"in.txt", "--size", "1", "wide"}, "bad value for --size"},
        {{"in.txt", "--scene", "meadow"}, "bad value for --scene"},
    };
    for (const auto& c : cases) {
        // Names the argument list in a failure message, since all cases share the same checks.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // A fresh tool and parser for each case, so nothing parsed earlier can affect the next
        // one.
        ParsedTool tool;
        kovra::CommandLine line("usage: tool INPUT [--headless] ...\n");
        // The limits 1 and 1000 on --frames are what make "0" a bad value. No rest() is bound
        // here, so a second positional word such as "two.txt" is refused.
        line.flag("--headless", tool.headless)
            .value("--out", tool.out)
            .value("--frames", tool.frames, 1, 1000)
            .value("--seed", tool.seed)
            .value("--time", tool.time)
            .choice("--scene", tool.scene, {"stars", "blot"})
            .pair("--size", tool.size[0], tool.size[1])
            .repeated("--include", tool.includes)
            .positional("INPUT", tool.input);
        std::ostringstream err;
        const bool parsed = line.parse(c.args, err);
        EXPECT_EQ(parsed, c.error == nullptr);
        EXPECT_EQ(line.error(), c.error ? c.error : "");
        // The stream gets the error, a line break and the usage on a refusal, and must stay empty
        // on success.
        EXPECT_EQ(err.str(), c.error ? std::string(c.error) + "\nusage: tool INPUT [--headless] ...\n" : "");
    }
}

TEST(ToolCommandLine, StoresWhatWasGiven)
{
    ParsedTool tool;
    kovra::CommandLine line("usage\n");
    // Unlike in the table, --frames has no range here, so -4 is valid, and rest() collects the
    // positional words left over after INPUT.
    line.flag("--headless", tool.headless)
        .value("--out", tool.out)
        .value("--frames", tool.frames)
        .value("--seed", tool.seed)
        .value("--time", tool.time)
        .choice("--scene", tool.scene, {"stars", "blot"})
        .pair("--size", tool.size[0], tool.size[1])
        .repeated("--include", tool.includes)
        .positional("INPUT", tool.input)
        .rest(tool.extra);
    std::ostringstream err;
    // Options and positional words are mixed on purpose. "in.txt" is the first free word and
    // becomes INPUT, while "more" and the lone "-" go to the rest in their order. --out and
    // --include are both given twice, to show that a plain value is overwritten and a repeated one
    // grows.
    ASSERT_TRUE(line.parse({"--out", "a.png", "in.txt", "--frames", "-4", "--include", "x", "more", "--out", "b.png",
                            "--time", "2.5", "--scene", "blot", "--size", "640", "480", "--include", "y", "-"},
                           err));
    EXPECT_FALSE(tool.headless);
    EXPECT_EQ(tool.out, "b.png");  // the last one given
    EXPECT_EQ(tool.frames, -4);
    EXPECT_EQ(tool.seed, 7u);      // not given: the default stays
    EXPECT_EQ(tool.time, 2.5f);
    EXPECT_EQ(tool.scene, "blot");
    EXPECT_EQ(tool.size[0], 640.0f);
    EXPECT_EQ(tool.size[1], 480.0f);
    EXPECT_EQ(tool.includes, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(tool.input, "in.txt");
    EXPECT_EQ(tool.extra, (std::vector<std::string>{"more", "-"}));
    // given() tells an option that was present from one that merely holds its default.
    EXPECT_TRUE(line.given("--size"));
    EXPECT_FALSE(line.given("--seed"));
}

TEST(ToolCommandLine, RefusesALineWithoutARequiredOption)
{
    std::string type, id;
    kovra::CommandLine line("usage: demo --type TYPE --id ID\n");
    line.value("--type", type).required().value("--id", id).required();
    std::ostringstream err;
    // Only --type is given, so the error must name --id, the one still absent.
    EXPECT_FALSE(line.parse({"--type", "pipes"}, err));
    EXPECT_EQ(line.error(), "--id is required");
    EXPECT_EQ(err.str(), "--id is required\nusage: demo --type TYPE --id ID\n");
    // The same parser is used again: the earlier refusal must not stick, and the options may come
    // in the other order.
    EXPECT_TRUE(line.parse({"--id", "3", "--type", "pipes"}, err));
}

}  // namespace
