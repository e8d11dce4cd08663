/*
 * Locks a weakly held rain just long enough to pass its darkening, possibly null, to the lighting.
 */
#include "gui/view/rain_presentation.h"

#include "gui/view/lighting.h"

namespace kovra::game::gui {

void add_rain_darkening(Lighting& lighting, const std::weak_ptr<PresentationRain>& rain)
{
    if (const auto held = std::dynamic_pointer_cast<RainPresentation>(rain.lock()))
        lighting.add_darkening(held->drawer().darkening());
}

}  // namespace kovra::game::gui
