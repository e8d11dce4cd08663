/*
 * Runs a board of lines that the player uncovers by tracing from one end to the other. Each line
 * is a small state machine: a press on an end starts it, updates feed the mouse to its brush
 * effect, and it then either completes at the opposite end or falls back to idle. The game passes
 * input, time and drawing on to its lines, which reach back through their owner for settings,
 * mouse position and the shared picture cache. Lines therefore need the owner's settings in place
 * for as long as they exist.
 */
#include "minigames/board_recovery/board_recovery.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"

#include <algorithm>

namespace kovra::board_recovery {

namespace {

math::Point2<float> to_float(math::Point2<int> p) { return {static_cast<float>(p.x()), static_cast<float>(p.y())}; }

}  // namespace

math::Point2<int> BoardRecoveryLine::End::position() const
{
    return m_line.owner().settings().lines[static_cast<std::size_t>(m_line.index())].end_positions[m_index];
}

std::shared_ptr<Tulo::Image> BoardRecoveryLine::End::image(const char* suffix) const
{
    return m_line.owner().image(m_line.owner().settings().end_path(suffix));
}

math::Point2<int> BoardRecoveryLine::End::size() const
{
    const auto normal = image("-normal");
    return normal ? math::Point2<int>{normal->GetWidth(), normal->GetHeight()} : math::Point2<int>{};
}

bool BoardRecoveryLine::End::is_hovered() const
{
    const math::Point2<int> m = m_line.owner().mouse_position();
    const math::Point2<int> p = position();
    const math::Point2<int> s = size();
    // The right and bottom edges are excluded: an end at x = 10 with a width of 30 is hit from 10
    // to 39.
    return m.x() >= p.x() && m.x() < p.x() + s.x() && m.y() >= p.y() && m.y() < p.y() + s.y();
}

void BoardRecoveryLine::End::draw(Tulo::Graphics* g)
{
    const char* suffix = "-normal";
    switch (m_line.state()) {
    case state_idle:
        suffix = is_hovered() ? "-selected" : "-normal";
        break;
    case state_process:
        // During a trace only the end where it began is shown as active; the far end gets no hover
        // picture.
        suffix = m_line.active_end() == m_index ? "-active" : "-normal";
        break;
    default:
        suffix = "-complete";
        break;
    }
    const auto picture = image(suffix);
    m_line.owner().report_once(picture != nullptr, "image_");
    if (picture)
        g->DrawImage(picture.get(), position().x(), position().y());
}

BoardRecoveryLine::BoardRecoveryLine(BoardRecovery& owner, int index) : m_owner(owner), m_index(index)
{
    m_ends[0] = std::make_unique<End>(*this, 0);
    m_ends[1] = std::make_unique<End>(*this, 1);
    m_brush = {owner.settings().brush_size, 255.0f, 0.0f};
    // The cast gives null when the picture is missing or is not a MemoryImage, and the effect is
    // then handed that null.
    m_brush_effect.set_image(std::dynamic_pointer_cast<Tulo::MemoryImage>(owner.image(owner.settings().line_path(index))));
}

void BoardRecoveryLine::on_lbutton_press()
{
    // A second press without a release in between is reported and leaves the running trace
    // untouched.
    if (m_state == state_process) {
        report_expectation("BoardRecoveryLine::on_lbutton_press(), state_process");
        return;
    }
    if (m_state != state_idle)
        return;
    // Where both ends lie under the mouse, end 0 wins.
    const int chosen = m_ends[0]->is_hovered() ? 0 : (m_ends[1]->is_hovered() ? 1 : -1);
    if (chosen < 0)
        return;
    m_active_end = chosen;
    m_state = state_process;
    m_brush_effect.start(to_float(m_owner.mouse_position()), m_brush);
}

void BoardRecoveryLine::on_lbutton_release()
{
    // Completion happens in update, so a line still in process at the release has not reached its
    // far end and loses its trace.
    if (m_state == state_process)
        reset();
}

void BoardRecoveryLine::reset()
{
    // m_active_end keeps its old value, which is harmless because it is read only in process and
    // each press sets it first.
    m_state = state_idle;
    m_brush_effect.stop();
}

void BoardRecoveryLine::complete()
{
    // Unlike reset, this leaves the brush effect alone, since draw goes on showing its uncovered
    // image for a completed line.
    m_state = state_complete;
    m_owner.settings().post_action_24();
}

void BoardRecoveryLine::update(float dt)
{
    if (m_state != state_process)
        return;
    const bool left_shape = m_brush_effect.update(dt, to_float(m_owner.mouse_position()));
    m_owner.settings().post_action_23();
    // A trace that left the shape is cancelled, also when the mouse has jumped onto the far
    // end in the same step: jumping there is no tracing.
    if (left_shape) {
        reset();
        return;
    }
    // One minus the active index is the opposite end: a trace begun at end 1 must reach end 0.
    if (m_ends[1 - m_active_end]->is_hovered())
        complete();
}

void BoardRecoveryLine::draw(Tulo::Graphics* g)
{
    if (m_state == state_process || m_state == state_complete) {
        const auto& uncovered = m_brush_effect.image();
        m_owner.report_once(uncovered != nullptr, "m_brush_effect.image()");
        if (uncovered)
            g->DrawImage(uncovered.get(), 0, 0);
    }
    // The ends are drawn after the uncovered line so that they cover it where they overlap, and
    // the indicator comes last.
    m_ends[0]->draw(g);
    m_ends[1]->draw(g);
    const BoardRecoverySettings& s = m_owner.settings();
    const auto indicator = m_owner.image(m_state == state_complete ? s.indicator_on_path(m_index) : s.indicator_off_path(m_index));
    m_owner.report_once(indicator != nullptr, "image");
    if (indicator) {
        const math::Point2<int> at = s.lines[static_cast<std::size_t>(m_index)].indicator_pos;
        g->DrawImage(indicator.get(), at.x(), at.y());
    }
}

BoardRecovery::BoardRecovery() = default;
BoardRecovery::~BoardRecovery() = default;

void BoardRecovery::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    clear();
    m_settings = std::dynamic_pointer_cast<BoardRecoverySettings>(settings);
    if (!KOVRA_EXPECT(m_settings))
        return;
    // m_settings must already be set here, because each line's constructor reads the brush size
    // and its picture path through the owner.
    for (std::size_t i = 0; i < m_settings->lines.size(); ++i)
        m_lines.push_back(std::make_unique<BoardRecoveryLine>(*this, static_cast<int>(i)));
}

void BoardRecovery::clear()
{
    // Lines go before the settings they read through their owner.
    m_lines.clear();
    m_settings.reset();
    // Pictures loaded during play are dropped while preloaded ones survive, which matters because
    // create itself begins with a clear.
    m_images = m_preloaded;
    m_complete_time = 0.0f;
}

void BoardRecovery::preload_image(const std::string& path, std::shared_ptr<Tulo::Image> image)
{
    // The copy has to come before the move below, which empties `image`.
    m_preloaded[path] = image;
    m_images[path] = std::move(image);
}

math::Point2<int> BoardRecovery::mouse_position() const { return m_settings ? m_settings->mouse() : math::Point2<int>{}; }

std::shared_ptr<Tulo::Image> BoardRecovery::image(const std::string& path) { return minigames::get_image(m_images, path); }

bool BoardRecovery::all_lines_complete() const
{
    // An empty list counts as complete, so both callers test m_settings as well.
    return std::all_of(m_lines.begin(), m_lines.end(),
                       [](const auto& line) { return line->state() == BoardRecoveryLine::state_complete; });
}

bool BoardRecovery::is_complete() { return m_settings && all_lines_complete() && m_complete_time > 1.0f; }

void BoardRecovery::on_update(float dt)
{
    ProfileScope scope("BoardRecovery::on_update()");
    // Lines are stepped first, so the update that completes the last one already adds its dt. With
    // steps of 0.25 the sum is 1.0 after four such updates, which is not yet enough, and the fifth
    // makes the game complete.
    for (const auto& line : m_lines)
        line->update(dt);
    if (m_settings && all_lines_complete())
        m_complete_time += dt;
}

void BoardRecovery::draw(Tulo::Graphics* g)
{
    if (!m_settings)
        return;
    if (const auto background = image(m_settings->background_path()))
        g->DrawImage(background.get(), 0, 0);
    for (const auto& line : m_lines)
        line->draw(g);
}

void BoardRecovery::on_lbutton_down()
{
    // Each line decides for itself whether the press concerns it; one line taking it does not stop
    // the others.
    for (const auto& line : m_lines)
        line->on_lbutton_press();
}

void BoardRecovery::on_lbutton_up()
{
    for (const auto& line : m_lines)
        line->on_lbutton_release();
}

}  // namespace kovra::board_recovery
