#pragma once
// How a screen covered by a modal one may show itself: a control laid over the screen's root
// control that draws in its place. The skin switches it on per screen
// ("<screen>/InactiveScreenDrawer/BlackAndWhite/@enabled"); the black-and-white drawer takes a
// picture of the screen as it loses the top place, turns it grey and fades it in over
// "alpha_inc_time" seconds (1 by default).

#include "corvel/controls/control.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::corvel {

class BasicScreen;

class InactiveScreenDrawer : public Control {
public:
    // Laid over the screen's controls, it only shows: the pointer passes through to the
    // widgets under it.
    InactiveScreenDrawer(Control* parent, BasicScreen* screen);

    [[nodiscard]] BasicScreen* screen() const { return m_screen; }

private:
    BasicScreen* m_screen;
};

class InactiveScreenDrawer_BlackAndWhite : public InactiveScreenDrawer {
public:
    // path: the drawer's skin path, where "alpha_inc_time" is read.
    InactiveScreenDrawer_BlackAndWhite(Control* parent, BasicScreen* screen, const std::string& path);
    ~InactiveScreenDrawer_BlackAndWhite() override;

    void update(float seconds) override;
    void draw(Tulo::Graphics* g) override;
    // Releases the picture while the screen is the top one; otherwise makes it (once per
    // covering) and fades it in.
    virtual void update_picture(float seconds);
    virtual void draw_picture(Tulo::Graphics* g);

    [[nodiscard]] const Tulo::MemoryImage* picture() const { return m_picture.get(); }
    [[nodiscard]] float alpha() const { return m_alpha; }
    [[nodiscard]] float alpha_increase_time() const { return m_alpha_increase_time; }

private:
    std::shared_ptr<Tulo::MemoryImage> m_picture;
    float m_alpha = 0.0f;
    float m_alpha_increase_time = 1.0f;
};

// The drawer the screen's skin asks for, placed over and sized as the screen's root control;
// null when the skin enables none.
[[nodiscard]] std::shared_ptr<InactiveScreenDrawer> create_inactive_screen_drawer(BasicScreen& screen);

}  // namespace kovra::corvel
