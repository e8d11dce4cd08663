#pragma once
// The rain of a rain presentation as the object drawer asks a desktop for it: a RainDrawer over
// the presentation's landing mask, with its darkening handed to the desktop's level lighting.
// The play desktop and the demo scene make their rains here.

#include "gui/view/desktop_context.h"
#include "gui/view/rain_drawer.h"

#include <memory>

namespace kovra::game::gui {

class RainPresentation final : public PresentationRain {
public:
    RainPresentation(const std::shared_ptr<Tulo::Image>& mask, math::Point2<float> position, const logic::RainData& data)
        : m_drawer(mask, position, data)
    {
    }
    void draw(Tulo::Graphics& g) override { m_drawer.draw(g); }
    void update(float dt) override { m_drawer.update(dt); }
    void create_darkening() override { m_drawer.create_darkening(); }
    void remove_darkening() override { m_drawer.remove_darkening(); }
    [[nodiscard]] bool has_darkening() const override { return m_drawer.darkening() != nullptr; }
    [[nodiscard]] const RainDrawer& drawer() const { return m_drawer; }

private:
    RainDrawer m_drawer;
};

// Hands a rain's darkening to the lighting; a rain made elsewhere, or gone, adds nothing.
void add_rain_darkening(Lighting& lighting, const std::weak_ptr<PresentationRain>& rain);

}  // namespace kovra::game::gui
