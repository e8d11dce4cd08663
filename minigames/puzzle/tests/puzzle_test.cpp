/*
 * Plays whole puzzles over small pictures held in memory and checks the cutting, dragging,
 * snapping, scattering and drawing. Table supplies the pictures, mouse position and settings, and
 * records sounds and attach calls. A test changes its fields first and then calls game(), since
 * the cutting and scattering happen in create(). After that it moves the mouse by assigning to the
 * table, sends button events, and calls update() to let the game react. Pieces are addressed by
 * their index in cut order, so the mask of a test decides which piece is which.
 */
#include "minigames/puzzle/puzzle.h"

#include "minigames/puzzle/piece.h"
#include "minigames/puzzle/puzzle_settings.h"
#include "minigames/testing/pictures.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/testing/log_capture.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <map>
#include <string>
#include <vector>

namespace kovra::puzzle {
namespace {

using minigames::testing::paint;
using minigames::testing::picture;
using minigames::testing::pixel;
using Point = math::Point2<int>;

// Opaque mask colours with alpha in the top byte. What matters is only that they differ from one
// another and from black.
constexpr std::uint32_t A = 0xFFFF0000;
constexpr std::uint32_t B = 0xFF00FF00;
constexpr std::uint32_t C = 0xFF0000FF;
// Regions of this colour become pieces that are settled on their place from the start.
constexpr std::uint32_t black = 0xFF000000;

// A puzzle over pictures held in memory: board, picture and mask by path, sounds recorded.
struct Table {
    // Shared with the running game; a test that edits a picture must do so before game(), because
    // the pieces are cut there.
    std::map<std::string, std::shared_ptr<Tulo::MemoryImage>> images;
    std::vector<std::string> sounds;
    // Read through a callback at each query, so assigning to it moves the mouse of a game already
    // created.
    Point mouse;
    int attached = 0;
    // With this default a piece's home on the screen is (100, 100) plus its home offset, a
    // position several tests write out as numbers.
    Point image_pos{100, 100};
    Point screen_size{400, 300};
    unsigned shadow_alpha = 128;
    unsigned attach_distance = 5;
    float initial_speed = 0.5f;
    float acceleration = 2.0f;

    // The board and the picture are flat colours of the mask's size, so any pixel read later can
    // be told by its colour.
    explicit Table(std::shared_ptr<Tulo::MemoryImage> mask, std::uint32_t picture_word = 0xFF808080)
    {
        images["mask"] = mask;
        images["picture"] = picture(mask->GetWidth(), mask->GetHeight(), picture_word);
        images["board"] = picture(mask->GetWidth(), mask->GetHeight(), 0xFF202020);
    }

    // The callbacks keep a pointer to this table, so it must outlive the game and must not be
    // moved or copied in its place.
    minigames::GameMedia media()
    {
        minigames::GameMedia m;
        m.load_image = [this](const std::string& path, bool) -> std::shared_ptr<Tulo::Image> {
            const auto found = images.find(path);
            // An unknown path gives null, which is how a test plays a picture that does not load.
            return found == images.end() ? nullptr : found->second;
        };
        m.play_sound = [this](const std::string& path, bool) {
            sounds.push_back(path);
            return 1;
        };
        return m;
    }

    // Sizes, alpha and speeds are copied at this point, so changing those fields later has no
    // effect on a game already made. The mouse and the attach counter stay linked to the table.
    std::shared_ptr<PuzzleSettings> settings()
    {
        auto s = std::make_shared<PuzzleSettings>("picture", "mask", "board", screen_size, image_pos,
                                                  [this] { return mouse; }, Point{3, 4}, shadow_alpha,
                                                  attach_distance, initial_speed, acceleration);
        s->attach = [this] { ++attached; };
        return s;
    }

    std::unique_ptr<Puzzle> game()
    {
        auto g = std::make_unique<Puzzle>(media());
        g->create(settings());
        return g;
    }
};

// Regions are numbered by the first pixel met when going down each column, columns left to right.
// In the last case this gives (0, 0), (0, 5), (10, 0), (10, 5), and the two A blocks stay apart
// because they share just the corner at (10, 5).
TEST(PuzzleCutting, RegionsBecomePiecesInColumnOrderAndBlackOnesAreFixed)
{
    struct Expected {
        Point home;
        int width, height;
        bool settled;
    };
    // Builds a 20 x 10 mask of one base colour and lets the case paint further regions over it.
    const auto with = [](std::uint32_t base, auto&& paint_more) {
        auto mask = picture(20, 10, base);
        paint_more(*mask);
        return mask;
    };
    const struct {
        const char* what;
        std::shared_ptr<Tulo::MemoryImage> mask;
        std::vector<Expected> pieces;
    } cases[] = {
        {"one colour", picture(20, 10, A), {{{0, 0}, 20, 10, false}}},
        {"all black", picture(20, 10, black), {{{0, 0}, 20, 10, true}}},
        {"transparent black counts as black", picture(20, 10, 0), {{{0, 0}, 20, 10, true}}},
        {"left part loose, right part fixed",
         with(A, [](Tulo::MemoryImage& m) { paint(m, 12, 0, 8, 10, black); }),
         {{{0, 0}, 12, 10, false}, {{12, 0}, 8, 10, true}}},
        {"an enclosed region is a piece of its own",
         with(A, [](Tulo::MemoryImage& m) { paint(m, 5, 3, 4, 2, B); }),
         {{{0, 0}, 20, 10, false}, {{5, 3}, 4, 2, false}}},
        {"same colour touching at a corner only: two pieces",
         with(B, [](Tulo::MemoryImage& m) {
             paint(m, 0, 0, 10, 5, A);
             paint(m, 10, 5, 10, 5, A);
         }),
         {{{0, 0}, 10, 5, false}, {{0, 5}, 10, 5, false}, {{10, 0}, 10, 5, false}, {{10, 5}, 10, 5, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table t(c.mask);
        const auto game = t.game();
        ASSERT_TRUE(game->ready());
        ASSERT_EQ(game->pieces().size(), c.pieces.size());
        // The game is complete from the start exactly when each expected piece is fixed, as with
        // the all-black mask.
        bool all_settled = true;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const Piece& p = *game->pieces()[i];
            EXPECT_EQ(p.home_offset(), c.pieces[i].home) << i;
            EXPECT_EQ(p.image()->GetWidth(), c.pieces[i].width) << i;
            EXPECT_EQ(p.image()->GetHeight(), c.pieces[i].height) << i;
            EXPECT_EQ(p.is_settled(), c.pieces[i].settled) << i;
            all_settled = all_settled && c.pieces[i].settled;
        }
        EXPECT_EQ(game->is_complete(), all_settled);
    }
}

TEST(PuzzleCutting, APieceHoldsOnlyItsRegionAndAShadowOfItsAlpha)
{
    auto mask = picture(20, 10, A);
    paint(*mask, 5, 3, 4, 2, B);
    Table t(mask, 0xFF336699);
    // Must come before game(), as the shadow's alpha is worked out from the picture during the
    // cutting.
    paint(*t.images["picture"], 0, 0, 1, 1, 0x00336699);  // one fully transparent picture pixel
    t.shadow_alpha = 255;
    const auto game = t.game();
    // The outer region holds pixel (0, 0), so it is cut first. Its box still spans the full 20 x
    // 10 around the enclosed B block at x 5 to 8, y 3 to 4.
    const Piece& outer = *game->pieces()[0];
    EXPECT_EQ(pixel(*outer.image(), 1, 1), 0xFF336699u);
    EXPECT_EQ(pixel(*outer.image(), 6, 4), 0u);  // the enclosed region is a hole
    EXPECT_EQ(pixel(*outer.shadow_image(), 1, 1), 254u << 24);  // (255 x 255) >> 8
    EXPECT_EQ(pixel(*outer.shadow_image(), 0, 0), 0u);
    EXPECT_EQ(pixel(*outer.shadow_image(), 6, 4), 0u);
}

TEST(PuzzleCutting, AShadowAlphaAbove256DoesNotWrap)
{
    Table t(picture(4, 4, A));
    // 300 x 255 / 256 is 298, which would wrap to 42 in one byte; the result has to stop at 255
    // instead.
    t.shadow_alpha = 300;
    const auto game = t.game();
    EXPECT_EQ(pixel(*game->pieces()[0]->shadow_image(), 0, 0), 255u << 24);
}

TEST(Puzzle, ADroppedPieceSnapsWithinTheAttachDistanceOnly)
{
    // Offsets are from the home position and the distance is straight-line: (3, 4) is exactly 5
    // away and snaps, (4, 4) is about 5.66 away and does not.
    const struct { unsigned distance; Point off; bool snaps; } cases[] = {
        {5, {3, 4}, true},    // exactly the distance
        {5, {4, 4}, false},
        {5, {-5, 0}, true},
        {0, {0, 0}, true},    // no distance: only an exact drop
        {0, {1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distance << " " << c.off.x() << ";" << c.off.y());
        Table t(picture(20, 10, A));
        t.attach_distance = c.distance;
        const auto game = t.game();
        Piece& piece = *game->pieces()[0];
        // The piece is taken 2 pixels in from its corner, and the later mouse position adds the
        // same 2, so the corner lands at home plus the case's offset.
        t.mouse = {piece.position().x() + 2, piece.position().y() + 2};
        game->lbutton_down();
        ASSERT_TRUE(piece.is_caught());
        t.mouse = {100 + c.off.x() + 2, 100 + c.off.y() + 2};  // home is image_pos (100, 100)
        // A step of zero time is enough to move the held piece and refresh the cursor, which shows
        // before the release whether the piece would snap.
        game->update(0.0f);
        EXPECT_EQ(game->cursor(), c.snaps ? corvel::mini_game_cursor_attach : corvel::mini_game_cursor_dragging);
        game->lbutton_up();
        EXPECT_FALSE(piece.is_caught());
        EXPECT_EQ(piece.is_attached(), c.snaps);
        EXPECT_EQ(t.attached, c.snaps ? 1 : 0);
        // The whole list is compared, so a sound played twice or in another order fails too.
        const std::vector<std::string> sounds = {
            "data//sound//game//puzzle//element_catch",
            c.snaps ? "data//sound//game//puzzle//element_release_correct"
                    : "data//sound//game//puzzle//element_release_wrong"};
        EXPECT_EQ(t.sounds, sounds);
        // An attached piece cannot be taken again.
        game->lbutton_down();
        // The mouse has not moved since the drop, so a piece that stayed loose is under it and is
        // caught again.
        EXPECT_EQ(piece.is_caught(), !c.snaps);
    }
}

// Snaps the only piece of a one-colour puzzle at once.
void snap(Table& t, Puzzle& game)
{
    Piece& piece = *game.pieces()[0];
    // Laying the piece exactly on its home makes the distance 0, so it snaps whatever attach
    // distance the table has. This relies on the default image_pos.
    piece.set_position({100, 100});
    t.mouse = {101, 101};
    // Press and release follow each other without an update(), so the snap has begun but its
    // progress has not yet moved.
    game.lbutton_down();
    game.lbutton_up();
    ASSERT_TRUE(piece.is_attached());
}

TEST(Puzzle, TheSnapAcceleratesAndSettlesWhereProgressReachesOne)
{
    // s = 0.5, a = 2, dt = 0.1: progress after k frames = 0.01 k (k + 1) + 0.05 k.
    Table t(picture(20, 10, A));
    const auto game = t.game();
    snap(t, *game);
    const Piece& piece = *game->pieces()[0];
    // The speed is raised before it is applied: frame k adds (0.5 + 0.2 k) x 0.1. That makes 0.07
    // after the first frame and 0.56 + 0.35 = 0.91 after the seventh, still short of 1.
    for (int k = 1; k <= 7; ++k) {
        game->update(0.1f);
        EXPECT_NEAR(piece.progress(), 0.01f * k * (k + 1) + 0.05f * k, 1e-5f) << k;
        EXPECT_FALSE(game->is_complete());
    }
    // The eighth frame would reach 0.72 + 0.40 = 1.12, so progress is held at exactly 1 and the
    // piece settles.
    game->update(0.1f);
    EXPECT_TRUE(piece.is_settled());
    EXPECT_EQ(piece.progress(), 1.0f);
    EXPECT_TRUE(game->is_complete());
}

TEST(Puzzle, WithoutSpeedOrAccelerationASnappedPieceNeverSettles)
{
    Table t(picture(20, 10, A));
    // At least one of the two must be above zero for progress to grow; with both at zero the piece
    // stays attached but unsettled, and the game cannot complete.
    t.initial_speed = 0.0f;
    t.acceleration = 0.0f;
    const auto game = t.game();
    snap(t, *game);
    for (int i = 0; i < 1000; ++i)
        game->update(0.1f);
    EXPECT_FALSE(game->is_complete());
}

TEST(Puzzle, TheTopmostVisiblePixelUnderTheMouseTakesThePiece)
{
    // A: column 0; B: an L whose box holds the C pixel (3, 0), transparent in B.
    auto mask = picture(4, 4, B);
    paint(*mask, 0, 0, 1, 4, A);
    paint(*mask, 3, 0, 1, 1, C);
    Table t(mask);
    const auto game = t.game();
    ASSERT_EQ(game->pieces().size(), 3u);
    Piece& a = *game->pieces()[0];
    Piece& b = *game->pieces()[1];
    Piece& c = *game->pieces()[2];
    // B's box starts at mask column 1, so the C pixel is its (2, 0) and falls on screen pixel
    // (302, 20). C itself is put far away so that it cannot be hit.
    b.set_position({300, 20});
    c.set_position({0, 0});
    // B comes after A in cut order and so lies above it. A is taken only where B's pixel is
    // transparent, not wherever the two boxes overlap.
    const struct { const char* what; Point a_at; Point mouse; Piece* taken; } cases[] = {
        {"A under B's transparent corner", {302, 20}, {302, 20}, &a},
        {"A under B's opaque pixel: B lies above", {301, 20}, {301, 20}, &b},
        {"nothing under the corner", {0, 200}, {302, 20}, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        a.set_position(k.a_at);
        t.mouse = k.mouse;
        EXPECT_EQ(game->piece_under_mouse().get(), k.taken);
        // The cursor is worked out in update(), so it has to run before the cursor is compared.
        game->update(0.0f);
        EXPECT_EQ(game->cursor(), k.taken ? corvel::mini_game_cursor_hand : corvel::mini_game_cursor_pointer);
    }
}

TEST(Puzzle, ReleasingWithNothingHeldAndTheRightButtonDoNothing)
{
    Table t(picture(20, 10, A));
    const auto game = t.game();
    const Point start = game->pieces()[0]->position();
    // The mouse rests on the piece, so it is the missing left press, and not a miss, that keeps
    // the piece from being taken.
    t.mouse = {start.x() + 1, start.y() + 1};
    game->lbutton_up();
    game->rbutton_down();
    game->rbutton_up();
    game->update(0.1f);
    EXPECT_TRUE(t.sounds.empty());
    EXPECT_EQ(t.attached, 0);
    EXPECT_FALSE(game->pieces()[0]->is_caught());
    EXPECT_EQ(game->pieces()[0]->position(), start);
}

TEST(Puzzle, AHeldPieceFollowsTheMouseAtItsGrabOffset)
{
    Table t(picture(20, 10, A));
    const auto game = t.game();
    Piece& piece = *game->pieces()[0];
    piece.set_position({10, 20});
    // The grab offset is (15 - 10, 27 - 20) = (5, 7), so with the mouse at (40, 50) the piece's
    // corner is at (35, 43).
    t.mouse = {15, 27};
    game->lbutton_down();
    t.mouse = {40, 50};
    game->update(0.1f);
    EXPECT_EQ(piece.position(), Point(35, 43));
    game->lbutton_up();
    // That drop was far beyond the attach distance from home, so the piece stays loose; moving the
    // mouse away shows that it no longer follows.
    t.mouse = {0, 0};
    game->update(0.1f);
    EXPECT_EQ(piece.position(), Point(35, 43));  // dropped where it was let go
}

TEST(Puzzle, LoosePiecesStartAroundTheBoardInsideTheScreen)
{
    // 24 pieces of 2 x 10 on a board of 48 x 10 at (100, 100), screen 400 x 300.
    auto mask = picture(48, 10, A);
    // B stripes start at x = 2, 6 and so on up to 46, leaving A stripes of equal width between
    // them: 12 of each colour, none touching another of its own.
    for (int x = 2; x < 48; x += 4)
        paint(*mask, x, 0, 2, 10, B);
    for (const std::uint32_t seed : {1u, 7u, 12345u}) {
        // The starting places are random, so the seed has to be set before game() to make each run
        // repeatable.
        platform::srand(seed);
        Table t(mask);
        const auto game = t.game();
        ASSERT_EQ(game->pieces().size(), 24u);
        for (const auto& p : game->pieces()) {
            const Point at = p->position();
            const int w = p->image()->GetWidth();
            const int h = p->image()->GetHeight();
            EXPECT_GE(at.x(), 0);
            EXPECT_GE(at.y(), 0);
            EXPECT_LE(at.x() + w, 400);
            EXPECT_LE(at.y() + h, 300);
            // The edges are half-open: a piece whose right side is at x = 100 or whose left side
            // is at 148 touches the board without overlapping it.
            const bool overlaps_board = at.x() < 148 && at.x() + w > 100 && at.y() < 110 && at.y() + h > 100;
            EXPECT_FALSE(overlaps_board) << at.x() << ";" << at.y();
        }
    }
}

// A loose piece of 12 x 10 with its shadow 3 right and 4 down kept within the area (20, 30) to
// (200, 150): moved the least way in, the left and top edges first where it cannot fit; a placed
// piece stays where it lies.
TEST(Puzzle, LoosePiecesAreMovedIntoTheAreaTheHostGives)
{
    auto mask = picture(24, 10, A);
    paint(*mask, 12, 0, 12, 10, black);  // the right half is fixed on its place
    const struct {
        // For this piece the furthest corner that fits is (200 - 15, 150 - 14) = (185, 136). In
        // the last case that limit would be (15, 21), before the area's own corner, so the corner
        // (20, 30) wins.
        Point at;
        Point kept;
        math::Rect2<int> area{20, 30, 200, 150};
    } cases[] = {
        {{50, 60}, {50, 60}},                      // inside: left alone
        {{15, 60}, {20, 60}},                      // over the left edge
        {{50, 25}, {50, 30}},                      // over the top
        {{190, 60}, {185, 60}},                    // with its shadow over the right (12 + 3)
        {{50, 140}, {50, 136}},                    // with its shadow over the bottom (10 + 4)
        {{-40, 400}, {20, 136}},                   // off two edges
        {{50, 60}, {20, 30}, {20, 30, 30, 35}},    // an area smaller than the piece
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x()) + ";" + std::to_string(c.at.y()));
        Table t(mask);
        const auto game = t.game();
        ASSERT_EQ(game->pieces().size(), 2u);
        Piece& loose = *game->pieces()[0];
        Piece& fixed = *game->pieces()[1];
        ASSERT_FALSE(loose.is_attached());
        ASSERT_TRUE(fixed.is_settled());
        loose.set_position(c.at);
        // Put outside the area on purpose: were placed pieces moved as well, this one would not
        // still be here afterwards.
        fixed.set_position({-50, -50});
        game->keep_loose_pieces_within(c.area);
        EXPECT_EQ(loose.position(), c.kept);
        EXPECT_EQ(fixed.position(), Point(-50, -50));
    }
}

TEST(Puzzle, WithoutRoomAroundTheBoardPiecesStartOnTheirPlaceStillLoose)
{
    Table t(picture(20, 10, A));
    // No spot in an empty screen can hold the piece, so it falls back to its home, here (0, 0).
    // Lying there is not enough for completion, as the piece has not been dropped and snapped.
    t.screen_size = {0, 0};
    t.image_pos = {0, 0};
    const auto game = t.game();
    EXPECT_EQ(game->pieces()[0]->position(), Point(0, 0));
    EXPECT_FALSE(game->is_complete());
}

TEST(Puzzle, MissingPicturesOrOtherSettingsLeaveTheGameHarmless)
{
    Tulo::MemoryImage screen;
    screen.SetSize(64, 48);
    Tulo::Graphics g(&screen);
    // The first three names remove one picture each; the empty one removes nothing and stands for
    // settings of another type.
    for (const char* missing : {"board", "picture", "mask", ""}) {
        SCOPED_TRACE(missing);
        Table t(picture(20, 10, A));
        t.images.erase(missing);
        testing::LogCapture log;
        Puzzle game(t.media());
        if (*missing)
            game.create(t.settings());
        else
            game.create(std::make_shared<corvel::MiniGameSettingsBase>());
        // One report per failed create(), and the calls after it must do nothing rather than reach
        // for pieces or pictures that were never set up.
        EXPECT_EQ(log.count("EXPECT: "), 1);
        EXPECT_FALSE(game.ready());
        EXPECT_FALSE(game.is_complete());
        game.update(0.1f);
        game.lbutton_down();
        game.lbutton_up();
        game.draw(&g);
    }
}

TEST(Puzzle, ASecondCreateStartsANewGame)
{
    Table t(picture(20, 10, A));
    const auto game = t.game();
    snap(t, *game);
    // No clear() comes between, so create() itself has to drop the old pieces; a count of 1 shows
    // they are replaced rather than added to.
    game->create(t.settings());
    ASSERT_EQ(game->pieces().size(), 1u);
    EXPECT_FALSE(game->pieces()[0]->is_attached());
}

TEST(Puzzle, DrawsTheBoardThenPlacedPiecesThenLooseOnes)
{
    // Left half loose (A picture), right half fixed; the loose piece laid over the fixed one.
    auto mask = picture(20, 10, A);
    paint(*mask, 10, 0, 10, 10, black);
    Table t(mask, 0xFF336699);
    t.image_pos = {0, 0};
    const auto game = t.game();
    // The shadow is shifted by (3, 4), so it covers x 13 to 22 and y 4 to 13. The three pixels
    // checked below all lie outside it, which keeps their colours plain.
    game->pieces()[0]->set_position({10, 0});
    Tulo::MemoryImage screen;
    screen.SetSize(40, 20);
    screen.ClearToTransparent();
    Tulo::Graphics g(&screen);
    game->draw(&g);
    // Blending may round a channel by one.
    const auto near = [](std::uint32_t got, std::uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 1)
                return false;
        return true;
    };
    EXPECT_PRED2(near, pixel(screen, 2, 2), 0x202020u);   // the board where the loose piece belongs
    EXPECT_PRED2(near, pixel(screen, 12, 2), 0x336699u);  // the loose piece over the fixed one
    EXPECT_EQ(pixel(screen, 25, 15), 0u);                 // nothing beyond the board
}

}  // namespace
}  // namespace kovra::puzzle
