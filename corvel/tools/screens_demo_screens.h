#pragma once
// The screens of screens_demo, all from the demo skin: a full screen with a title, a hint, a
// button that opens a modal box, a name field, a volume slider, a list of players with its
// scroll bar and a sign at the right edge whose tooltip shows on a resting cursor; and the box,
// which fades in over a shade and closes with its button or Escape. Each notes what happens in
// the demo's log.

#include "corvel/controls/edit_box.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/list_box.h"
#include "corvel/controls/slidebar.h"
#include "corvel/controls/static_controls.h"
#include "corvel/controls/tooltip.h"
#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/push_screen_effect.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {

using DemoLog = std::function<void(const std::string&)>;

// Fades its screen's picture in over a darkening that grows to the screen's shade.
class FadeInEffect : public PushScreenEffect {
public:
    FadeInEffect(BasicScreen* screen, int frames) : PushScreenEffect(screen), m_frames(frames) {}
    void on_start() override;
    void on_stop() override { m_picture.reset(); }
    bool step() override;
    void on_draw(Tulo::Graphics* g) override;

private:
    int m_frames;
    int m_frame = 0;
    std::unique_ptr<Tulo::MemoryImage> m_picture;
};

class DemoBoxScreen : public BasicScreen {
public:
    DemoBoxScreen(ScreenSystem* system, DemoLog log);

    void on_back() override;
    void on_forward() override;
    void on_popped() override { m_log("box: closed"); }
    PushScreenEffect* push_screen_effect() override { return &m_effect; }
    void on_push_effect_finished() override { m_log("box: faded in"); }

private:
    void close(const char* how);

    DemoLog m_log;
    StaticText m_title;
    StaticText m_body;
    ImageTextPushButton m_close;
    FadeInEffect m_effect{this, 8};
};

class DemoMainScreen : public BasicScreen {
public:
    DemoMainScreen(ScreenSystem* system, DemoLog log);

    void on_select_press() override { m_log("screen: press on the background"); }
    void on_back() override { m_log("screen: escape"); }

private:
    void open_box();

    DemoLog m_log;
    StaticText m_title;
    StaticText m_hint;
    ImageTextPushButton m_open;
    StaticImage m_info;
    EditBox m_name;
    Slidebar m_volume;
    ListBox m_players;
    std::unique_ptr<DemoBoxScreen> m_box;
};

}  // namespace kovra::corvel
