#pragma once
// The stars of one effect and the renderers that show them: EffectRenderer holds the stars with
// their start times on the effect's own clock and draws the visible ones in one batch;
// EffectRendererSimple shows such a list until it is empty; its kinds follow the tip's object
// (EffectTipRenderer), an opened object (OpenObjRenderer) or burst and grow (ExplosionRenderer).

#include "gui/view/basic_renderer.h"
#include "gui/view/spot_renderer.h"

#include "gui/lib/images_from_one_texture_drawer.h"
#include "logic/actions/game_packet_client.h"
#include "logic/geometry/position.h"

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace kovra::game::gui {

class ObjRenderer;

struct StarEntry {
    float start_time = 0.0f;  // on the effect's clock
    std::shared_ptr<SpotRenderer> star;
};
using StarList = std::list<StarEntry>;

class EffectRenderer {
public:
    EffectRenderer() = default;
    explicit EffectRenderer(StarList stars) : m_stars(std::move(stars)) {}
    EffectRenderer(const EffectRenderer& other) : m_stars(other.m_stars), m_clock(other.m_clock) {}
    EffectRenderer& operator=(const EffectRenderer& other);

    // Advances the clock; entries whose start time has come are updated, finished ones dropped.
    void update(float dt);
    // The started, drawable stars as one batch.
    void draw(Tulo::Graphics* g);

    [[nodiscard]] const StarList& stars() const { return m_stars; }
    [[nodiscard]] std::size_t size() const { return m_stars.size(); }
    [[nodiscard]] float clock() const { return m_clock; }
    void add(float start_time, std::shared_ptr<SpotRenderer> star) { m_stars.push_back({start_time, std::move(star)}); }
    void move_by(math::Point2<float> delta);
    void set_scale(float scale);

protected:
    StarList m_stars;
    float m_clock = 0.0f;
    ImagesFromOneTextureDrawer m_batch;
};

class EffectRendererSimple : public BasicGameRenderer, public EffectRenderer {
public:
    EffectRendererSimple(DesktopContext* desktop, StarList stars, std::int32_t level)
        : BasicGameRenderer(desktop, level), EffectRenderer(std::move(stars))
    {
    }
    [[nodiscard]] bool is_finished() const override { return m_stars.empty(); }
    void draw(Tulo::Graphics* g) override { EffectRenderer::draw(g); }
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override { EffectRenderer::update(dt); }
    [[nodiscard]] bool visible_in_pause() const override { return false; }
};

// Stars around the tip's object; they follow the object and end with its renderer.
class EffectTipRenderer : public EffectRendererSimple {
public:
    EffectTipRenderer(DesktopContext* desktop, StarList stars, std::weak_ptr<ObjRenderer> obj_renderer,
                      std::int32_t level);
    [[nodiscard]] bool is_finished() const override;
    void update(float dt) override;
    // Without 3-D acceleration every star draws itself, started or not.
    void draw(Tulo::Graphics* g) override;

private:
    std::weak_ptr<ObjRenderer> m_obj_renderer;
    math::Point2<float> m_last_point;
};

// Stars around an object that opens; they follow the object's plane and window, and the callback
// runs when the renderer goes (after its last star).
class OpenObjRenderer : public EffectRendererSimple {
public:
    OpenObjRenderer(DesktopContext* desktop, StarList stars, math::Point2<float> screen_point,
                    const logic::Position& position, std::function<void()> finished, std::int32_t level);
    ~OpenObjRenderer() override;
    void update(float dt) override;

private:
    [[nodiscard]] math::Point2<float> screen_point_of_position() const;

    logic::Position m_position;
    math::Point2<float> m_offset;
    math::Point2<float> m_last_point;
    std::function<void()> m_finished;
};

// A burst of stars from a centre, read from a skin path; holds the level's completion while alive.
class ExplosionRenderer : public EffectRendererSimple {
public:
    ExplosionRenderer(DesktopContext* desktop, math::Point2<float> centre, const std::string& skin_path,
                      std::int32_t level, std::function<void()> finished = {});
    ~ExplosionRenderer() override;
    void update(float dt) override;
    [[nodiscard]] float scale() const { return m_scale; }

private:
    logic::GamePacketClient m_client;
    std::function<void()> m_finished;
    float m_scale = 1.0f;
    float m_scaling_speed = 0.0f;
    float m_scaling_accel = 0.0f;
};

// rand() / 32767 in [0, 1], and a + (b - a) r: the random draws of every effect.
[[nodiscard]] float random_fraction();
[[nodiscard]] inline float lerp(float a, float b, float r) { return a + (b - a) * r; }
// Subscribes the client to "may the level end now" (`may_complete_mission`) and answers false while busy() holds.
void hold_level_completion(DesktopContext* desktop, logic::GamePacketClient& client, std::function<bool()> busy);

}  // namespace kovra::game::gui
