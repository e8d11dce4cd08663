#pragma once
// The bonus task panel of a hidden-object level: while the task list has a bonus task it slides
// in, shows a title and the bonus objects numbered 1, 2, 3..., crosses each out when it is taken
// and slides out once the bonus task is empty. Its skin values are the common skin's under
// "menu/game/interface/BonusTask". The in-game interface makes it and hands it to the desktop.

#include "gui/interface/interface_element_renderers.h"
#include "gui/lib/element_disappearance.h"
#include "gui/lib/text_images.h"
#include "gui/view/obj_visuals_cache.h"

#include "base/math/dimensions2.h"
#include "base/math/movement.h"
#include "base/math/point2.h"
#include "base/math/rect2.h"
#include "logic/actions/game_packet_client.h"
#include "framework/framework_fwd.h"
#include "logic/logic_fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

// Makes the crossing-out effect of one item: its size, its line images, the cross and the tool
// pictures and the skin path of its parameters. Empty (or an empty effect): the panel crosses the
// lines out itself.
using BonusItemEffectMaker = std::function<std::shared_ptr<ElementDisappearance>(
    math::Dimensions2i size, const std::vector<std::shared_ptr<Tulo::MemoryImage>>& lines,
    const std::shared_ptr<Tulo::Image>& cross, const std::shared_ptr<Tulo::Image>& instrument,
    const std::string& params_path)>;

// The crossing-out by a pen, its parameters from the common skin ("loaded" reported without them).
[[nodiscard]] BonusItemEffectMaker cross_out_effect();

class BonusTaskInterface final : public InterfaceElementBasicRenderer {
public:
    enum State : int { appearing = 0, shown = 1, disappearing = 2, hidden = 3 };

    struct Item {
        std::vector<std::shared_ptr<Tulo::MemoryImage>> lines;
        int task_index = -1;  // -1: the title
        int y = 0;            // top, from the top of the items box
        bool crossed = false;
        std::shared_ptr<Tulo::Image> cross_image;
        float cross_progress = 0.0f;
        std::shared_ptr<ElementDisappearance> disappearance;

        [[nodiscard]] int height() const;
    };

    // layout lays the texts out into lines; effects makes the items' crossing-out.
    BonusTaskInterface(DesktopContext* desktop, lib::TextLayouter layout,
                       BonusItemEffectMaker effects = cross_out_effect());

    [[nodiscard]] bool is_finished() const override { return false; }
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    void appear();
    void disappear();
    // At once, without a slide; every item is dropped.
    void hide();
    // A press on the field: with "debug/@cheating" the game takes the pressed item's object.
    void on_click(math::Point2i point);
    // Game action `erase_from_task`: the taken element's items are crossed out.
    void on_erase_from_task(logic::GameAction& action);

    // The shown position and its extent by the background's size.
    [[nodiscard]] math::Rect2<int> rect() const;
    [[nodiscard]] bool is_waiting() const { return m_state == shown; }
    [[nodiscard]] int state() const { return m_state; }
    [[nodiscard]] math::Point2<float> current_position() const { return m_current; }
    [[nodiscard]] math::Point2i shown_position() const { return m_shown; }
    [[nodiscard]] const std::vector<Item>& items() const { return m_items; }
    // Whether the interface is shown; until one is set, always.
    void set_interface_shown(std::function<bool()> shown) { m_interface_shown = std::move(shown); }

private:
    // Attaches to the game's registry and listens for crossed-out items once the level runs.
    void connect();
    void rebuild_items();
    void advance_slide(float dt, bool in);
    [[nodiscard]] std::u16string object_name(int task_index) const;
    [[nodiscard]] Item make_item(std::vector<std::shared_ptr<Tulo::MemoryImage>> lines, int task_index, int y);
    void draw_item(Tulo::Graphics& g, const Item& item, bool whole_pixels) const;
    void play(const std::string& sound) const;

    lib::TextLayouter m_layout;
    BonusItemEffectMaker m_effects;
    ObjVisualsCache m_cache;
    logic::GamePacketClient m_client;
    int m_state = hidden;
    std::shared_ptr<Tulo::Image> m_image;
    math::Point2i m_hidden;
    math::Point2i m_shown;
    math::Point2<float> m_current;
    lib::Movement m_movement;
    std::vector<Item> m_items;
    math::Rect2<int> m_items_box;  // relative to the panel's position
    float m_cross_time = 0.0f;
    std::function<bool()> m_interface_shown;
};

}  // namespace kovra::game::gui
