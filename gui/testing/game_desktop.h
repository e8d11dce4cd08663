#pragma once
// A desktop face over a game the test started: the visuals cache, the mouse, the free field and
// the tip button where the test puts them, and a record of what the renderers asked of the
// desktop (sounds, level time, the no-ghost flag, ghost kicks). For the tests of the renderers
// that show level objects, places and the figures on the field.

#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui::testing {

class GameDesktop final : public DesktopContext {
public:
    explicit GameDesktop(logic::Game& game) : m_game(game) {}
    logic::Game* game() const override { return &m_game; }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>& renderer) override { added.push_back(renderer); }
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj&) const override { return nullptr; }
    ObjVisualsCache& obj_visuals_cache() override { return m_cache; }
    math::Point2<int> mouse_position() const override { return mouse; }
    void play_sound(const std::string& path) override { sounds.push_back(path); }
    math::Rect2<int> field_rect() const override { return field; }
    math::Rect2<int> tip_button_rect() const override { return tip_button; }
    float tick_seconds() const override { return tick; }
    void add_level_time(float seconds) override { level_time += seconds; }
    corvel::Control* control() override { return desktop_control; }
    void set_no_ghost_on_field(bool flag) override { no_ghost_on_field = flag; }
    bool has_ghost_renderer() const override { return ghost_renderers > 0; }
    void mark_ghost_kick() override { ++ghost_kicks; }

    math::Point2<int> mouse{0, 0};
    math::Rect2<int> field{0, 0, 1024, 668};
    math::Rect2<int> tip_button{0, 0, 0, 0};
    float tick = 0.01f;
    float level_time = 0.0f;
    corvel::Control* desktop_control = nullptr;
    bool no_ghost_on_field = true;
    int ghost_renderers = 0;
    int ghost_kicks = 0;
    std::vector<std::string> sounds;
    std::vector<std::shared_ptr<BasicGameRenderer>> added;

private:
    logic::Game& m_game;
    ObjVisualsCache m_cache;
};

}  // namespace kovra::game::gui::testing
