#include "main/tests/scripted_mini_game_solves.h"

#include "corvel/skins/skin.h"
#include "framework/image/memory_image.h"
#include "gui/minigame_host/minigame_screen.h"
#include "minigames/combination_lock/combination_lock.h"
#include "minigames/combination_lock/combination_lock_roller.h"
#include "minigames/common/mask_splitter.h"
#include "minigames/pick_lock/pick_lock.h"
#include "minigames/pick_lock/pick_lock_key.h"
#include "minigames/pick_lock/pick_lock_settings.h"
#include "minigames/pipe/pipe_connection.h"
#include "minigames/pipe/pipe_direction.h"
#include "minigames/pipe/pipe_element.h"
#include "minigames/pipe/pipe_flow.h"
#include "minigames/pipe/pipe_settings.h"
#include "minigames/pipe_move/pipe_board.h"
#include "minigames/pipe_move/pipe_move.h"
#include "minigames/pipe_move/pipe_move_element.h"
#include "minigames/pipe_move/pipe_move_settings.h"
#include "minigames/puzzle/piece.h"
#include "minigames/puzzle/puzzle.h"
#include "minigames/puzzle_rotation/puzzle_rotation.h"
#include "minigames/puzzle_rotation/puzzle_rotation_element.h"
#include "minigames/quorbix/quorbix.h"
#include "minigames/radio/radio.h"
#include "minigames/radio/radio_settings.h"
#include "minigames/quorbix/quorbix_rules.h"
#include "minigames/quorbix/quorbix_settings.h"
#include "minigames/testing/scripted_solves.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace kovra::game::testing {

namespace {

using SolveLines = std::vector<std::string>;

std::string solve_point(const char* word, int x, int y)
{
    return std::string(word) + " " + std::to_string(x) + " " + std::to_string(y);
}

// A drag as the player makes it: the button pressed at `from`, the mouse carried to `to` in a few
// moves, a rest there, the button let go.
void solve_drag(SolveLines& lines, math::Point2i from, math::Point2i to, int rest_ms, int after_ms)
{
    lines.push_back(solve_point("move", from.x(), from.y()));
    lines.push_back("down");
    for (int part = 1; part <= 4; ++part)
        lines.push_back(solve_point("move", from.x() + (to.x() - from.x()) * part / 4,
                                    from.y() + (to.y() - from.y()) * part / 4));
    lines.push_back("wait " + std::to_string(rest_ms));
    lines.push_back("up");
    lines.push_back("wait " + std::to_string(after_ms));
}

// A piece turned from its rotation to the wanted one by the shorter way: the left button turns a
// quarter one way, the right button the other; each press once the last turn is over.
void solve_turns(SolveLines& lines, math::Point2i at, int from, int to, bool left_adds, int turn_ms)
{
    const int forward = ((to - from) % 4 + 4) % 4;
    const bool left = (forward <= 2) == left_adds;
    const int presses = forward <= 2 ? forward : 4 - forward;
    for (int i = 0; i < presses; ++i) {
        lines.push_back(solve_point(left ? "click" : "rclick", at.x(), at.y()));
        lines.push_back("wait " + std::to_string(turn_ms));
    }
}

// The pipe board: a way of the water from each source to its target is looked for over the
// pieces as they lie (a piece on the way takes the turn that leads the water on); the pieces on
// the cheapest way are turned there. The left button turns clockwise.
SolveLines pipe_solve(const pipe::PipeConnection& game)
{
    const pipe::PipeSettings& s = game.settings();
    const auto& elements = game.elements();
    std::map<int, int> fixed;  // cell index -> rotation chosen for an earlier pair
    const auto rotation_of = [&](int index) { return elements[static_cast<std::size_t>(index)]->rotation(); };
    const auto choices = [&](int index) {
        if (const auto it = fixed.find(index); it != fixed.end())
            return std::vector<int>{it->second};
        if (!elements[static_cast<std::size_t>(index)]->is_rotatable())
            return std::vector<int>{rotation_of(index)};
        return std::vector<int>{0, 1, 2, 3};
    };
    const auto cost_of = [&](int index, int rotation) {
        const int forward = ((rotation - rotation_of(index)) % 4 + 4) % 4;
        return fixed.contains(index) ? 0 : std::min(forward, 4 - forward);
    };
    for (const auto& [source, target_binding] : s.need_connect) {
        // A named copy: clang 14 cannot capture a structured binding.
        const math::Point2i target = target_binding;
        int best = INT_MAX;
        std::map<int, int> best_way;
        std::map<int, int> way;
        std::function<void(math::Point2i, pipe::Direction, int)> walk = [&](math::Point2i from, pipe::Direction out,
                                                                             int cost) {
            const math::Point2i q = pipe::neighbour(from, out);
            if (!s.contains(q) || cost >= best)
                return;
            const int index = s.cell_index(q);
            if (way.contains(index))
                return;
            const pipe::Direction entry = pipe::opposite(out);
            const auto& type = elements[static_cast<std::size_t>(index)]->type();
            for (const int rotation : choices(index)) {
                const pipe::FlowPiece piece{&type, rotation, true};
                const int next_cost = cost + cost_of(index, rotation);
                way[index] = rotation;
                if (q == target) {
                    if (pipe::piece_has_end(piece, entry) && next_cost < best) {
                        best = next_cost;
                        best_way = way;
                    }
                } else if (pipe::piece_has_opening(piece, entry)) {
                    for (const pipe::Direction exit : pipe::piece_exits_from(piece, entry))
                        walk(q, exit, next_cost);
                }
                way.erase(index);
            }
        };
        const int start = s.cell_index(source);
        const auto& start_type = elements[static_cast<std::size_t>(start)]->type();
        for (const int rotation : choices(start)) {
            way[start] = rotation;
            for (const pipe::Direction end : start_type.ends)
                walk(source, pipe::rotate_direction(end, rotation), cost_of(start, rotation));
            way.erase(start);
        }
        if (best == INT_MAX)
            return {};
        fixed.insert(best_way.begin(), best_way.end());
    }
    SolveLines lines;
    for (const auto& [index, rotation] : fixed) {
        const math::Point2f centre = elements[static_cast<std::size_t>(index)]->centre();
        solve_turns(lines, {static_cast<int>(centre.x()), static_cast<int>(centre.y())}, rotation_of(index), rotation,
                    true, 700);
    }
    return lines;
}

// The combination lock: each drum turned on, a symbol a click, to the combination's character at
// its place, then the test button. The drums and the code are the played language's own (the
// Russian drums carry Russian letters), so they are read from the game, not from a fixed script.
SolveLines combination_lock_solve(const combination_lock::CombinationLock& game)
{
    const std::u16string code = game.combination();
    const auto& rollers = game.rollers();
    if (code.size() != rollers.size())
        return {};
    SolveLines lines;
    for (std::size_t i = 0; i < rollers.size(); ++i) {
        const std::u16string& symbols = rollers[i]->symbols();
        const std::size_t wanted = symbols.find(code[i]);
        if (wanted == std::u16string::npos || rollers[i]->symbol_index() < 0)
            return {};
        const int count = static_cast<int>(symbols.size());
        const int presses = ((static_cast<int>(wanted) - rollers[i]->symbol_index()) % count + count) % count;
        const math::Rect2i drum = rollers[i]->rect();
        for (int press = 0; press < presses; ++press) {
            lines.push_back(solve_point("click", (drum.left() + drum.right()) / 2, (drum.top() + drum.bottom()) / 2));
            lines.push_back("wait 400");
        }
    }
    lines.push_back("test");
    lines.push_back("wait 800");
    return lines;
}

// The quorbix board: the first slide of a row or a column (by whole cells, the shorter way round)
// after which a run lies across it; one run consumes enough to finish the demo board.
SolveLines quorbix_solve(const quorbix::Quorbix& game)
{
    const quorbix::KindGrid grid = game.board_kinds();
    const unsigned consume = game.settings()->consume_num;
    const quorbix::Cell size = game.cell_size();
    const quorbix::Cell corner = game.board_rect().first;
    for (int orientation = 0; orientation < 2; ++orientation) {
        const int lines_count = orientation == 0 ? grid.rows() : grid.columns();
        const int length = orientation == 0 ? grid.columns() : grid.rows();
        const quorbix::Cell along = quorbix::direction_of(orientation);
        const quorbix::Cell across = quorbix::perpendicular_of(orientation);
        for (int line = 0; line < lines_count; ++line) {
            for (int shift = 1; shift < length; ++shift) {
                quorbix::KindGrid slid = grid;
                for (int i = 0; i < length; ++i)
                    slid.set(across * line + along * ((i + shift) % length), grid.kind(across * line + along * i));
                // A slide counts when one of the line's pieces lands in a run across the line (the
                // game takes a slide for a match only then; a run along the line does not count).
                bool run = false;
                for (int i = 0; i < length && !run; ++i) {
                    const quorbix::Cell at = across * line + along * i;
                    int same = 1;
                    for (const int way : {-1, 1})
                        for (quorbix::Cell c = at + across * way; slid.inside(c) && slid.kind(c) == slid.kind(at);
                             c = c + across * way)
                            ++same;
                    run = same >= static_cast<int>(consume);
                }
                if (!run)
                    continue;
                const int moved = shift <= length / 2 ? shift : shift - length;
                const quorbix::Cell from_cell = across * line + along * (length / 2);
                const quorbix::Cell from{corner.x + from_cell.x * size.x + size.x / 2,
                                         corner.y + from_cell.y * size.y + size.y / 2};
                const quorbix::Cell to = from + quorbix::Cell{along.x * size.x, along.y * size.y} * moved;
                SolveLines lines;
                solve_drag(lines, {from.x, from.y}, {to.x, to.y}, 400, 2500);
                return lines;
            }
        }
    }
    return {};
}

// The rotation puzzle: every tile turned home (orientation 0); the left button adds a quarter.
SolveLines puzzle_rotation_solve(const puzzle_rotation::PuzzleRotation& game)
{
    SolveLines lines;
    for (const auto& tile : game.elements()) {
        const math::Point2<float> centre = tile->center();
        solve_turns(lines, {static_cast<int>(centre.x()), static_cast<int>(centre.y())}, tile->orientation(), 0, true,
                    700);
    }
    return lines;
}

// A point of the picture's opaque pixels, as near its middle as can be, that `takes` answers.
template <class Takes>
std::optional<math::Point2i> solve_grip(math::Point2i corner, int width, int height, Takes&& takes)
{
    std::optional<math::Point2i> best;
    long best_distance = LONG_MAX;
    for (int y = 2; y < height - 2; y += 3)
        for (int x = 2; x < width - 2; x += 3) {
            const math::Point2i p{corner.x() + x, corner.y() + y};
            const long dx = x - width / 2;
            const long dy = y - height / 2;
            if (dx * dx + dy * dy < best_distance && takes(p)) {
                best_distance = dx * dx + dy * dy;
                best = p;
            }
        }
    return best;
}

// The picture puzzle: each loose piece taken at a point no other loose piece covers and dropped
// with its corner on its place.
SolveLines puzzle_solve(const puzzle::Puzzle& game)
{
    SolveLines lines;
    const auto& pieces = game.pieces();
    for (const auto& piece : pieces) {
        if (piece->is_attached() || piece->is_settled())
            continue;
        const math::Point2i corner = piece->position();
        const auto grip = solve_grip(corner, piece->image()->GetWidth(), piece->image()->GetHeight(),
                                     [&](math::Point2i p) {
                                         if (!piece->hit_test(p))
                                             return false;
                                         for (const auto& other : pieces)
                                             if (other != piece && !other->is_attached() && other->hit_test(p))
                                                 return false;
                                         return true;
                                     });
        if (!grip)
            return {};
        const math::Point2i home = piece->home();
        solve_drag(lines, *grip, {grip->x() + home.x() - corner.x(), grip->y() + home.y() - corner.y()}, 100, 600);
    }
    return lines;
}

// How far two pictures of one size differ, channel by channel; none for pictures of other sizes.
std::optional<long> solve_picture_difference(Tulo::MemoryImage& a, Tulo::MemoryImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return std::nullopt;
    long differ = 0;
    const std::size_t count = static_cast<std::size_t>(a.GetWidth()) * static_cast<std::size_t>(a.GetHeight());
    for (std::size_t i = 0; i < count; ++i)
        for (int shift = 0; shift < 32; shift += 8)
            differ += std::abs(static_cast<int>((a.GetBits()[i] >> shift) & 0xFF) -
                               static_cast<int>((b.GetBits()[i] >> shift) & 0xFF));
    return differ;
}

// The cellar pipe: its parts' places are where the cutting mask cuts them from the pipe picture
// (the game's own cut of its layout's pictures). Each loose part is carried there, the one
// nearest to what already lies in place first, then the water switch is turned on.
SolveLines pipe_move_solve(pipe_move::PipeMove& game)
{
    pipe_move::PipeBoard* board = game.board();
    if (!board)
        return {};
    const pipe_move::PipeMoveSettings& s = board->settings();
    corvel::Skin* skin = corvel::Skin::instance();
    const auto picture = [&](const std::string& path) {
        return std::dynamic_pointer_cast<Tulo::MemoryImage>(skin ? skin->get_image(path, true) : nullptr);
    };
    const minigames::MaskSplitter cut(picture(s.pipe_path()), picture(s.cutting_mask_path()), s.element_shadow_alpha);
    struct Part {
        std::shared_ptr<pipe_move::PipeMoveElement> element;
        math::Point2i home;
    };
    std::vector<Part> loose;
    std::vector<math::Point2i> placed;
    std::set<const minigames::MaskSplitter::Piece*> taken;
    for (const auto& element : board->elements()) {
        if (element->is_fixed() || element->is_attached()) {
            placed.push_back(element->pixel_position());
            continue;
        }
        // The cut piece of the same picture, each taken once.
        const minigames::MaskSplitter::Piece* home = nullptr;
        long least = LONG_MAX;
        for (const auto& piece : cut.pieces())
            if (const auto differ = piece.image && !taken.contains(&piece)
                                        ? solve_picture_difference(*piece.image, *element->image())
                                        : std::nullopt;
                differ && *differ < least) {
                least = *differ;
                home = &piece;
            }
        if (!home) {
            if (std::getenv("KOVRA_SCRIPTED_TRACE"))
                std::fprintf(stderr, "pipe_move: no cut piece of %dx%d among %zu\n", element->image()->GetWidth(),
                             element->image()->GetHeight(), cut.pieces().size());
            return {};
        }
        taken.insert(home);
        loose.push_back({element, home->position});
    }
    SolveLines lines;
    while (!loose.empty()) {
        const auto nearest = std::min_element(loose.begin(), loose.end(), [&](const Part& a, const Part& b) {
            const auto gap = [&](const Part& part) {
                long least = LONG_MAX;
                for (const math::Point2i p : placed)
                    least = std::min(least, static_cast<long>(std::abs(p.x() - part.home.x()) +
                                                              std::abs(p.y() - part.home.y())));
                return least;
            };
            return gap(a) < gap(b);
        });
        const math::Point2i corner = nearest->element->pixel_position();
        const auto grip = solve_grip(corner, nearest->element->image()->GetWidth(),
                                     nearest->element->image()->GetHeight(),
                                     [&](math::Point2i p) { return nearest->element->contains(p); });
        if (!grip) {
            // A cut region the pipe picture leaves clear (the mask's background) shows nothing
            // to take.
            loose.erase(nearest);
            continue;
        }
        solve_drag(lines, *grip,
                   {grip->x() + nearest->home.x() - corner.x(), grip->y() + nearest->home.y() - corner.y()}, 200,
                   1000);
        placed.push_back(nearest->home);
        loose.erase(nearest);
    }
    lines.push_back("button down");
    return lines;
}

SolveLines scripted_solve_lines(const std::string& text)
{
    SolveLines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (const std::string code = line.substr(0, line.find('#')); code.find_first_not_of(" \t\r") != std::string::npos)
            lines.push_back(code);
    return lines;
}

// The radio: a knob stepped toward the target wave's length, then its height, one press at a
// time, each read anew from what the radio shows (a press once the last one is over, so that two
// are not taken for a double click); empty once both match.
SolveLines radio_next_knob(const radio::Radio& game)
{
    if (game.state() != radio::Radio::state_tuning)
        return {};
    const radio::RadioSettings& s = game.settings();
    const auto knob = [](const char* more, const char* less, float from, float to, float step) -> SolveLines {
        if (step <= 0.0f || std::fabs(to - from) < 0.51f * step)
            return {};
        const char* name = to > from ? more : less;
        return {std::string("panel ") + name + " down", std::string("panel ") + name + " up", "wait 700"};
    };
    SolveLines lines = knob("inc_wave_user_length", "dec_wave_user_length", game.user_wave().length,
                            game.target_length(), s.changing_length.step_abs);
    if (lines.empty())
        lines = knob("inc_wave_user_amplitude", "dec_wave_user_amplitude", game.user_wave().amplitude,
                     game.target_amplitude(), s.changing_amplitude.step_abs);
    return lines;
}

// The next dot or dash of the message, read from what the radio shows: the letter being sent and
// the symbols of it keyed so far; a short press for a dot, a long one for a dash.
SolveLines radio_next_symbol(const radio::Radio& game)
{
    const radio::RadioSettings& s = game.settings();
    if (game.state() != radio::Radio::state_transmitting || game.message_char_index() >= s.message.size())
        return {};
    const auto letter = s.alphabet.find(radio::lower_key(s.message[game.message_char_index()]));
    if (letter == s.alphabet.end() || game.code_char_index() >= letter->second.code.size())
        return {};
    const bool dot = letter->second.code[game.code_char_index()] == '.';
    const int held_ms = static_cast<int>(s.click_short_time * 1000.0f * (dot ? 0.3f : 2.0f));
    return {"panel transmitter_switch down", "wait " + std::to_string(held_ms), "panel transmitter_switch up",
            "wait 300"};
}

// The pick lock's next move, read from where the key is: the key taken on its axis, turned about
// the keyhole at the same distance (its depth kept) or carried toward the keyhole (pushed in),
// and let go; empty once the lock is open. Let go between moves, the key stays where it is, so
// a lesson that breaks into a move only costs that move.
SolveLines pick_lock_next_move(const pick_lock::PickLock& game)
{
    const pick_lock::PickLockKey* key = game.key();
    if (!key || key->target_angle() == 0.0f)  // open
        return {};
    if (key->state() == pick_lock::PickLockKey::state_held)
        return {"up", "wait 300"};
    if (key->state() == pick_lock::PickLockKey::state_returning)
        return {"wait 500"};
    const math::Point2f hole = game.settings().keyhole_pos;
    const auto at = [&](float angle, float r) {
        return math::Point2i{static_cast<int>(std::lround(hole.x() + r * std::cos(angle))),
                             static_cast<int>(std::lround(hole.y() + r * std::sin(angle)))};
    };
    const float angle = static_cast<float>(key->angle());
    const float depth = key->depth();
    // Taken well inside the part of the key that shows (it is 120 pixels long or more), far
    // enough out that a push still ends outside the keyhole.
    const float r = std::max(30.0f, 110.0f - depth);
    SolveLines lines;
    const math::Point2i grab = at(angle, r);
    lines.push_back(solve_point("move", grab.x(), grab.y()));
    lines.push_back("down");
    const bool turning = key->action() == pick_lock::action_rotation;
    const float target_angle = key->target_angle();
    const float target_r = r - (key->target_depth() - depth);
    for (int part = 1; part <= 6; ++part) {
        const float f = static_cast<float>(part) / 6.0f;
        const math::Point2i p = turning ? at(angle + (target_angle - angle) * f, r) : at(angle, r + (target_r - r) * f);
        lines.push_back(solve_point("move", p.x(), p.y()));
    }
    lines.push_back("wait 300");
    lines.push_back("up");
    lines.push_back("wait 300");
    return lines;
}

}  // namespace

std::vector<std::string> mini_game_solve(const gui::MiniGameScreen& host)
{
    corvel::MiniGameBase* game = host.mini_game();
    if (!game)
        return {};
    // The games that deal at random, from their board's state in memory now.
    if (const auto* pipe = dynamic_cast<const pipe::PipeConnection*>(game))
        return pipe_solve(*pipe);
    if (const auto* quorbix = dynamic_cast<const quorbix::Quorbix*>(game))
        return quorbix_solve(*quorbix);
    if (const auto* rotation = dynamic_cast<const puzzle_rotation::PuzzleRotation*>(game))
        return puzzle_rotation_solve(*rotation);
    if (const auto* puzzle = dynamic_cast<const puzzle::Puzzle*>(game))
        return puzzle_solve(*puzzle);
    if (auto* pipe_move = dynamic_cast<pipe_move::PipeMove*>(game))
        return pipe_move_solve(*pipe_move);
    // The lock's drums and code are the played language's own.
    if (const auto* lock = dynamic_cast<const combination_lock::CombinationLock*>(game))
        return combination_lock_solve(*lock);
    // The pick lock and the radio are played a move at a time from their memory (the key's hidden
    // target angle, the radio's target wave; mini_game_solve_more).
    if (const auto* pick_lock = dynamic_cast<const pick_lock::PickLock*>(game))
        return pick_lock_next_move(*pick_lock);
    if (dynamic_cast<const radio::Radio*>(game) != nullptr)
        return {"wait 500"};
    // The others lie the same at every start: their solve beside their tests.
    for (const auto& solve : minigames::testing::read_scripted_solves(KOVRA_MINIGAMES_SOURCE_DIR))
        if (solve.type == host.type()) {
            return scripted_solve_lines(minigames::testing::read_script(solve.script));
        }
    return {};
}

std::vector<std::string> mini_game_solve_more(const gui::MiniGameScreen& host)
{
    if (const auto* radio = dynamic_cast<const radio::Radio*>(host.mini_game())) {
        SolveLines lines = radio_next_knob(*radio);
        return lines.empty() ? radio_next_symbol(*radio) : lines;
    }
    if (const auto* pick_lock = dynamic_cast<const pick_lock::PickLock*>(host.mini_game()))
        return pick_lock_next_move(*pick_lock);
    return {};
}

std::string mini_game_state(const gui::MiniGameScreen& host)
{
    if (const auto* radio = dynamic_cast<const radio::Radio*>(host.mini_game()))
        return "radio state " + std::to_string(radio->state()) + ", length " +
               std::to_string(radio->user_wave().length) + " of " + std::to_string(radio->target_length()) +
               ", amplitude " + std::to_string(radio->user_wave().amplitude) + " of " +
               std::to_string(radio->target_amplitude()) + ", code \"" + radio->dots_and_dashes_curr() + "\", char " +
               std::to_string(radio->message_char_index());
    if (const auto* quorbix = dynamic_cast<const quorbix::Quorbix*>(host.mini_game())) {
        const quorbix::KindGrid grid = quorbix->board_kinds();
        std::string text = "quorbix";
        for (int r = 0; r < grid.rows(); ++r) {
            text += " |";
            for (int c = 0; c < grid.columns(); ++c)
                text += std::to_string(grid.kind(quorbix::Cell{c, r}));
        }
        return text;
    }
    if (const auto* pick_lock = dynamic_cast<const pick_lock::PickLock*>(host.mini_game()))
        if (const pick_lock::PickLockKey* key = pick_lock->key())
            return "pick lock iteration " + std::to_string(key->counter()) + ", action " +
                   std::to_string(static_cast<int>(key->action())) + ", angle " + std::to_string(key->angle()) +
                   ", depth " + std::to_string(key->depth()) + ", state " + std::to_string(key->state());
    return host.type();
}

}  // namespace kovra::game::testing
