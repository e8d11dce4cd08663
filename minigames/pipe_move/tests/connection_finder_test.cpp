/*
 * Checks how coloured marks in a mask become connections on the sides of an element. A test paints
 * the element image and the mask, runs the finder through the fixture, and compares the side, both
 * end pixels and the colour of what was found. The last test skips the finder and calls the
 * element directly. Image and mask belong to the fixture, so paint adds up within one test but not
 * from one test to the next.
 */
#include "minigames/pipe_move/connection_finder.h"

#include "minigames/pipe_move/pipe_board.h"
#include "minigames/testing/pictures.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"

#include <gtest/gtest.h>

namespace kovra::pipe_move {
namespace {

using minigames::testing::paint;
using minigames::testing::picture;

constexpr std::uint32_t body = 0xFF808080;
constexpr std::uint32_t red = 0xFFFF0000;
constexpr std::uint32_t green = 0xFF00FF00;

// The side is the element's index: 0 top, 1 left, 2 bottom, 3 right. Both end points are inclusive
// pixels of the element image, not of the mask.
struct Found {
    int side;
    int x0, y0, x1, y1;
    std::uint32_t color;
};

// Runs the finder over a 10 x 6 element whose opaque body and marks the test paints.
class ConnectionFinderTest : public ::testing::Test {
protected:
    // An empty reader and a null mouse are enough, as these tests need neither tuning values nor a
    // pointer. The board is built from the settings, so the settings member must stay declared
    // before it.
    ConnectionFinderTest()
        : settings(std::make_shared<PipeMoveSettings>(corvel::XmlAttributesReader(), "p", nullptr)),
          board(settings, nullptr)
    {
    }

    // Makes a new element for the call, so connections from an earlier call cannot leak into the
    // result. The finder does its work in its constructor and leaves the result in the element's
    // sides.
    std::vector<Found> find(math::Point2<int> offset = {0, 0})
    {
        auto element = std::make_shared<PipeMoveElement>(board, image, picture(10, 6), math::Point2<int>{}, 1);
        const ConnectionFinder finder(*element, offset, mask);
        std::vector<Found> found;
        // Results come out by side index, so expected lists must name the top strip before the
        // bottom or right one.
        for (int side = 0; side < PipeMoveElement::side_count; ++side)
            for (const auto& c : element->side(side).connections)
                found.push_back({side, c.begin.x(), c.begin.y(), c.end.x(), c.end.y(),
                                 static_cast<std::uint32_t>(c.color.ToInt())});
        return found;
    }

    std::shared_ptr<PipeMoveSettings> settings;
    PipeBoard board;
    std::shared_ptr<Tulo::MemoryImage> image = picture(10, 6);
    std::shared_ptr<Tulo::MemoryImage> mask = picture(12, 8);
};

void expect_found(const std::vector<Found>& got, std::initializer_list<Found> expected)
{
    // A fatal failure leaves this helper only, not the calling test, but it keeps the indexing
    // below from running past the end of the found list.
    ASSERT_EQ(got.size(), expected.size());
    std::size_t i = 0;
    for (const Found& e : expected) {
        const Found& g = got[i++];
        EXPECT_EQ(g.side, e.side);
        EXPECT_EQ(math::Point2<int>(g.x0, g.y0), math::Point2<int>(e.x0, e.y0));
        EXPECT_EQ(math::Point2<int>(g.x1, g.y1), math::Point2<int>(e.x1, e.y1));
        EXPECT_EQ(g.color, e.color);
    }
}

TEST_F(ConnectionFinderTest, AStripOpensAwayFromTheBody)
{
    // The numbers after the picture are x, y, width and height: 2 and 5 cover columns 2 to 6,
    // hence strips that end at x = 6.
    paint(*image, 2, 0, 5, 6, body);
    paint(*mask, 2, 0, 5, 1, red);  // top row of the body: opens upward
    paint(*mask, 2, 5, 5, 1, green);  // bottom row: opens downward
    testing::LogCapture log;
    expect_found(find(), {{0, 2, 0, 6, 0, red}, {2, 2, 5, 6, 5, green}});
    EXPECT_EQ(log.text(), "");
}

TEST_F(ConnectionFinderTest, VerticalStripsAndTheOffsetIntoTheMask)
{
    paint(*image, 0, 1, 10, 4, body);
    // The element lies at (2, 1) in the mask: its column 9 is the mask's column 11.
    paint(*mask, 11, 2, 1, 4, red);
    // Mask rows 2 to 5 less the offset's 1 give element rows 1 to 4, and column 9 is the body's
    // right edge, so the strip lands on side 3.
    expect_found(find({2, 1}), {{3, 9, 1, 9, 4, red}});
}

TEST_F(ConnectionFinderTest, TwoColoursSideBySideAreTwoConnections)
{
    // The marks touch at columns 3 and 4 of the same row; the change of colour alone has to split
    // them.
    paint(*image, 0, 0, 10, 6, body);
    paint(*mask, 0, 5, 4, 1, red);
    paint(*mask, 4, 5, 4, 1, green);
    expect_found(find(), {{2, 0, 5, 3, 5, red}, {2, 4, 5, 7, 5, green}});
}

TEST_F(ConnectionFinderTest, ShapesOtherThanOnePixelStripsAreReported)
{
    paint(*image, 0, 2, 10, 4, body);
    paint(*mask, 3, 2, 1, 1, red);  // one pixel: reported, handled as horizontal
    testing::LogCapture log;
    // Width and height are both 1, so the exclusive or is false and the check reports. The body
    // lies below the pixel, so it still opens upward.
    expect_found(find(), {{0, 3, 2, 3, 2, red}});
    EXPECT_EQ(log.expectations("(connection_size.x() == 1) ^ (connection_size.y() == 1)"), 1);

    paint(*mask, 3, 2, 1, 1, 0);
    paint(*mask, 0, 2, 4, 2, green);  // two rows thick: its sides are its first and last row
    log.clear();
    // Here neither dimension is 1, which fails the same check. The outer line is the upper of the
    // two rows, y = 2.
    expect_found(find(), {{0, 0, 2, 3, 2, green}});
    EXPECT_EQ(log.expectations("(connection_size.x() == 1) ^ (connection_size.y() == 1)"), 1);
}

TEST_F(ConnectionFinderTest, MarksOnTransparentPixelsOrOutsideTheMaskCountForNothing)
{
    paint(*image, 0, 0, 10, 2, body);
    paint(*mask, 0, 3, 10, 1, red);  // under transparent pixels of the element
    expect_found(find(), {});
    expect_found(find({20, 20}), {});  // element outside the mask
}

TEST_F(ConnectionFinderTest, ADirectionWithoutASideIsReported)
{
    auto element = std::make_shared<PipeMoveElement>(board, image, picture(10, 6), math::Point2<int>{}, 1);
    testing::LogCapture log;
    // A diagonal matches none of the four side directions, so no side may receive the connection.
    element->add_connection({0, 0}, {3, 0}, Tulo::Color(1, 2, 3), {1, 1});
    EXPECT_EQ(log.expectations("success"), 1);
    for (int side = 0; side < PipeMoveElement::side_count; ++side)
        EXPECT_TRUE(element->side(side).connections.empty());
}

}  // namespace
}  // namespace kovra::pipe_move
