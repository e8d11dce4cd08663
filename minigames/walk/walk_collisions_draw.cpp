/*
 * Shows the walls as they are stored, straight from m_segments, and not as the obstacles grown
 * from them. Nothing is built here, so the obstacle count on screen is that of the last build.
 */
#include "minigames/walk/walk_collisions.h"

#include "minigames/walk/walk_debug_text.h"

#include "minigames/common/minigame_config.h"

#include "framework/image/graphics.h"

#include "base/debug/profiler.h"
#include "base/text/to_string.h"

namespace kovra::walk {

void WalkCollisions::draw(Tulo::Graphics* g) const
{
    ProfileScope scope("WalkCollisions::draw()");
    if (!minigames::cheating.value())
        return;
    const Tulo::Color saved = g->GetColor();
    for (const WalkSegment& wall : m_segments) {
        g->SetColor(wall.blocks_sight ? Tulo::Color(255, 255, 255, 255) : Tulo::Color(0, 255, 0, 255));
        const auto a = wall.segment.first();
        const auto b = wall.segment.second();
        fill_marker_square(g, a);
        fill_marker_square(g, b);
        g->DrawLine(static_cast<int>(a.x()), static_cast<int>(a.y()), static_cast<int>(b.x()), static_cast<int>(b.y()));
    }
    // The loop leaves the last wall's colour set. Putting the caller's back here is enough,
    // because draw_debug_text() restores the colour it finds.
    g->SetColor(saved);
    const Tulo::Color white(255, 255, 255, 255);
    draw_debug_text(g, "segments.size = " + to_string(static_cast<int>(m_segments.size())), {200, 150}, white);
    draw_debug_text(g, "obstacles.size = " + to_string(static_cast<int>(m_obstacles.size())), {200, 180}, white);
}

}  // namespace kovra::walk
