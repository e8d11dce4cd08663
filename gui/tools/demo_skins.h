#pragma once
// Both skins of an assembled data folder (the build's "data") over resources, as the game's
// screens have them, for the headless demo scenes. The current folder is the data folder's
// parent while it lives; the skins go before the resources they hold.

#include "corvel/skins/shell_resource_manager.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_startup.h"
#include "framework/resources/memory_resource_host.h"

#include <memory>
#include <string>

namespace kovra::game::gui::demo {

class DemoSkins {
public:
    // In the language given (English unless told), for a screen of that size; null with the
    // reason in error when the data folder cannot be opened.
    [[nodiscard]] static std::unique_ptr<DemoSkins> open(const std::string& data_folder, int width, int height,
                                                         std::string& error, const std::string& language = "en")
    {
        auto startup = corvel::SkinStartup::open(data_folder, language, error);
        if (!startup)
            return nullptr;
        return std::unique_ptr<DemoSkins>(new DemoSkins(std::move(startup), width, height));
    }
    ~DemoSkins()
    {
        corvel::Skin::destroy_instance();
        corvel::Skin::destroy_second_instance();
    }
    DemoSkins(const DemoSkins&) = delete;
    DemoSkins& operator=(const DemoSkins&) = delete;

    [[nodiscard]] corvel::ResourceManager& resources() { return m_resources; }
    // Relative to the current folder ("data/").
    [[nodiscard]] const std::string& data_folder() const { return m_startup->data_folder(); }

private:
    DemoSkins(std::unique_ptr<corvel::SkinStartup> startup, int width, int height) : m_startup(std::move(startup))
    {
        corvel::Skin::create_instance(&m_resources);
        corvel::Skin::create_second_instance(&m_resources);
        corvel::Skin::set_screen_dimensions(width, height);
    }

    std::unique_ptr<corvel::SkinStartup> m_startup;
    Tulo::MemoryResourceHost m_host;
    corvel::ResourceManager m_resources{&m_host};
};

}  // namespace kovra::game::gui::demo
