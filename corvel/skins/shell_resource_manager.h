#pragma once
// The shell's resource manager: the framework's manager with two additions. A group can be
// loaded one resource at a time so that a loading screen shows progress, and every image,
// font and sound resource is taken from its copy in the language's folder when one exists
// ("data/images/a.png" -> "data/<language>/images/a.png").

#include "framework/resources/resource_manager.h"

#include <cstdint>
#include <string>

namespace kovra::corvel {

class ResourceManager : public Tulo::ResourceManager {
public:
    explicit ResourceManager(Tulo::ResourceHost* host) : Tulo::ResourceManager(host) {}

    // Clears the error, starts the group and counts its images, sounds and fonts.
    void start_loading(const std::string& group);
    // One more resource; false once the group is complete (it is then recorded as loaded).
    // A resource that fails stops with the fatal error "Can't load resources".
    bool load_next();
    [[nodiscard]] int loaded_count() const { return m_loaded; }
    [[nodiscard]] int total_count() const { return m_total; }

    bool FillImageRecord(Tulo::ImageRes* record) override;
    bool FillFontRecord(Tulo::FontRes* record) override;
    bool FillSoundRecord(Tulo::SoundRes* record) override;

private:
    std::int32_t m_total = 0;
    std::int32_t m_loaded = 0;
};

}  // namespace kovra::corvel
