#pragma once
// A trophy shown in the trophy room: its picture fading in (255 alpha per second) with a list of
// effects drawn under it. It announces itself with game action `trophy_appears`; another trophy of its group
// announced later takes its place (it drops its picture and finishes), and a trophy of its group
// previewed under the cursor (`trophy_shown`) hides it for one frame.

#include "gui/view/basic_renderer.h"
#include "gui/view/effect_renderer.h"

#include "core/skin/trophy.h"
#include "logic/actions/game_packet_client.h"
#include "core/core_fwd.h"
#include "framework/framework_fwd.h"

#include <list>
#include <memory>

namespace kovra::game::gui {

struct TrophyInfo;

// The record of the trophy actions' payload and back.
[[nodiscard]] TrophyInfo trophy_info(const core::Trophy& trophy);
[[nodiscard]] core::Trophy trophy_of(const TrophyInfo& info);

class TrophyAppearRenderer final : public BasicRenderer {
public:
    using Effects = std::list<std::shared_ptr<BasicRenderer>>;

    // depth becomes the renderer's level; start_alpha 0..255. Posts `trophy_appears` on the session's
    // bus (none without a session).
    TrophyAppearRenderer(core::Session* session, const core::Trophy& trophy, Effects effects,
                         std::shared_ptr<Tulo::Image> image, math::Point2<int> pos, std::int32_t depth,
                         float start_alpha);

    [[nodiscard]] bool is_finished() const override { return !m_image; }
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;

    [[nodiscard]] const core::Trophy& trophy() const { return m_trophy; }
    [[nodiscard]] float alpha() const { return m_alpha; }
    [[nodiscard]] const Effects& effects() const { return m_effects; }

private:
    [[nodiscard]] bool same_group(const core::Trophy& other) const;

    logic::GamePacketClient m_client;
    core::Trophy m_trophy;
    Effects m_effects;
    std::shared_ptr<Tulo::Image> m_image;
    math::Point2<int> m_pos;
    float m_alpha = 0.0f;
    bool m_skip_image = false;
};

// A bought trophy fading in from alpha 0 with the found object's stars (main skin image
// "effect_take_obj") scattered along its picture's outline.
[[nodiscard]] std::shared_ptr<TrophyAppearRenderer> make_trophy_take_effect(core::Session* session,
                                                                            const core::Trophy& trophy,
                                                                            const std::shared_ptr<Tulo::Image>& image,
                                                                            math::Point2<int> pos, std::int32_t depth);

}  // namespace kovra::game::gui
