/*
 * Runs each element as a small state machine with one animation per state. Construction fetches
 * the pictures through the owner; update advances the current state and picks the next from ended
 * passes, a random timer and the active flag set from outside; draw stacks the layers that belong
 * to the state. The position comes from the owner's board or, while a line carries the element,
 * from that line. Pictures are shared between elements of a kind, but each element keeps its own
 * playing position.
 */
#include "minigames/quorbix/quorbix_element.h"

#include "minigames/quorbix/quorbix.h"
#include "minigames/quorbix/quorbix_line.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include <vector>

namespace kovra::quorbix {

namespace {

// A pass that has run out. A state without a picture never plays and so never ends, which
// keeps an element without pictures quietly resting.
bool ended(const corvel::AnimationSpot& spot)
{
    return spot.image() && !spot.is_playing();
}

Cell cel_size(const std::shared_ptr<Tulo::Image>& image)
{
    return image ? Cell{image->GetCelWidth(), image->GetCelHeight()} : Cell{};
}

}  // namespace

QuorbixElement::QuorbixElement(Quorbix& owner, unsigned kind, Cell cell) : m_owner(owner), m_kind(kind)
{
    new_normal1_timer();
    prepare_images();
    place_on_board(cell);
}

QuorbixElement::QuorbixElement(Quorbix& owner, unsigned kind, QuorbixLine* line, unsigned index)
    : m_owner(owner), m_kind(kind)
{
    new_normal1_timer();
    prepare_images();
    place_on_line(line, index);
}

void QuorbixElement::new_normal1_timer()
{
    const math::Point2<float> interval = m_owner.settings()->normal1_interval;
    m_normal1_timer = Quorbix::random_between(interval.x(), interval.y());
}

// The kind must be a valid index into element_kinds, and the owner must already hold its settings.
// The pictures are shared, so elements of one kind write the same row count to them again.
void QuorbixElement::prepare_images()
{
    const QuorbixSettings& settings = *m_owner.settings();
    const QuorbixElementParams& params = settings.element_kinds[m_kind];
    for (unsigned s = 0; s < quorbix_state_count; ++s) {
        m_images[s] = m_owner.image(settings.cells_images_dir + "/" + params.id + "_" + state_name(s));
        if (m_images[s])
            m_images[s]->SetCelRows(static_cast<int>(params.states[s].rows_in_animation));
        m_spots[s].set_animation(m_images[s].get());
        m_spots[s].set_play_time(params.states[s].animation_time);
    }
    set_state(normal0);
}

void QuorbixElement::place_on_board(Cell cell)
{
    m_on_line = false;
    m_cell = cell;
    m_line = nullptr;
}

void QuorbixElement::place_on_line(QuorbixLine* line, unsigned index)
{
    m_on_line = true;
    m_line = line;
    m_index = index;
}

void QuorbixElement::set_state(QuorbixElementState state)
{
    m_state = state;
    m_spots[state].play();
    if (state == normal1)
        m_owner.sound("data//sound//game//quorbix//normal1");
    else if (state == active)
        m_owner.sound("data//sound//game//quorbix//active");
}

bool QuorbixElement::is_gone() const
{
    return m_state == disappear && !m_spots[disappear].is_playing();
}

Cell QuorbixElement::frame_size() const
{
    return cel_size(m_images[normal0]);
}

void QuorbixElement::update(float dt)
{
    m_spots[m_state].update(dt);
    if (m_state == normal1) {
        // The flash is drawn over the resting picture, so that layer has to keep looping beneath
        // it.
        if (!m_spots[normal0].is_playing())
            m_spots[normal0].play();
        m_spots[normal0].update(dt);
    }
    if (m_hint && (m_state == normal0 || m_state == normal1)) {
        if (!m_spots[hint].is_playing())
            m_spots[hint].play();
        m_spots[hint].update(dt);
    } else {
        m_spots[hint].stop();
    }
    if (ended(m_spots[m_state])) {
        // A flash waits for both the timer and the end of a resting pass. With a wait of 2 s and
        // passes of 1.5 s, the pass ending at 1.5 s repeats and the flash starts at 3 s. The timer
        // runs only in normal0 and is drawn anew once a flash has played out.
        if (m_state == normal0 && m_normal1_timer <= 0.0f) {
            set_state(normal1);
            m_spots[normal0].play();
        } else if (m_state == normal1) {
            set_state(normal0);
            new_normal1_timer();
        }
    }
    // Resting and active animations loop, but disappear plays once and is never left from here, so
    // is_gone stays true until the owner removes the element.
    if (m_state != disappear) {
        if (ended(m_spots[m_state]))
            m_spots[m_state].play();
        if (m_active && m_state != active)
            set_state(active);
        else if (!m_active && m_state == active)
            set_state(normal0);
    }
    if (m_state == normal0)
        m_normal1_timer -= dt;
}

void QuorbixElement::draw(Tulo::Graphics* g)
{
    std::vector<Cell> whole;
    std::vector<math::Point2<float>> fractional;
    if (!m_on_line) {
        whole.push_back(m_owner.cell_to_pixel(m_cell));
    } else if (m_line) {
        const math::Point2<float> f = m_line->position_of(m_index);
        fractional.push_back(f);
        if (m_line->players_line) {
            // Copies one board span away show the part that wrapped around the edge.
            const auto [lo, hi] = m_owner.board_rect();
            const float x0 = static_cast<float>(lo.x), y0 = static_cast<float>(lo.y);
            const float x1 = static_cast<float>(hi.x), y1 = static_cast<float>(hi.y);
            const float w = x1 - x0, h = y1 - y0;
            const Cell size = frame_size();
            const float fw = static_cast<float>(size.x), fh = static_cast<float>(size.y);
            // With a span of 0 the loops below would never advance.
            if (w > 0.0f && h > 0.0f) {
                if (f.x() < x0)
                    for (float x = f.x() + w; x < x1; x += w)
                        fractional.push_back({x, f.y()});
                if (f.y() < y0)
                    for (float y = f.y() + h; y < y1; y += h)
                        fractional.push_back({f.x(), y});
                // On a board from 100 to 500, an element 50 wide at 480 sticks out by 30, and its
                // copy at 80 shows those 30 pixels at the left edge. The loops can add several
                // copies, because a held line may be dragged more than one span away; what lies
                // outside is clipped.
                if (f.x() + fw >= x1)
                    for (float x = f.x() - w; x + fw >= x0; x -= w)
                        fractional.push_back({x, f.y()});
                if (f.y() + fh >= y1)
                    for (float y = f.y() - h; y + fh >= y0; y -= h)
                        fractional.push_back({f.x(), y});
            }
        }
    }

    const auto draw_at_all = [&](unsigned state, bool additive) {
        corvel::AnimationSpot& spot = m_spots[state];
        if (additive)
            spot.enable_additive();
        const Cell base = frame_size();
        const Cell own = cel_size(m_images[state]);
        // Centres each state's picture on the resting frame. A picture 60 wide on a frame of 40
        // starts 10 pixels further left; at 45 wide, whole pixels give -2 and the subpixel path
        // -2.5.
        const Cell offset{(base.x - own.x) / 2, (base.y - own.y) / 2};
        for (const Cell at : whole) {
            spot.set_position({at.x + offset.x, at.y + offset.y});
            spot.draw_if_visible(g);
        }
        const float fx = static_cast<float>(base.x - own.x) * 0.5f;
        const float fy = static_cast<float>(base.y - own.y) * 0.5f;
        for (const math::Point2<float> at : fractional) {
            spot.set_subpixel_position({at.x() + fx, at.y() + fy});
            spot.draw_if_visible(g);
        }
    };
    // The hint takes the place of the flash layer, so a hinted element in normal1 shows no flash.
    // Active and disappear are drawn alone, without a hint.
    if (m_hint && (m_state == normal0 || m_state == normal1)) {
        draw_at_all(normal0, false);
        draw_at_all(hint, true);
    } else if (m_state == normal1) {
        draw_at_all(normal0, false);
        draw_at_all(normal1, true);
    } else {
        draw_at_all(m_state, false);
    }
}

}  // namespace kovra::quorbix
