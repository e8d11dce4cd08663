#pragma once
// A desktop face over a game the test started: no renderers of its own, the visuals cache, the
// mouse at the corner. For the tests of the renderers that show level objects and places.

#include "gui/view/desktop_context.h"
#include "gui/view/obj_visuals_cache.h"

#include <memory>

namespace kovra::game::gui::testing {

class GameDesktop final : public DesktopContext {
public:
    explicit GameDesktop(logic::Game& game) : m_game(game) {}
    logic::Game* game() const override { return &m_game; }
    void add_renderer(const std::shared_ptr<BasicGameRenderer>&) override {}
    std::shared_ptr<BasicGameRenderer> renderer_obj(const logic::MaterialObj&) const override { return nullptr; }
    ObjVisualsCache& obj_visuals_cache() override { return m_cache; }
    math::Point2<int> mouse_position() const override { return {}; }

private:
    logic::Game& m_game;
    ObjVisualsCache m_cache;
};

}  // namespace kovra::game::gui::testing
