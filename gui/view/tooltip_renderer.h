#pragma once
// An object's tooltip on the field: the framed text is drawn once into a picture, fades in, stays
// for its life time, fades out, and then the requesting object hears that it has gone. A press
// inside it, or the object through its TooltipInterface, ends the life time early.

#include "gui/view/basic_renderer.h"

#include "base/math/point2.h"
#include "logic/actions/game_packet_client.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <functional>
#include <memory>

namespace kovra::game::gui {

class AppearanceByAlpha;
class DisappearanceByAlpha;

class TooltipRenderer : public BasicGameRenderer {
public:
    static constexpr int gap = 20;

    // Fills the payload's interface with this renderer's TooltipInterface.
    TooltipRenderer(DesktopContext* desktop, logic::GameActionCreateTooltip& request);
    ~TooltipRenderer() override;

    // Faded out; the requester's gone callback runs the first time this is true.
    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    [[nodiscard]] math::Point2<int> position() const { return m_position; }
    [[nodiscard]] const std::shared_ptr<Tulo::MemoryImage>& picture() const { return m_picture; }
    [[nodiscard]] float life_time() const { return m_life_time; }
    [[nodiscard]] bool appearing() const;
    // Tooltip renderers alive now (the debug output shows it).
    [[nodiscard]] static int living_count();

private:
    void on_press();

    logic::GamePacketClient m_client;
    bool m_ignore_effects_query = true;
    std::shared_ptr<Tulo::MemoryImage> m_picture;
    math::Point2<int> m_position;
    float m_life_time = 0.0f;
    std::shared_ptr<AppearanceByAlpha> m_appearance;
    std::shared_ptr<DisappearanceByAlpha> m_disappearance;
    float m_appearance_alpha_dst = 255.0f;
    std::shared_ptr<logic::TooltipInterface> m_interface;
    std::weak_ptr<std::function<void()>> m_gone;
    mutable bool m_gone_called = false;
};

}  // namespace kovra::game::gui
