/*
 * Drives PipeBoard, its elements and PipeLeak directly, on tiny boards laid out by hand from
 * painted squares. The fixture holds both ends of the board's callbacks: the mouse position it
 * asks for, and the cursor kind, sounds and action_23 calls it sends. A test places elements with
 * add and fixed, joins them with weld or lets the board do it, advances time with run and checks
 * the state. PipeLeakTest adds leak settings to the same fixture and steps a leak by itself.
 */
#include "minigames/pipe_move/pipe_board.h"

#include "minigames/pipe_move/pipe_leak.h"
#include "minigames/testing/pictures.h"

#include "base/testing/log_capture.h"
#include "base/xml/xml_attributes_reader.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kovra::pipe_move {
namespace {

using minigames::testing::paint;
using minigames::testing::picture;
using Element = std::shared_ptr<PipeMoveElement>;

constexpr std::uint32_t opaque = 0xFF808080;
const Tulo::Color joint(255, 255, 255, 255);
// The values index the ends table in add and are compared with the sides the board returns, so
// their order matters.
enum Side { top = 0, left = 1, bottom = 2, right = 3 };

// A board laid out by hand: square elements with one full-edge connection on each side asked
// for, all of one colour, so that welding and linking can be driven directly.
class PipeBoardTest : public ::testing::Test {
protected:
    void SetUp() override { make_board({}); }

    // Values passed in are written after the defaults, so a test can override one of them or add a
    // key, named without the leading p/. The records are reset, but the mouse stays where it was
    // last put.
    void make_board(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        corvel::XmlAttributesReader r;
        r["p/@visible_pixel_alpha"] = "128";
        r["p/@attach_radius"] = "20";
        r["p/@attaching_time"] = "0.1";
        r["p/element/@detach_radius"] = "15";
        r["p/element/shift_mover_params/@accel_abs"] = "1000";
        r["p/element/shift_mover_params/@speed_max_abs"] = "10";
        r["p/element/shift_mover_params/@back_accel_abs"] = "1000";
        r["p/elements_creation_zone_0/@position"] = "0;0";
        r["p/elements_creation_zone_0/@dimensions"] = "10;10";
        for (const auto& [key, value] : values)
            r[std::string("p/") + key] = value;
        sounds.clear();
        actions_23 = 0;
        cursor = -1;
        settings = std::make_shared<PipeMoveSettings>(r, "p", [this] { return mouse; });
        settings->action_23 = [this] { ++actions_23; };
        board = std::make_unique<PipeBoard>(settings, [this](int kind) { cursor = kind; });
        // Keeps the name after the last slash. Without a slash rfind gives npos, and npos + 1
        // wraps to 0, which keeps the whole string.
        board->set_sound_sink([this](const std::string& path) { sounds.push_back(path.substr(path.rfind('/') + 1)); });
    }

    // The last constructor argument numbers the elements from 1 in order of creation. A side asked
    // for gets one connection, so weld and the checks use index 0.
    Element add(int x, int y, std::initializer_list<Side> sides, int size = 10, std::uint32_t word = opaque)
    {
        auto e = std::make_shared<PipeMoveElement>(*board, picture(size, size, word), picture(size, size),
                                                   math::Point2<int>{x, y}, static_cast<int>(board->elements().size()) + 1);
        // Ends are inclusive pixels: for size 10 the right side runs from (9, 0) to (9, 9). A
        // neighbour at x 10 has its left strip in column 10, so matching strips lie side by side
        // without overlapping.
        const int m = size - 1;
        for (const Side s : sides) {
            const math::Point2<int> ends[4][2] = {{{0, 0}, {m, 0}}, {{0, 0}, {0, m}}, {{0, m}, {m, m}}, {{m, 0}, {m, m}}};
            e->add_connection(ends[s][0], ends[s][1], joint, PipeMoveElement::side_direction(s));
        }
        board->elements().push_back(e);
        return e;
    }
    Element fixed(int x, int y, std::initializer_list<Side> sides)
    {
        Element e = add(x, y, sides);
        e->set_fixed();
        return e;
    }
    // a's connection on side sa welded to b's on sb, a resting where it is.
    static void weld(const Element& a, Side sa, const Element& b, Side sb)
    {
        a->on_welded({a->pixel_position(), {{{a, sa, 0}, {b, sb, 0}}}});
    }
    // The time passed is frames times dt: run(10) is 0.2 s, twice the attaching time of 0.1 s set
    // in make_board.
    void run(int frames, float dt = 0.02f)
    {
        for (int i = 0; i < frames; ++i)
            board->update(dt);
    }
    [[nodiscard]] int count(const char* sound) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    math::Point2<int> mouse;
    int cursor = -1;
    int actions_23 = 0;
    std::vector<std::string> sounds;
    std::shared_ptr<PipeMoveSettings> settings;
    std::unique_ptr<PipeBoard> board;
};

TEST_F(PipeBoardTest, AttachScanFindsThePlaceBeyondAMatchingStrip)
{
    // The place is (100, 10): there X's bottom strip lies on row 49, right above E's top strip on
    // row 50, both from x 110 to 119. The first row starts 2 pixels off each way, inside radius 5.
    // The next two start on the place, so just the length, or a blue lower by 1, can refuse them.
    const struct { const char* what; int length; Tulo::Color color; math::Point2<int> at; unsigned radius; bool found; } cases[] = {
        {"matching", 10, joint, {102, 12}, 5, true},
        {"longer strip", 11, joint, {100, 10}, 5, false},
        {"other blue", 10, Tulo::Color(255, 255, 254, 255), {100, 10}, 5, false},
        {"radius 0 on the place", 10, joint, {100, 10}, 0, true},
        {"radius 0 beside it", 10, joint, {101, 10}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board->elements().clear();
        // E at (100, 50) with its top strip (10, 0)-(19, 0); X's bottom strip (10, 39)-(19, 39).
        Element e = add(100, 50, {}, 40);
        e->add_connection({10, 0}, {19, 0}, joint, {0, -1});
        e->set_fixed();
        Element x = add(c.at.x(), c.at.y(), {}, 40);
        x->add_connection({10, 39}, {9 + c.length, 39}, c.color, {0, 1});
        const AttachResult res = board->attach_scan(*x, c.radius);
        ASSERT_EQ(res.size(), c.found ? 1u : 0u);
        if (c.found) {
            EXPECT_EQ(res.begin()->first, math::Point2<int>(100, 10));
            const auto& pair = res.begin()->second.at(0);
            EXPECT_EQ(pair.first.element.lock(), x);
            EXPECT_EQ(pair.first.side, bottom);
            EXPECT_EQ(pair.second.element.lock(), e);
            EXPECT_EQ(pair.second.side, top);
        }
    }
}

TEST_F(PipeBoardTest, ThePlaceWithTheSmallestXThenYComesFirst)
{
    // The places are (10, 0) and (10, 20), both within 20 of (12, 12). The second is nearer, about
    // 8 pixels against 12, yet (10, 0) comes first: x is equal and the smaller y decides.
    fixed(0, 0, {right});
    fixed(0, 20, {right});
    Element x = add(12, 12, {left});
    const AttachResult res = board->attach_scan(*x, 20);
    ASSERT_EQ(res.size(), 2u);
    EXPECT_EQ(res.begin()->first, math::Point2<int>(10, 0));
}

TEST_F(PipeBoardTest, VisiblePixelsOfAttachedElementsRefuseAPlace)
{
    // The blocker covers (15, 5) to (24, 14) and X (10, 0) to (19, 9), so they share a 5 by 5
    // corner. Alpha 0x7F is 127, one below the threshold of 128, and 0x80 is exactly on it.
    const struct { const char* alpha; std::uint32_t blocker; bool found; } cases[] = {
        {"128", 0x7F000000, true},   // faint pixels do not count
        {"128", 0x80000000, false},
        {"0", 0x00000000, false},    // every pixel counts: any overlap refuses
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocker);
        make_board({{"@visible_pixel_alpha", c.alpha}});
        fixed(0, 0, {right});
        Element blocker = add(15, 5, {}, 10, c.blocker);
        blocker->set_fixed();
        Element x = add(10, 0, {left});
        EXPECT_EQ(board->attach_scan(*x, 0).size(), c.found ? 1u : 0u);
    }
}

TEST_F(PipeBoardTest, PullingAnElementOffDropsWhatHungOnIt)
{
    // begin - A - B - C, nothing joined to the end.
    Element begin = fixed(0, 0, {right});
    Element a = add(10, 0, {left, right});
    Element b = add(20, 0, {left, right});
    Element c = add(30, 0, {left});
    weld(a, left, begin, right);
    weld(b, left, a, right);
    weld(c, left, b, right);
    ASSERT_TRUE(board->are_connected(c, begin));
    // Forget what the setup played, so that the count below is for the pulling alone.
    sounds.clear();
    a->on_detached(a->pixel_position());
    for (const Element& e : {a, b, c})
        EXPECT_FALSE(e->is_attached());
    EXPECT_EQ(count("element_detached"), 3);
    EXPECT_TRUE(begin->side(right).connections[0].is_free());
    EXPECT_FALSE(board->are_connected(c, begin));
}

TEST_F(PipeBoardTest, AnElementJoinedTwiceStaysWhenOnePathGoes)
{
    // begin at the corner; A right of it, D below it, B below A and right of D.
    Element begin = fixed(0, 0, {right, bottom});
    Element a = add(10, 0, {left, bottom});
    Element d = add(0, 10, {top, right});
    Element b = add(10, 10, {top, left});
    weld(a, left, begin, right);
    weld(d, top, begin, bottom);
    weld(b, top, a, bottom);
    weld(b, left, d, right);  // B's second joint
    // B loses its path through A but still reaches begin through D. Dropping whatever touched A
    // would wrongly take B along.
    a->on_detached(a->pixel_position());
    EXPECT_TRUE(b->is_attached());
    EXPECT_TRUE(d->is_attached());
    EXPECT_TRUE(board->is_joined_to_fixed(b));
}

TEST_F(PipeBoardTest, LooseElementsLyingInTheirPlacesAreWeldedInTurn)
{
    Element begin = fixed(0, 0, {right});
    Element a = add(10, 0, {left, right});  // in its place, never touched
    Element c = add(20, 0, {left});         // fits A's right side once A is welding
    Element away = add(50, 50, {left});     // fits nothing where it lies
    // One call starts both: A fits begin, and C fits A although A is still welding and not yet
    // attached. No update runs in between.
    board->weld_next_in_place(*begin);
    EXPECT_TRUE(a->is_welding());
    EXPECT_TRUE(c->is_welding());
    EXPECT_FALSE(away->is_welding());
    run(10);
    EXPECT_TRUE(c->is_attached());
    EXPECT_TRUE(board->are_connected(c, begin));
    EXPECT_EQ(count("element_start_welding"), 2);
}

TEST_F(PipeBoardTest, WaterCompletesAClosedPipeThatReachesTheEnd)
{
    Element begin = fixed(0, 0, {right});
    Element end = fixed(20, 0, {left});
    board->set_begin_element(begin);
    board->set_end_element(end);
    Element a = add(10, 0, {left, right});

    board->set_water_running(true);  // A lies loose: the water leaks at the begin element
    EXPECT_FALSE(board->is_complete());
    ASSERT_EQ(board->leaks().size(), 1u);
    // The opening is begin's right strip with the direction pointing out of the element. Begin
    // lies at the origin, so its own coordinates and the board's agree here.
    EXPECT_EQ(board->leaks()[0]->opening().begin, math::Point2<int>(9, 0));
    EXPECT_EQ(board->leaks()[0]->opening().end, math::Point2<int>(9, 9));
    EXPECT_EQ(board->leaks()[0]->opening().direction, math::Point2<int>(1, 0));
    board->set_water_running(false);
    EXPECT_TRUE(board->leaks().empty());

    weld(a, left, begin, right);
    weld(a, right, end, left);
    board->set_water_running(true);
    EXPECT_TRUE(board->is_complete());
    EXPECT_TRUE(board->leaks().empty());
    board->set_water_running(false);
    EXPECT_TRUE(board->is_complete());  // nothing sets it back
}

TEST_F(PipeBoardTest, APipeClosedShortOfTheEndIsNotComplete)
{
    // A has just a left side, so once it is welded no opening is left to leak. The end at x 40
    // stays unjoined, which shows that completion needs more than the absence of leaks.
    Element begin = fixed(0, 0, {right});
    board->set_begin_element(begin);
    board->set_end_element(fixed(40, 0, {left}));
    Element a = add(10, 0, {left});
    weld(a, left, begin, right);
    board->set_water_running(true);
    EXPECT_TRUE(board->leaks().empty());
    EXPECT_FALSE(board->is_complete());
}

TEST_F(PipeBoardTest, TheHighestOrderUnderTheMouseIsCaught)
{
    // The squares share (5, 5) to (9, 9), so the mouse at (7, 7) is over both and the order has to
    // decide.
    Element first = add(0, 0, {});
    Element second = add(5, 5, {});
    Element faint = add(30, 0, {}, 10, 0x09FFFFFF);
    Element seen = add(50, 0, {}, 10, 0x0AFFFFFF);
    mouse = {7, 7};
    first->set_order(5);
    second->set_order(3);
    EXPECT_EQ(board->element_under_mouse(), first);
    second->set_order(5);
    EXPECT_EQ(board->element_under_mouse(), first);  // equal orders: the first created
    second->set_order(6);
    EXPECT_EQ(board->element_under_mouse(), second);
    mouse = {31, 1};
    EXPECT_EQ(board->element_under_mouse(), nullptr);  // alpha 9
    mouse = {51, 1};
    EXPECT_EQ(board->element_under_mouse(), seen);     // alpha 10
}

TEST_F(PipeBoardTest, ADraggedElementSnapsSettlesAndIsWelded)
{
    // An element that settles while held plays element_attached, and once more after the release
    // has welded it. Released earlier, it goes from attaching straight to welding and plays it
    // once.
    const struct { const char* what; int release_after; std::vector<std::string> sounds; } cases[] = {
        {"released after settling", 40,
         {"element_catch", "element_start_attaching", "element_attached", "element_start_welding", "element_attached"}},
        {"released while settling", 1,
         {"element_catch", "element_start_attaching", "element_start_welding", "element_attached"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make_board({});
        Element begin = fixed(0, 0, {right});
        Element x = add(40, 40, {left});
        mouse = {45, 45};
        run(1);
        EXPECT_EQ(cursor, 1);  // the hand over a free element
        board->lbutton_down();
        EXPECT_TRUE(x->is_catched());
        run(1);
        EXPECT_EQ(cursor, 2);
        // X was grabbed at (45, 45), 5 pixels in from its corner (40, 40), so (18, 8) less 5 each
        // way gives (13, 3).
        mouse = {18, 8};  // the element follows to (13, 3), within 20 of its place (10, 0)
        run(2);
        EXPECT_EQ(x->image_state(), PipeMoveElement::image_state_attaching);
        EXPECT_EQ(actions_23, 1);
        // With the 2 frames above, a release after 1 more comes at most 0.06 s into the attaching,
        // which takes 0.1 s. After 40 more, 0.8 s, it is long over.
        run(c.release_after);
        board->lbutton_up();
        run(40);
        EXPECT_TRUE(x->is_attached());
        EXPECT_EQ(x->pixel_position(), math::Point2<int>(10, 0));
        EXPECT_FALSE(x->side(left).connections[0].is_free());
        EXPECT_EQ(sounds, c.sounds);
    }
}

TEST_F(PipeBoardTest, AWeldedElementIsPulledOffOnlyBeyondTheDetachRadius)
{
    Element begin = fixed(0, 0, {right});
    Element x = add(10, 0, {left});
    weld(x, left, begin, right);
    mouse = {15, 5};
    board->lbutton_down();
    mouse = {20, 5};  // 5 of 15
    run(1);
    board->lbutton_up();
    run(20);
    EXPECT_TRUE(x->is_attached());  // welded again
    mouse = {15, 5};
    board->lbutton_down();
    mouse = {15, 45};  // pulled 40: beyond the detach radius and out of the attach radius
    // X follows to (10, 40), 40 below its place, so neither the 15 that hold it nor the 20 that
    // would draw it back apply.
    run(40);
    EXPECT_FALSE(x->is_attached());
    EXPECT_EQ(x->image_state(), PipeMoveElement::image_state_not_attached);
    EXPECT_TRUE(begin->side(right).connections[0].is_free());

    // A fixed element is remembered as caught but never picked up.
    board->lbutton_up();
    mouse = {5, 5};
    board->lbutton_down();
    EXPECT_FALSE(begin->is_catched());
}

TEST_F(PipeBoardTest, WhileTheWaterRunsTheButtonsDoNothing)
{
    fixed(0, 0, {right});
    Element x = add(40, 40, {left});
    board->set_water_running(true);
    // The mouse lies on X, so without the running water this press would catch it, as it does in
    // the drag test.
    mouse = {45, 45};
    board->lbutton_down();
    EXPECT_FALSE(x->is_catched());
}

TEST_F(PipeBoardTest, ColourStepsTruncate)
{
    // A step below one per frame: rising channels stall, falling ones drop by one.
    make_board({{"element/@color_change_time", "100"}, {"element/@not_attached_color", "0;0;0"}});
    Element x = add(0, 0, {});
    x->set_color(Tulo::Color(100, 100, 100, 100));
    // 255 / 100 * 0.02 gives 0.051. A falling 100 becomes 99.949 and is cut to 99; a rising 100
    // becomes 100.051 and is cut back to 100.
    run(1, 0.02f);  // step 0.051
    EXPECT_EQ(x->color(), Tulo::Color(99, 99, 99, 100));  // alpha rises toward 255 and stalls
}

class PipeLeakTest : public PipeBoardTest {
protected:
    // The drop image is loaded into the board, so it has to be loaded again after each make_board.
    // The leak is built on that board, which the next call replaces, so let go of the old leak
    // first.
    std::shared_ptr<PipeLeak> leak(const char* rate, const char* play_time, const char* speeds)
    {
        make_board({{"@leak_spots_per_sec", rate}, {"@leak_spot_play_time", play_time},
                    {"@leak_spot_speed_interval", speeds}, {"@leak_image_path", "drop"}});
        board->preload_image("drop", picture(4, 6, 0xFF0000FF));
        return std::make_shared<PipeLeak>(PipeLeak::Opening{{40, 100}, {49, 100}, {0, -1}}, *board);
    }
};

TEST_F(PipeLeakTest, DropsComeAtTheRateWithTheRemainderCarried)
{
    // At 10 per second a frame of 0.05 s earns half a drop: none after one frame, 1 after two, 2
    // after four. A frame of 0.25 s earns 2.5, so 2 come at once and the carried halves make 5
    // after the second. The play time of 100 keeps drops from expiring meanwhile.
    const struct { const char* rate; float dt; int frames; std::size_t drops; } cases[] = {
        {"10", 0.05f, 1, 0}, {"10", 0.05f, 2, 1}, {"10", 0.05f, 4, 2}, {"10", 0.25f, 1, 2}, {"10", 0.25f, 2, 5},
        {"0", 0.25f, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " per second, " << c.frames << " x " << c.dt);
        auto l = leak(c.rate, "100", "20;40");
        for (int i = 0; i < c.frames; ++i)
            l->update(c.dt);
        EXPECT_EQ(l->drops().size(), c.drops);
    }
}

TEST_F(PipeLeakTest, DropsStartOnTheConnectionAndFlyOutward)
{
    platform::srand(7);
    // Equal ends of the speed interval leave one possible speed, 20. At 100 per second, 0.1 s
    // gives the 10 drops checked below.
    auto l = leak("100", "100", "20;20");
    l->update(0.1f);
    ASSERT_EQ(l->drops().size(), 10u);
    for (const auto& [start, drop] : l->drops().entries()) {
        EXPECT_EQ(drop->velocity(), math::Point2<float>(0.0f, -20.0f));
        // Emitted on row 100 and moved for one update.
        EXPECT_GE(drop->position().x(), 40.0f);
        EXPECT_LE(drop->position().x(), 49.0f);
        EXPECT_FLOAT_EQ(drop->position().y(), 100.0f - 20.0f * 0.1f);
        EXPECT_GE(drop->angle(), 0.0f);
        EXPECT_LE(drop->angle(), 6.2831855f);
    }
}

TEST_F(PipeLeakTest, ADropWithoutLifetimeIsGoneAtOnce)
{
    auto l = leak("10", "0", "20;40");
    // Two drops are due in this update, so an empty list comes from the play time of 0 and not
    // from the rate.
    l->update(0.25f);
    EXPECT_EQ(l->drops().size(), 0u);
}

}  // namespace
}  // namespace kovra::pipe_move
