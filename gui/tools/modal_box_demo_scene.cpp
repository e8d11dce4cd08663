#include "gui/tools/modal_box_demo_scene.h"

#include "gui/menus/confirm_screens.h"
#include "gui/session/screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/tools/demo_skins.h"

#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/sound/dsound_manager.h"
#include "framework/widgets/widget_manager.h"
#include "platform/headless/headless_window_system.h"

namespace kovra::game::gui::demo {

namespace {

constexpr int modal_box_demo_width = 1024;
constexpr int modal_box_demo_height = 768;

std::unique_ptr<Tulo::MemoryImage> draw_box(corvel::ResourceManager& resources, const std::string& player_name)
{
    Tulo::WidgetManager root(nullptr);
    root.mWidth = modal_box_demo_width;
    root.mHeight = modal_box_demo_height;
    ScreenSystem system(&root, &resources, nullptr, nullptr);
    system.set_session_controller(std::make_shared<DemoController>(&system));
    auto plain = std::make_shared<BasicScreen>(&system, "");
    system.session_controller()->push_screen(plain);
    auto box = std::make_shared<ConfirmRemovePlayerScreen>(&system, player_name);
    system.session_controller()->push_modal_screen(box);
    system.tick();

    auto picture = std::make_unique<Tulo::MemoryImage>(nullptr);
    picture->SetSize(modal_box_demo_width, modal_box_demo_height);
    Tulo::Graphics g(picture.get());
    g.SetColor(Tulo::Color(40, 64, 56, 255));  // the screen below
    g.FillRect(0, 0, modal_box_demo_width, modal_box_demo_height);
    root.PaintAllTo(&g);
    system.session_controller()->clear_screens();
    return picture;
}

}  // namespace

std::unique_ptr<Tulo::MemoryImage> draw_modal_box_demo(const std::string& data_folder, const std::string& language,
                                                       std::string& error)
{
    // The start-up group's sounds load into a headless sound manager.
    platform::HeadlessServices services;
    const platform::WindowHandle window = services.services.windows->create_window(platform::WindowOptions{});
    Tulo::DSoundManager sounds(services.services.audio.get(), services.services.windows.get(),
                               *services.services.clock, window, false);
    const auto skins = DemoSkins::open(data_folder, modal_box_demo_width, modal_box_demo_height, error, language, &sounds);
    if (!skins)
        return nullptr;
    std::unique_ptr<Tulo::MemoryImage> picture;
    try {
        // The fonts and the buttons' pictures, as the game has them once its loading is done.
        for (const char* group : {"Init", "Common"})
            corvel::Skin::instance()->load_resources(group);
        // Names are 8-bit (Windows-1251) as the profiles keep them: "Анна" in the Russian box.
        picture = draw_box(skins->resources(), skins->language() == "ru" ? "\xC0\xED\xED\xE0" : "Anna");
    } catch (const std::exception& e) {
        error = std::string("the modal box's resources do not load: ") + e.what();
    }
    return picture;
}

}  // namespace kovra::game::gui::demo
