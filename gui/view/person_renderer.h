#pragma once
// A person of the level: its picture at its position, the rest of the field darkened while it
// waits for the player, and its tooltip with a button; the game stays paused until the button is
// pressed, which hands control back to the person.

#include "gui/view/basic_renderer.h"
#include "framework/framework_fwd.h"
#include "gui/gui_fwd.h"
#include "logic/logic_fwd.h"

#include <memory>

namespace kovra::game::gui {

class PersonRenderer : public BasicGameRenderer {
public:
    static constexpr const char* tooltip_skin_path = "menu/game/persons/tooltip";
    static constexpr int tooltip_margin = 20;

    PersonRenderer(DesktopContext* desktop, std::weak_ptr<logic::Person> person);
    // A pause this renderer made and nobody lifted is lifted here.
    ~PersonRenderer() override;

    [[nodiscard]] bool is_finished() const override;
    void draw(Tulo::Graphics* g) override;
    void draw_under(Tulo::Graphics*) override {}
    void update(float dt) override;
    [[nodiscard]] bool visible_in_pause() const override { return true; }

    [[nodiscard]] const std::shared_ptr<lib::Tooltip_Text_Button>& tooltip() const { return m_tooltip; }
    [[nodiscard]] const std::shared_ptr<Tulo::Image>& image() const { return m_image; }
    // What the tooltip's button does: the tooltip leaves its parent, the person reacts, the game
    // resumes.
    void on_button();

private:
    [[nodiscard]] logic::Person& person() const;
    void resume_game();

    std::weak_ptr<logic::Person> m_person;
    std::shared_ptr<Tulo::Image> m_image;
    std::shared_ptr<lib::Tooltip_Text_Button> m_tooltip;
    bool m_paused_game = false;
};

// Places a person's tooltip at the anchor: above it, its right edge margin pixels right of it,
// clamped into the screen (screen_w x screen_h) on the right and at the bottom, or with its frame
// turned over where it would start left of or above the screen. A tooltip taller than half the
// screen is first narrowed to two thirds of the screen's width.
void place_person_tooltip(lib::Tooltip_Text_Button& tooltip, int x, int y, int margin, int screen_w, int screen_h);

}  // namespace kovra::game::gui
