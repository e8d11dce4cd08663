/*
 * Pins down the side numbering of the pipe grid, 0 up, 1 right, 2 down and 3 left, with y growing
 * downwards, and the arithmetic built on it. Tables of inputs and expected results run through
 * wrapping, turning, facing and stepping; then letters are turned into sides, where a wrong letter
 * must throw.
 */
#include "minigames/pipe/pipe_direction.h"

#include "base/exception.h"

#include <gtest/gtest.h>

namespace kovra::pipe {
namespace {

TEST(PipeDirection, TurnsWrapsAndSteps)
{
    // In C++ -9 % 4 is -1, so a plain remainder would miss the 3 expected here.
    const struct { int value, n, wrapped; } wraps[] = {{-1, 4, 3}, {-9, 4, 3}, {4, 4, 0}, {7, 4, 3}, {2, 4, 2}};
    for (const auto& c : wraps)
        EXPECT_EQ(wrap(c.value, c.n), c.wrapped) << c.value;

    const struct { Direction d; int rotation; Direction turned; Direction facing; math::Point2i step; } sides[] = {
        {0, 1, 1, 2, {0, -1}}, {1, 3, 0, 3, {1, 0}}, {2, -1, 1, 0, {0, 1}}, {3, 6, 1, 1, {-1, 0}},
    };
    for (const auto& c : sides) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(rotate_direction(c.d, c.rotation), c.turned);
        EXPECT_EQ(opposite(c.d), c.facing);
        EXPECT_EQ(neighbour({5, 5}, c.d), math::Point2i(5 + c.step.x(), 5 + c.step.y()));
    }
}

TEST(PipeDirection, LettersAreTheOnlySides)
{
    EXPECT_EQ(direction_from_letter('U'), 0);
    EXPECT_EQ(direction_from_letter('R'), 1);
    EXPECT_EQ(direction_from_letter('D'), 2);
    EXPECT_EQ(direction_from_letter('L'), 3);
    for (const char bad : {'u', 'X', '\0'}) {
        try {
            (void)direction_from_letter(bad);
            ADD_FAILURE() << "no error for " << static_cast<int>(bad);
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "UNREACHABLE POINT REACHED");
        }
    }
}

}  // namespace
}  // namespace kovra::pipe
