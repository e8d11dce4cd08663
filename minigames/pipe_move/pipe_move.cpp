/*
 * Forwards the host's calls to a PipeBoard that exists only between create and clear; without one,
 * the calls do nothing and the two state queries answer false.
 */
#include "minigames/pipe_move/pipe_move.h"

#include "minigames/pipe_move/pipe_board.h"
#include "minigames/pipe_move/pipe_move_settings.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"

namespace kovra::pipe_move {

PipeMove::PipeMove(minigames::GameMedia media) : m_media(std::move(media)) {}
PipeMove::~PipeMove() = default;

void PipeMove::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    // Clearing before the type check means that settings of another type leave no earlier board
    // running.
    clear();
    auto own = std::dynamic_pointer_cast<PipeMoveSettings>(settings);
    if (!KOVRA_EXPECT(own))
        return;
    // Both callbacks capture this. m is declared after m_media, so the board is destroyed first
    // and its sound callback cannot outlive the media.
    m = std::make_unique<PipeBoard>(std::move(own), [this](int kind) { set_cursor(kind); },
                                    [this](const std::string& path) { (void)m_media.sound(path); });
    m->build();
}

void PipeMove::clear() { m.reset(); }

void PipeMove::draw(Tulo::Graphics* graphics)
{
    if (m)
        m->draw(graphics);
}

bool PipeMove::is_complete() { return m && m->is_complete(); }

void PipeMove::set_water_running(bool on)
{
    if (m)
        m->set_water_running(on);
}

bool PipeMove::is_water_running() const { return m && m->is_water_running(); }

void PipeMove::on_update(float dt)
{
    ProfileScope scope("PipeMove::on_update()");
    if (m)
        m->update(dt);
}

void PipeMove::on_lbutton_down()
{
    if (m)
        m->lbutton_down();
}

void PipeMove::on_lbutton_up()
{
    if (m)
        m->lbutton_up();
}

}  // namespace kovra::pipe_move
