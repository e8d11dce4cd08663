#pragma once
// Both skins of an assembled data folder (the build's "data") over resources, as the game's
// screens have them, for the headless demo scenes. The current folder is the data folder's
// parent while it lives; the skins go before the resources they hold. Also the session
// controller of a demo scene, which starts no screens of its own.

#include "gui/session/session_controller.h"

#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"
#include "framework/resources/memory_resource_host.h"

#include <memory>
#include <string>

namespace kovra::game::gui::demo {

// Starts no screens of its own: the demo pushes what it shows.
class DemoController final : public SessionControllerBase {
public:
    explicit DemoController(ScreenSystem* system) : SessionControllerBase(system, nullptr) {}
};

class DemoSkins {
public:
    // In the language given (English unless told), for a screen of that size; null with the
    // reason in error when the data folder cannot be opened. Sounds of the resource groups load
    // into the sound manager when one is given (it outlives the skins).
    [[nodiscard]] static std::unique_ptr<DemoSkins> open(const std::string& data_folder, int width, int height,
                                                         std::string& error, const std::string& language = "en",
                                                         Tulo::SoundManager* sounds = nullptr)
    {
        auto startup = corvel::SkinStartup::open(data_folder, language, error);
        if (!startup)
            return nullptr;
        return std::unique_ptr<DemoSkins>(new DemoSkins(std::move(startup), width, height, sounds));
    }
    ~DemoSkins()
    {
        corvel::Skin::destroy_instance();
        corvel::Skin::destroy_second_instance();
    }
    DemoSkins(const DemoSkins&) = delete;
    DemoSkins& operator=(const DemoSkins&) = delete;

    [[nodiscard]] corvel::ResourceManager& resources() { return m_resources; }
    // The language the skins were opened in.
    [[nodiscard]] const std::string& language() const { return m_startup->language(); }
    // Relative to the current folder ("data/").
    [[nodiscard]] const std::string& data_folder() const { return m_startup->data_folder(); }

private:
    DemoSkins(std::unique_ptr<corvel::SkinStartup> startup, int width, int height, Tulo::SoundManager* sounds)
        : m_startup(std::move(startup)), m_host(sounds)
    {
        corvel::Skin::create_instance(&m_resources);
        corvel::Skin::create_second_instance(&m_resources);
        corvel::Skin::set_screen_dimensions(width, height);
    }

    std::unique_ptr<corvel::SkinStartup> m_startup;
    Tulo::MemoryResourceHost m_host{nullptr};
    corvel::ResourceManager m_resources{&m_host};
};

}  // namespace kovra::game::gui::demo
