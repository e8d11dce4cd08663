/*
 * Builds the tooltip once from the renderer's trophy, then answers hit tests through a weak
 * pointer, so the spot never keeps a renderer alive and stops answering once that renderer
 * finishes or is destroyed.
 */
#include "gui/campaign_map/trophy_name_spot.h"

#include "gui/view/trophy_appear_renderer.h"

#include "corvel/controls/tooltip.h"
#include "corvel/skins/skin.h"
#include "platform/text.h"

#include <utility>

namespace kovra::game::gui {

TrophyNameSpot::TrophyNameSpot(std::weak_ptr<TrophyAppearRenderer> shown, math::Rect2i rect, const corvel::AppHost* app)
    : m_shown(std::move(shown))
{
    // The trophy is copied so that it stays readable after the renderer is gone; an expired
    // pointer leaves it default-made.
    if (const auto renderer = m_shown.lock())
        m_trophy = renderer->trophy();
    set_position({rect.left(), rect.top()});
    set_dimensions({rect.right() - rect.left(), rect.bottom() - rect.top()});
    const std::string key = "menu/trophies/@" + m_trophy.fname;
    corvel::Skin* skin = corvel::Skin::instance();
    // A name the language lacks shows its key, as the purchase box does.
    const std::u16string name = skin ? skin->text(key) : platform::utf8_to_utf16(key);
    auto tooltip = corvel::make_text_tooltip(kTrophyTooltipPath, name, app);
    // The name stands over the trophy, not on it.
    tooltip->set_clear_of(rect);
    set_tooltip(std::move(tooltip));
}

bool TrophyNameSpot::contains(const math::Point2i& point) const
{
    return is_shown() && corvel::Control::contains(point);
}

bool TrophyNameSpot::is_shown() const
{
    // lock() yields null once the renderer has been destroyed, which counts as not shown.
    const auto renderer = m_shown.lock();
    return renderer && !renderer->is_finished();
}

}  // namespace kovra::game::gui
