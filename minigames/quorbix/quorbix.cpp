/*
 * Runs the game as one fixed sequence per update: a caught line follows the mouse, finished lines
 * land, runs begin to disappear, the drop candidate is marked, elements animate, and vanished
 * elements are replaced by falling columns. An element is owned either by its board slot or by one
 * line, so a taken slot stays null until a line lands there. The mouse handlers only catch and
 * release; the movement itself happens in the updates. The flags check_matches and disappearing
 * carry a slide or fall on to its match and to the next fall, until no run is left.
 */
#include "minigames/quorbix/quorbix.h"

#include "minigames/common/minigame_math.h"
#include "minigames/quorbix/quorbix_element.h"
#include "minigames/quorbix/quorbix_line.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"

#include "platform/random.h"

#include <algorithm>
#include <cstdlib>
#include <list>
#include <map>

namespace kovra::quorbix {

namespace {

// A board with three kinds or more nearly always has a move; this many deals without one mean
// the board can hold none (too small for its run length), which is reported instead of looping.
constexpr int max_deals = 1000;

}  // namespace

// Cell serves two units here: board coordinates in slot and in the calls to the rules, but pixels
// in cell_size, board_pos and mouse.
struct Quorbix::Impl {
    Impl(Quorbix& facade, minigames::GameMedia game_media) : owner(facade), media(std::move(game_media)) {}

    using ElementPtr = std::shared_ptr<QuorbixElement>;
    using LinePtr = std::shared_ptr<QuorbixLine>;

    Quorbix& owner;
    minigames::GameMedia media;
    std::shared_ptr<QuorbixSettings> settings;
    bool ready = false;
    unsigned consumed = 0;
    bool caught = false;
    math::Point2i catch_point;
    Cell drag_direction;
    std::list<LinePtr> lines;
    // Points into lines without owning. release_line sets it to null, so it is gone before that
    // line can land and be erased.
    QuorbixLine* held = nullptr;
    Cell cell_size;
    // Asks match to look for runs once no line is left. A release with a candidate sets it, and so
    // does a fall; a line that slides back home does not.
    bool check_matches = false;
    ConsumeCandidate candidate;
    bool disappearing = false;
    std::vector<std::weak_ptr<QuorbixElement>> hint;
    float last_consume_time = 0.0f;
    std::map<std::string, std::shared_ptr<Tulo::Image>> images;
    std::vector<ElementPtr> board;

    [[nodiscard]] int rows() const { return settings->rows(); }
    [[nodiscard]] int columns() const { return settings->columns(); }
    [[nodiscard]] Cell board_pos() const { return {settings->board_pos.x(), settings->board_pos.y()}; }
    // With 8 columns, column 3 of row 2 is slot 2 * 8 + 3 = 19; kinds reverses this with 19 % 8
    // and 19 / 8.
    [[nodiscard]] int slot(Cell c) const { return c.y * columns() + c.x; }
    [[nodiscard]] bool inside_board(math::Point2i p) const
    {
        const auto [lo, hi] = owner.board_rect();
        // The far edges are excluded so that the division in take_line stays in range: with 8
        // columns of 50 pixels from x 100, 499 gives column 7, while 500 would give 8.
        return p.x() >= lo.x && p.y() >= lo.y && p.x() < hi.x && p.y() < hi.y;
    }
    [[nodiscard]] Cell mouse() const
    {
        const math::Point2i m = settings->mouse();
        return {m.x(), m.y()};
    }

    [[nodiscard]] KindGrid kinds() const
    {
        if (!settings)
            return {};
        KindGrid grid(columns(), rows());
        for (std::size_t i = 0; i < board.size(); ++i) {
            if (board[i])
                grid.set({static_cast<int>(i) % columns(), static_cast<int>(i) / columns()},
                         static_cast<int>(board[i]->kind()));
        }
        return grid;
    }

    template <class Visit>
    void each_element(Visit visit)
    {
        for (const ElementPtr& element : board) {
            if (element)
                visit(*element);
        }
        for (const LinePtr& line : lines) {
            for (const ElementPtr& element : line->elements)
                visit(*element);
        }
    }

    // Deals until the board has a move; false (reported) when it cannot.
    bool set_up()
    {
        hint.clear();  // a hint of the old board would otherwise block the timer's next one
        for (int deal = 0; deal < max_deals; ++deal) {
            board.assign(static_cast<std::size_t>(rows() * columns()), nullptr);
            KindGrid grid(columns(), rows());
            for (int r = 0; r < rows(); ++r) {
                for (int c = 0; c < columns(); ++c) {
                    // The grid fills up along with the board, so choose_kind is handed the kinds
                    // already dealt above and to the left.
                    const int kind = choose_kind(grid, {c, r}, static_cast<unsigned>(settings->element_kinds.size()),
                                                 settings->consume_num, platform::rand());
                    grid.set({c, r}, kind);
                    board[slot({c, r})] = std::make_shared<QuorbixElement>(owner, static_cast<unsigned>(kind), Cell{c, r});
                }
            }
            // The first element's resting picture sets the size of all cells. A size of 0 ends the
            // deal here, because take_line divides by it.
            cell_size = board.front()->frame_size();
            if (cell_size.x <= 0 || cell_size.y <= 0) {
                error_log << "Quorbix \"" << settings->prefix << "\": the picture \"" << settings->cells_images_dir
                          << "/" << settings->element_kinds.front().id << "_normal0\" is missing or empty" << std::endl;
                return false;
            }
            if (!need_shuffle())
                return true;
        }
        error_log << "Quorbix \"" << settings->prefix << "\": no deal of this board offers a move" << std::endl;
        return true;
    }

    [[nodiscard]] bool need_shuffle() const
    {
        // With a line out the board has gaps, so no verdict is given until all lines have landed.
        if (!lines.empty())
            return false;
        return !has_move(kinds(), settings->consume_num);
    }

    void clear_hint()
    {
        for (const auto& weak : hint) {
            if (const ElementPtr element = weak.lock())
                element->set_hint(false);
        }
        hint.clear();
    }

    void find_hint()
    {
        if (!lines.empty())
            return;
        for (const Cell c : quorbix::find_hint(kinds(), settings->consume_num)) {
            const ElementPtr& element = board[slot(c)];
            element->set_hint(true);
            hint.push_back(element);
        }
    }

    void catch_line()
    {
        const math::Point2i m = settings->mouse();
        if (!ready || !inside_board(m) || !lines.empty() || disappearing)
            return;
        caught = true;
        catch_point = m;
        drag_direction = {};
        owner.sound("data//sound//game//quorbix//user_catch_line");
    }

    // The line is picked by the point of the press, not by where the mouse is now. With the board
    // at (100, 50) and cells of 40, a press at (230, 140) is cell (3, 2): a horizontal drag takes
    // row 2, a vertical one column 3.
    void take_line()
    {
        auto line = std::make_shared<QuorbixLine>(owner, true);
        line->orientation = drag_direction.y != 0 ? 1 : 0;
        const Cell d = line->direction();
        const Cell p = line->perpendicular();
        const Cell at{(catch_point.x() - board_pos().x) / cell_size.x, (catch_point.y() - board_pos().y) / cell_size.y};
        line->index = at.dot(p);
        const int length = line->orientation == 0 ? columns() : rows();
        for (int i = 0; i < length; ++i) {
            ElementPtr& from = board[slot(p * line->index + d * i)];
            from->place_on_line(line.get(), static_cast<unsigned>(i));
            line->elements.push_back(std::move(from));
        }
        lines.push_back(line);
        held = line.get();
    }

    void hold_line()
    {
        const Cell m = mouse();
        // The first update that sees the mouse away from the press fixes the axis. A tie goes to
        // the row, so 3 right and 3 down is a horizontal drag.
        if (drag_direction == Cell{} && !(m == Cell{catch_point.x(), catch_point.y()})) {
            const int dx = std::abs(m.x - catch_point.x());
            const int dy = std::abs(m.y - catch_point.y());
            drag_direction = dx < dy ? Cell{0, 1} : Cell{1, 0};
        }
        if (!(drag_direction == Cell{}) && lines.empty())
            take_line();
        if (held) {
            const Cell d = held->direction();
            // Only movement along the line counts. With the board at x 100, a press at 230 and the
            // mouse at 260, the offset is 100 + 30 = 130, so the row is drawn 30 pixels right of
            // its place. Nothing limits the offset here; it may run past the board.
            held->offset = static_cast<float>(board_pos().dot(d) + (m - Cell{catch_point.x(), catch_point.y()}).dot(d));
        }
    }

    void land(QuorbixLine& line)
    {
        const Cell d = line.direction();
        const Cell origin = line.perpendicular() * line.index + d * line.target;
        for (std::size_t j = 0; j < line.elements.size(); ++j) {
            const Cell raw = origin + d * static_cast<int>(j);
            // Wrapping closes the line into a ring: in a row of 6 with target 2, element 5 comes
            // to column 7 and lands in column 1.
            const Cell cell{wrap_into(raw.x, 0, columns()), wrap_into(raw.y, 0, rows())};
            line.elements[j]->place_on_board(cell);
            board[slot(cell)] = std::move(line.elements[j]);
        }
        line.elements.clear();
    }

    void move_lines(float dt)
    {
        for (auto it = lines.begin(); it != lines.end();) {
            QuorbixLine& line = **it;
            // A held line answers false because move_to has not been called on it yet, so it
            // cannot land while the player drags it.
            if (!line.update_move(dt)) {
                ++it;
                continue;
            }
            land(line);
            const bool players = line.players_line;
            it = lines.erase(it);
            // When the last line to land completes runs, match follows in the same update with its
            // own sound, so the landing sound is left out.
            const bool runs_follow = check_matches && lines.empty() && !cells_in_runs(kinds(), settings->consume_num).empty();
            if (!runs_follow)
                owner.sound(players ? "data//sound//game//quorbix//line_attaching" : "data//sound//game//quorbix//line_falled");
        }
    }

    void match()
    {
        if (!check_matches || !lines.empty())
            return;
        for (const Cell c : cells_in_runs(kinds(), settings->consume_num)) {
            board[slot(c)]->set_state(disappear);
            disappearing = true;
        }
        check_matches = false;
        if (disappearing)
            owner.sound("data//sound//game//quorbix//elements_disappearing");
    }

    // Clearing all flags and setting some again does not restart the active animation, because
    // elements act on the flag only in their own update, which runs later.
    void mark_candidate()
    {
        each_element([](QuorbixElement& element) { element.set_active(false); });
        if (!held) {
            candidate.reset();
            return;
        }
        LineView view{held->orientation, held->index, held->offset, {}};
        for (const ElementPtr& element : held->elements)
            view.kinds.push_back(static_cast<int>(element->kind()));
        // Gaining a candidate and keeping one are measured by different distances: dist_start
        // while there is none, dist_finish once one stands.
        const unsigned threshold = candidate.empty() ? settings->dist_start : settings->dist_finish;
        candidate = compute_candidate(kinds(), {board_pos(), cell_size}, view, threshold, settings->consume_num);
        for (const Cell c : candidate.board_cells)
            board[slot(c)]->set_active(true);
        for (const unsigned i : candidate.line_indices)
            held->elements[i]->set_active(true);
    }

    void consume_and_fall()
    {
        if (!disappearing)
            return;
        std::vector<bool> marked(board.size(), false);
        bool any = false;
        for (std::size_t i = 0; i < board.size(); ++i) {
            marked[i] = board[i] && board[i]->is_gone();
            any = any || marked[i];
        }
        if (!any)
            return;
        disappearing = false;
        if (settings->consumed_callback)
            settings->consumed_callback();
        // Taken while the vanished elements still lie in their slots, so plan_falls gets the old
        // kinds together with the marks.
        const KindGrid before = kinds();
        for (std::size_t i = 0; i < board.size(); ++i) {
            if (!marked[i])
                continue;
            board[i].reset();
            ++consumed;
            last_consume_time = owner.play_time();
            clear_hint();
        }
        for (const Fall& fall : plan_falls(before, marked))
            start_fall(fall);
        check_matches = !lines.empty();
    }

    void start_fall(const Fall& fall)
    {
        auto line = std::make_shared<QuorbixLine>(owner, false);
        line->orientation = 1;
        line->index = fall.column;
        for (const int r : fall.rows)
            line->elements.push_back(std::move(board[slot({fall.column, r})]));
        const auto kind_count = static_cast<int>(settings->element_kinds.size());
        for (unsigned n = 0; n < fall.new_elements; ++n) {
            const auto kind = static_cast<unsigned>(platform::rand() % kind_count);
            line->elements.push_back(std::make_shared<QuorbixElement>(owner, kind, line.get(), 0u));
        }
        // Index 0 is the top of a column, but the new elements were appended last; reversing puts
        // them above the old ones. To keep the old order, fall.rows has to run from bottom to top.
        std::reverse(line->elements.begin(), line->elements.end());
        for (std::size_t i = 0; i < line->elements.size(); ++i)
            line->elements[i]->place_on_line(line.get(), static_cast<unsigned>(i));
        const int top = owner.cell_to_pixel({fall.column, fall.start}).y;
        // With cells 40 high, the board's top at 0, start 2 and size 4, the offset is 80 - 160 =
        // -80: elements 0 and 1 wait above the board, and 2 and 3 stand at 0 and 40.
        line->offset = static_cast<float>(top - fall.size() * cell_size.y);
        // Must follow the orientation and offset, since move_to works out the way and its sign
        // from them.
        line->move_to(fall.target_shift());
        lines.push_back(std::move(line));
    }

    void release_line()
    {
        caught = false;
        if (!held)
            return;
        if (!candidate.empty()) {
            check_matches = true;
            const Cell d = held->direction();
            const auto [lo, hi] = owner.board_rect();
            const auto s = static_cast<float>(lo.dot(d));
            const auto e = static_cast<float>(hi.dot(d));
            // The drag may have left the board's span. Wrapping brings the offset back, so the
            // line takes no extra laps to its target, and the picture stays the same because a
            // player's line is drawn with copies one span away. On a board from 100 to 500, 50
            // becomes 450.
            held->offset = math::wrap(held->offset, s, e);
            held->move_to(candidate.shift);
        } else {
            held->move_to(0);
        }
        candidate.reset();
        held = nullptr;
        owner.sound("data//sound//game//quorbix//user_release_line");
    }

    void update_cursor()
    {
        // Repeats the conditions of catch_line, so the hand shows only where a press would take
        // hold.
        if (!caught && inside_board(settings->mouse()) && lines.empty() && !disappearing)
            owner.set_cursor(corvel::mini_game_cursor_hand);
        else if (caught)
            owner.set_cursor(corvel::mini_game_cursor_dragging);
    }
};

Quorbix::Quorbix(minigames::GameMedia media) : m(std::make_unique<Impl>(*this, std::move(media))) {}

Quorbix::~Quorbix() = default;

void Quorbix::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    clear();
    auto own = std::dynamic_pointer_cast<QuorbixSettings>(settings);
    if (!own) {
        error_log << "Quorbix: the settings are not quorbix settings" << std::endl;
        return;
    }
    if (const std::string problem = own->problem(); !problem.empty()) {
        error_log << "Quorbix: " << problem << std::endl;
        return;
    }
    // Elements read the settings through the owner while they are built, so these must be stored
    // before set_up.
    m->settings = std::move(own);
    m->last_consume_time = play_time();
    m->ready = m->set_up();
    if (!m->ready)
        m->board.clear();
}

void Quorbix::clear()
{
    m->board.clear();
    m->settings.reset();
    m->ready = false;
}

bool Quorbix::ready() const
{
    return m->ready;
}

void Quorbix::draw(Tulo::Graphics* g)
{
    if (!m->ready)
        return;
    g->PushState();
    const auto [lo, hi] = board_rect();
    // Cuts off new elements still waiting above the board and the overhang of wrapped copies.
    g->IntersectClip(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    for (const auto& element : m->board) {
        if (element)
            element->draw(g);
    }
    for (const auto& line : m->lines)
        line->draw(g);
    g->PopState();
}

bool Quorbix::is_complete()
{
    return m->ready && m->consumed >= m->settings->num_consume_for_complete;
}

bool Quorbix::need_shuffle() const
{
    return m->ready && m->need_shuffle();
}

void Quorbix::shuffle()
{
    if (!m->ready)
        return;
    while (m->need_shuffle()) {
        if (!m->set_up() || m->need_shuffle())
            break;  // reported by set_up: asking again would never end
    }
}

unsigned Quorbix::consumed_count() const
{
    return m->consumed;
}

const std::shared_ptr<QuorbixSettings>& Quorbix::settings() const
{
    return m->settings;
}

KindGrid Quorbix::board_kinds() const
{
    return m->kinds();
}

// A negative kind leaves its cell empty. Runs in the given grid stay where they are, because
// nothing here asks for a match.
void Quorbix::set_board_kinds(const KindGrid& kinds)
{
    if (!m->ready || kinds.columns() != m->columns() || kinds.rows() != m->rows())
        return;
    m->clear_hint();
    for (int r = 0; r < kinds.rows(); ++r) {
        for (int c = 0; c < kinds.columns(); ++c) {
            const int kind = kinds.kind({c, r});
            m->board[m->slot({c, r})] =
                kind < 0 ? nullptr : std::make_shared<QuorbixElement>(*this, static_cast<unsigned>(kind), Cell{c, r});
        }
    }
}

bool Quorbix::lines_moving() const
{
    return !m->lines.empty();
}

bool Quorbix::hint_shown() const
{
    return !m->hint.empty();
}

Cell Quorbix::cell_size() const
{
    return m->cell_size;
}

Cell Quorbix::cell_to_pixel(Cell cell) const
{
    return m->board_pos() + Cell{cell.x * m->cell_size.x, cell.y * m->cell_size.y};
}

std::pair<Cell, Cell> Quorbix::board_rect() const
{
    const Cell lo = m->board_pos();
    return {lo, lo + Cell{m->columns() * m->cell_size.x, m->rows() * m->cell_size.y}};
}

std::shared_ptr<Tulo::Image> Quorbix::image(const std::string& path)
{
    const auto found = m->images.find(path);
    if (found != m->images.end())
        return found->second;
    auto image = m->media.image(path, true);
    m->images.emplace(path, image);
    return image;
}

void Quorbix::sound(const std::string& path) const
{
    m->media.sound(path, false);
}

float Quorbix::random_between(float a, float b)
{
    return math::random_range(a, b);
}

void Quorbix::on_update(float dt)
{
    if (!m->ready)
        return;
    ProfileScope scope("Quorbix::on_update()");
    if (m->caught)
        m->hold_line();
    // The order matters: match has to see the lines that have just landed, the elements must
    // update after mark_candidate has set their flags, and consume_and_fall needs the animations
    // already advanced.
    m->move_lines(dt);
    m->match();
    m->mark_candidate();
    for (const auto& element : m->board) {
        if (element)
            element->update(dt);
    }
    for (const auto& line : m->lines) {
        for (const auto& element : line->elements)
            element->update(dt);
    }
    m->consume_and_fall();
    m->update_cursor();
    // If a line is out or no hint is found, the list stays empty and the next update tries again.
    if (play_time() - m->last_consume_time >= time_for_hint() && m->hint.empty())
        m->find_hint();
}

void Quorbix::on_lbutton_down()
{
    // catch_line reads the mouse through the settings before it tests ready, so they have to exist
    // by then.
    if (m->settings)
        m->catch_line();
}

void Quorbix::on_lbutton_up()
{
    m->caught = false;
    if (m->ready)
        m->release_line();
}

}  // namespace kovra::quorbix
