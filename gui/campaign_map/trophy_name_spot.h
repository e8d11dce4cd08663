#pragma once
// A trophy of the room named while the pointer rests on it: an invisible control over the
// trophy's picture whose tooltip is the trophy's name (the main skin's text "menu/trophies/@" and
// its file name). It answers only while the trophy's renderer still shows the trophy (a trophy of
// its group bought later takes its place).

#include "corvel/controls/control.h"

#include "base/math/rect2.h"
#include "core/skin/trophy.h"
#include "corvel/corvel_fwd.h"

#include <memory>

namespace kovra::game::gui {

class TrophyAppearRenderer;

class TrophyNameSpot final : public corvel::Control {
public:
    // rect: the trophy's picture on the screen. The application (none: null) gives the tooltip's
    // default text width.
    TrophyNameSpot(std::weak_ptr<TrophyAppearRenderer> shown, math::Rect2i rect, const corvel::AppHost* app);

    [[nodiscard]] bool contains(const math::Point2i& point) const override;
    // Whether the trophy is still in the room.
    [[nodiscard]] bool is_shown() const;
    [[nodiscard]] const core::Trophy& trophy() const { return m_trophy; }

private:
    std::weak_ptr<TrophyAppearRenderer> m_shown;
    core::Trophy m_trophy;
};

// The skin path of the trophies' name tooltips (frame in the common skin, text and font in the
// main skin).
inline constexpr const char* kTrophyTooltipPath = "menu/trophy-room/tooltip";

}  // namespace kovra::game::gui
