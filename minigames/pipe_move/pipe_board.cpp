/*
 * Holds the state of a pipe puzzle whose pieces are dragged together. build cuts the pipe picture
 * into elements, scatters them and fixes the white and the black one as begin and end.
 * attach_candidates proposes places where an element's connections meet those of attached ones,
 * link_connections records the joints as partner references on both elements, and unlink_element
 * cuts them again. These references form a graph that walk searches; on it rest the tests for
 * completeness, for leaks and for pieces that have lost their hold. Drawing and clicking both go
 * by the elements' order numbers.
 */
#include "minigames/pipe_move/pipe_board.h"

#include "minigames/common/minigame_config.h"
#include "minigames/pipe_move/connection_finder.h"
#include "minigames/common/mask_splitter.h"
#include "minigames/pipe_move/pipe_leak.h"

#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/log/report.h"
#include "base/text/to_string.h"

#include <algorithm>
#include <deque>
#include <set>

namespace kovra::pipe_move {

namespace {

using minigames::MaskSplitter;

using Point = math::Point2<int>;

// Null when there is no skin or when the image found is not a MemoryImage; build tests for that
// before it touches any pixels.
std::shared_ptr<Tulo::MemoryImage> load_memory_image(const std::string& path)
{
    corvel::Skin* skin = corvel::Skin::instance();
    return std::dynamic_pointer_cast<Tulo::MemoryImage>(skin ? skin->get_image(path, true) : nullptr);
}

// Does no bounds check: x and y must lie inside the image, which overlaps ensures by clipping.
std::uint32_t alpha_at(Tulo::MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetWidth() + x] >> 24;
}

}  // namespace

PipeBoard::PipeBoard(std::shared_ptr<PipeMoveSettings> settings, std::function<void(int)> set_cursor,
                     std::function<void(const std::string&)> sound_sink)
    : m_settings(std::move(settings)), m_set_cursor(std::move(set_cursor)), m_sound_sink(std::move(sound_sink))
{
}

PipeBoard::~PipeBoard() = default;

std::shared_ptr<Tulo::Image> PipeBoard::image(const std::string& path) { return minigames::get_image(m_images, path); }

void PipeBoard::play_sound(const std::string& path)
{
    // The sink may be empty, and calling an empty std::function throws; set_cursor guards its
    // callback in the same way.
    if (m_sound_sink)
        m_sound_sink(path);
}

void PipeBoard::set_cursor(int kind)
{
    if (m_set_cursor)
        m_set_cursor(kind);
}

void PipeBoard::build()
{
    const PipeMoveSettings& s = *m_settings;
    const auto pipe = load_memory_image(s.pipe_path());
    const auto cutting_mask = load_memory_image(s.cutting_mask_path());
    const auto marking_mask = load_memory_image(s.marking_mask_path());
    // Without its pictures the game has nothing to build: it stays an empty board.
    if (!KOVRA_EXPECT(pipe && cutting_mask && marking_mask))
        return;
    // Starts at 1 because order 0 goes to the fixed pieces, which therefore sort below the rest.
    int next_order = 1;
    const MaskSplitter splitter(pipe, cutting_mask, s.element_shadow_alpha);
    for (const MaskSplitter::Piece& piece : splitter.pieces()) {
        if (s.elements_creation_zones.zones().empty())
            report_expectation("!settings->elements_creation_zones.zones().empty()");
        Point position = piece.position;  // where a piece lands when no zone can take it
        if (const auto zone = std::dynamic_pointer_cast<ZoneBox>(s.elements_creation_zones.random_zone())) {
            math::Rect2<float> r = zone->rect();
            // The zone is shrunk by the piece's size, since the random point becomes the piece's
            // top-left corner. A zone from x = 100 to 300 and a piece 80 wide leave 100 to 220. A
            // piece wider than the zone would turn the range around, so the right edge is held at
            // the left one.
            r = {r.left(), r.top(), std::max(r.left(), r.right() - static_cast<float>(piece.image->GetWidth())),
                 std::max(r.top(), r.bottom() - static_cast<float>(piece.image->GetHeight()))};
            ZoneBox fitted;
            fitted.set_rect(r);
            const math::Point2<float> p = fitted.random_point();
            position = {static_cast<int>(p.x()), static_cast<int>(p.y())};
        }
        auto element = std::make_shared<PipeMoveElement>(*this, piece.image, piece.shadow, position, next_order++);
        // The marking mask is laid out like the whole picture, so the offset is the place the
        // piece was cut from and not its scattered position.
        const ConnectionFinder finder(*element, piece.position, marking_mask);
        const bool white = piece.color == Tulo::Color(255, 255, 255, 255);
        const bool black = piece.color == Tulo::Color(0, 0, 0, 255);
        // Begin and end go back from the random position to where they were cut out and take their
        // target colour at once. Should several pieces be white, the last one becomes m_begin; the
        // same goes for black and m_end.
        if (white || black) {
            element->set_order(0);
            element->set_fixed();
            element->set_position(piece.position);
            element->set_shadow_position({piece.position.x() + s.down_shadow_shift.x(),
                                          piece.position.y() + s.down_shadow_shift.y()});
            element->set_color(element->target_color());
            (white ? m_begin : m_end) = element;
        }
        m_elements.push_back(std::move(element));
    }
}

void PipeBoard::update(float dt)
{
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i]->update(dt);
    for (const auto& leak : m_leaks)
        leak->update(dt);
}

void PipeBoard::lbutton_down()
{
    if (m_water_running)
        return;
    if (const auto element = element_under_mouse()) {
        m_caught = element;
        element->grab();
    }
}

void PipeBoard::lbutton_up()
{
    if (m_water_running)
        return;
    if (const auto element = m_caught.lock()) {
        element->release();
        m_caught.reset();
    }
}

// Switching on has three outcomes: the pipe is complete, each free connection reachable from the
// begin gets a leak, or, with nothing free but no way to the end, neither happens. The last also
// covers a missing begin element, for which both queries below come back empty or false. Switching
// off removes the leaks.
void PipeBoard::set_water_running(bool on)
{
    m_water_running = on;
    if (!on) {
        m_leaks.clear();
        return;
    }
    const auto begin = begin_element();
    const std::vector<ConnectionId> open = free_connections_from(begin);
    // The water must also come out at the end: a pipe that leads nowhere is not complete.
    if (open.empty() && are_connected(begin, end_element())) {
        m_complete = true;
        return;
    }
    if (!m_leaks.empty())
        report_expectation("m->leaks.empty()");
    for (const ConnectionId& id : open) {
        const auto element = id.element.lock();
        if (!KOVRA_EXPECT(!id.element.expired()))
            continue;
        // Connection points are relative to the element's image, so its position is added to place
        // the opening on the board.
        const PipeMoveElement::Connection& c = element->connection(id.side, id.index);
        const Point q = element->pixel_position();
        m_leaks.push_back(std::make_shared<PipeLeak>(
            PipeLeak::Opening{{q.x() + c.begin.x(), q.y() + c.begin.y()},
                              {q.x() + c.end.x(), q.y() + c.end.y()},
                              PipeMoveElement::side_direction(id.side)},
            *this));
    }
}

int PipeBoard::top_order() const
{
    if (m_elements.empty()) {
        report_expectation("!m->elements.empty()");
        return 0;
    }
    int top = m_elements.front()->order();
    for (const auto& e : m_elements)
        top = std::max(top, e->order());
    return top;
}

// Of overlapping elements the one with the highest order wins; on equal orders it is the one
// earlier in m_elements.
std::shared_ptr<PipeMoveElement> PipeBoard::element_under_mouse() const
{
    const Point m = mouse_position();
    std::shared_ptr<PipeMoveElement> best;
    for (const auto& e : m_elements)
        if (e->contains(m) && (!best || best->order() < e->order()))
            best = e;
    return best;
}

bool PipeBoard::is_busy() const
{
    return std::any_of(m_elements.begin(), m_elements.end(), [](const auto& e) {
        return e->image_state() == PipeMoveElement::image_state_attaching || e->is_welding();
    });
}

// Offers nothing while some element is attaching or welding. weld_next_in_place calls attach_scan
// directly and so is not held back by this.
AttachResult PipeBoard::attach_candidates(const PipeMoveElement& x, unsigned radius) const
{
    return is_busy() ? AttachResult{} : attach_scan(x, radius);
}

// Compares each connection of x with those on the opposite side of each attached or welding
// element, and maps every position x could take within the radius to the connection pairs that
// would meet there. x must belong to m_elements, or the pairs carry an empty reference to it.
AttachResult PipeBoard::attach_scan(const PipeMoveElement& x, unsigned radius) const
{
    AttachResult result;
    const auto self = find_element(&x);
    const Point xp = x.pixel_position();
    const long long radius_squared = static_cast<long long>(radius) * radius;
    for (const auto& e : m_elements) {
        if (e.get() == &x || !(e->is_attached() || e->is_welding()))
            continue;
        const Point ep = e->pixel_position();
        for (int i = 0; i < PipeMoveElement::side_count; ++i) {
            // With four sides the opposite is two further on: side 3 faces (3 + 2) % 4 = 1.
            const int j = (i + 2) % PipeMoveElement::side_count;
            const Point d = PipeMoveElement::side_direction(i);
            const auto& theirs = e->side(i).connections;
            const auto& ours = x.side(j).connections;
            for (std::size_t k = 0; k < theirs.size(); ++k) {
                for (std::size_t l = 0; l < ours.size(); ++l) {
                    const auto& ec = theirs[k];
                    const auto& xc = ours[l];
                    // Two connections fit only with equal colour and equal extent, direction of
                    // travel included.
                    if (ec.end.x() - ec.begin.x() != xc.end.x() - xc.begin.x()
                        || ec.end.y() - ec.begin.y() != xc.end.y() - xc.begin.y() || !(ec.color == xc.color))
                        continue;
                    // Puts x's edge one pixel beyond the other edge, so that they touch without
                    // covering each other. With ep = (100, 50), ec.begin = (40, 10), d = (1, 0)
                    // and xc.begin = (0, 10) the place is (141, 50).
                    const Point place{ep.x() + ec.begin.x() + d.x() - xc.begin.x(),
                                      ep.y() + ec.begin.y() + d.y() - xc.begin.y()};
                    const long long dx = place.x() - xp.x();
                    const long long dy = place.y() - xp.y();
                    // The cheap distance test runs before the pixel comparison. The limit is
                    // inclusive: a shift of (6, 8) passes with radius 10, as 100 is not above 100.
                    if (dx * dx + dy * dy > radius_squared || overlaps(x, place))
                        continue;
                    // Several connections can meet at one place, for instance when x closes a gap;
                    // they share one entry and are joined together.
                    result[place].push_back({{self, j, static_cast<int>(l)}, {e, i, static_cast<int>(k)}});
                }
            }
        }
    }
    return result;
}

// Tells whether x, moved to place, would cover a visible pixel of an attached or attaching
// element. Loose elements are ignored. A pixel counts only if both images reach the alpha
// threshold there, so transparent corners of the bounding boxes may overlap.
bool PipeBoard::overlaps(const PipeMoveElement& x, Point place) const
{
    if (!x.image())
        return false;
    Tulo::MemoryImage& xi = *x.image();
    const unsigned threshold = m_settings->visible_pixel_alpha;
    for (const auto& e : m_elements) {
        if (e.get() == &x || !e->image()
            || (e->image_state() != PipeMoveElement::image_state_attached
                && e->image_state() != PipeMoveElement::image_state_attaching))
            continue;
        Tulo::MemoryImage& ei = *e->image();
        const Point ep = e->pixel_position();
        // The common rectangle, right and bottom exclusive. Images 50 wide at x = 100 and x = 141
        // share columns 141 to 149; without a common area the loops do not run.
        const int left = std::max(ep.x(), place.x());
        const int top = std::max(ep.y(), place.y());
        const int right = std::min(ep.x() + ei.GetWidth(), place.x() + xi.GetWidth());
        const int bottom = std::min(ep.y() + ei.GetHeight(), place.y() + xi.GetHeight());
        for (int y = top; y < bottom; ++y)
            for (int px = left; px < right; ++px)
                if (alpha_at(ei, px - ep.x(), y - ep.y()) >= threshold
                    && alpha_at(xi, px - place.x(), y - place.y()) >= threshold)
                    return true;
    }
    return false;
}

std::shared_ptr<PipeMoveElement> PipeBoard::find_element(const PipeMoveElement* p) const
{
    for (const auto& e : m_elements)
        if (e.get() == p)
            return e;
    report_expectation("it != it_end");
    return nullptr;
}

// Breadth-first search along the partner references. s must not be null and is not itself passed
// to found, so callers deal with it separately. Entering an element in visited before the call
// means that found sees it once and that rings of pipes end. Returns true as soon as found does.
bool PipeBoard::walk(const std::shared_ptr<PipeMoveElement>& s,
                     const std::function<bool(const std::shared_ptr<PipeMoveElement>&)>& found) const
{
    std::set<const PipeMoveElement*> visited{s.get()};
    std::deque<std::shared_ptr<PipeMoveElement>> queue{s};
    while (!queue.empty()) {
        const auto cur = queue.front();
        queue.pop_front();
        for (int side = 0; side < PipeMoveElement::side_count; ++side) {
            for (const auto& c : cur->side(side).connections) {
                const auto partner = c.partner.element.lock();
                if (!partner || !visited.insert(partner.get()).second)
                    continue;
                if (found(partner))
                    return true;
                queue.push_back(partner);
            }
        }
    }
    return false;
}

std::vector<PipeBoard::ConnectionId> PipeBoard::free_connections_from(const std::shared_ptr<PipeMoveElement>& s) const
{
    std::vector<ConnectionId> result;
    if (!s)
        return result;
    const auto collect = [&result](const std::shared_ptr<PipeMoveElement>& e) {
        for (int side = 0; side < PipeMoveElement::side_count; ++side) {
            const auto& connections = e->side(side).connections;
            for (std::size_t i = 0; i < connections.size(); ++i)
                if (connections[i].is_free())
                    result.push_back({e, side, static_cast<int>(i)});
        }
        // False keeps walk going, so the whole joined group is collected.
        return false;
    };
    collect(s);
    walk(s, collect);
    return result;
}

bool PipeBoard::are_connected(const std::shared_ptr<PipeMoveElement>& a, const std::shared_ptr<PipeMoveElement>& b) const
{
    if (!a || !b)
        return false;
    // walk does not test its start, hence the separate comparison.
    return a == b || walk(a, [&b](const auto& e) { return e == b; });
}

bool PipeBoard::is_joined_to_fixed(const std::shared_ptr<PipeMoveElement>& s) const
{
    return s && (s->is_fixed() || walk(s, [](const auto& e) { return e->is_fixed(); }));
}

// Looks for a loose element that already lies exactly where it fits and starts welding it, at most
// one per call. Radius 0 admits only the element's current position, so the result can hold no
// more than one place.
void PipeBoard::weld_next_in_place(PipeMoveElement&)
{
    for (const auto& e : m_elements) {
        if (e->image_state() != PipeMoveElement::image_state_not_attached || e->is_catched() || e->is_attached())
            continue;
        const AttachResult res = attach_scan(*e, 0);
        if (res.empty())
            continue;
        if (res.size() != 1)
            report_expectation("attach_res.size() == 1");
        e->start_welding({res.begin()->first, res.begin()->second});
        return;
    }
}

// Stores each joint on both elements, because walk may cross it from either side and
// unlink_element finds the far end through it. The first of each pair must belong to element,
// which is how attach_scan builds them.
void PipeBoard::link_connections(PipeMoveElement& element, const std::vector<ConnectionPair>& pairs)
{
    for (const ConnectionPair& c : pairs) {
        const auto first = c.first.element.lock();
        const auto second = c.second.element.lock();
        if (!KOVRA_EXPECT(!c.first.element.expired() && !c.second.element.expired()))
            continue;
        KOVRA_EXPECT(c.first.element.lock().get() == &element);
        element.connection(c.first.side, c.first.index).partner = c.second;
        second->connection(c.second.side, c.second.index).partner = c.first;
    }
}

// Cuts all joints of d on both sides, then drops the attached elements that no longer reach a
// fixed one. In a chain begin - A - B - C, unlinking A also drops B and C, although they are still
// joined to each other; if C were joined to the fixed end, both would stay.
void PipeBoard::unlink_element(PipeMoveElement& d)
{
    for (int side = 0; side < PipeMoveElement::side_count; ++side) {
        for (auto& c : d.side(side).connections) {
            if (const auto partner = c.partner.element.lock())
                partner->connection(c.partner.side, c.partner.index).partner.element.reset();
            c.partner.element.reset();
        }
    }
    // Has to follow the loop above: with joints still in place the search would reach a fixed
    // element through d. d is tested here too.
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const auto e = m_elements[i];
        if (e->is_attached() && !e->is_fixed() && !is_joined_to_fixed(e))
            e->drop_off(e->pixel_position());
    }
}

PipeBoard::Elements PipeBoard::sorted_by_order() const
{
    Elements sorted = m_elements;
    // Stable, so elements of equal order keep their sequence in m_elements and do not swap from
    // frame to frame.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
    return sorted;
}

// Picks the element after which the welding effects are drawn: the lowest one not attached, or the
// topmost if there is none. Only an empty list gives end(). The iterator points into elems, which
// the caller must keep alive and unchanged.
PipeBoard::Elements::const_iterator PipeBoard::welding_after(const Elements& elems)
{
    const auto first_free = std::find_if(elems.begin(), elems.end(), [](const auto& e) {
        return e->image_state() == PipeMoveElement::image_state_not_attached;
    });
    return first_free != elems.end() || elems.empty() ? first_free : std::prev(elems.end());
}

// Reports elements above the welding layer that are neither loose nor caught, since the effects
// would be drawn beneath them.
void PipeBoard::check_order() const
{
    const Elements elems = sorted_by_order();
    const auto after = welding_after(elems);
    if (after == elems.end())
        return;
    for (auto it = std::next(after); it != elems.end(); ++it) {
        const auto& elem = *it;
        KOVRA_EXPECT(elem->image_state() == PipeMoveElement::image_state_not_attached || elem->is_catched());
    }
}

void PipeBoard::draw(Tulo::Graphics* g)
{
    if (const auto background = image(m_settings->background_path()))
        g->DrawImage(background.get(), 0, 0);
    // Reset for each frame, before the effects are drawn and the debug text shows the number.
    m_sparks_drawn = 0;
    const Elements elems = sorted_by_order();
    const auto after = welding_after(elems);
    m_reports.expect(after != elems.end(), "welding_after_elem != elems.end()");
    if (after != elems.end()) {
        for (auto it = std::next(after); it != elems.end(); ++it)
            m_reports.expect((*it)->image_state() == PipeMoveElement::image_state_not_attached || (*it)->is_catched(),
                             "elem->image_state() == PipeMoveElement::image_state_not_attached || elem->is_catched()");
    }
    // All shadows come before the first element, so no shadow falls on a neighbouring piece.
    for (const auto& e : elems)
        e->draw_shadow(g);
    for (auto it = elems.begin(); it != elems.end(); ++it) {
        (*it)->draw(g);
        // Effects of all elements go in at this one level, above the pieces drawn so far and below
        // those still to come.
        if (it == after)
            for (const auto& e : m_elements)
                e->draw_effects(g);
    }
    if (minigames::debug_out.value())
        draw_debug_texts(g, false);
    for (const auto& leak : m_leaks)
        leak->draw(g);
    // The second group of texts comes after the leaks so that water does not cover it.
    if (minigames::debug_out.value())
        draw_debug_texts(g, true);
}

void PipeBoard::draw_debug_texts(Tulo::Graphics* g, bool with_connections)
{
    corvel::Skin* skin = corvel::Skin::instance();
    Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr;
    if (!font)
        return;
    g->SetFont(font);
    g->SetColor(Tulo::Color(255, 255, 255, 255));
    // Widens byte by byte, which is enough for the plain ASCII texts used here.
    const auto text = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
    if (!with_connections) {
        g->DrawString(text("welding_effects_num: " + to_string(m_sparks_drawn)), 50, 80);
        return;
    }
    const auto open = free_connections_from(begin_element());
    g->DrawString(text("Num elements: " + to_string(static_cast<int>(m_elements.size()))), 50, 20);
    g->DrawString(text("connections_free from start: " + to_string(static_cast<int>(open.size()))), 50, 50);
}

}  // namespace kovra::pipe_move
