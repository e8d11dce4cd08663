#pragma once
// What the screen tests share: a 1024 x 768 layout screen, a widget root without an
// application, the test's own skins over a resource manager, the screen system, and a screen
// that notes its hooks.

#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/skins/shell_resource_manager.h"
#include "corvel/testing/skin_fixture.h"

#include "framework/widgets/widget_manager.h"

#include <string>
#include <string_view>
#include <vector>

namespace kovra::corvel::testing {

using Journal = std::vector<std::string>;

class NotingScreen : public BasicScreen {
public:
    NotingScreen(ScreenSystem* system, const std::string& path, Journal& journal) : BasicScreen(system, path), m_journal(journal) {}
    void on_popped() override { m_journal.push_back("popped"); }
    void on_back() override { m_journal.push_back("back"); }
    void on_forward() override { m_journal.push_back("forward"); }
    void on_select_press() override { m_journal.push_back("select"); }
    PushScreenEffect* push_screen_effect() override { return effect; }
    void on_push_effect_finished() override { m_journal.push_back("effect finished"); }

    PushScreenEffect* effect = nullptr;

private:
    Journal& m_journal;
};

struct ScreenFixture {
    explicit ScreenFixture(std::string_view skin_xml = "<menu/>", std::string_view common_xml = "<common/>")
    {
        Skin::set_screen_dimensions(1024, 768);
        root.SetGameArea({0, 0, 1024, 768});
        skins.make_skin(skin_xml, {}, &resources);
        skins.make_common_skin(common_xml, &resources);
    }
    // Pushes (modal or not) and carries the push out.
    void push(BasicScreen& screen, bool modal = false)
    {
        if (modal)
            system.request_push_modal_screen(&screen);
        else
            system.request_push_screen(&screen);
        system.tick();
    }
    void pop()
    {
        system.request_pop_screen();
        system.tick();
    }

    SkinFixture skins;
    ResourceManager resources{nullptr};
    Tulo::WidgetManager root{nullptr};
    ScreenSystem system{&root, &resources};
    Journal journal;
};

}  // namespace kovra::corvel::testing
