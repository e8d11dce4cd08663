#pragma once
// Images and fonts for a test's skin, put straight into a resource manager by id (no manifest,
// no files), and the main skin made over them. Header-only, for corvel_tests.

#include "corvel/testing/skin_fixture.h"

#include "framework/image/color.h"
#include "framework/image/font.h"
#include "framework/image/memory_image.h"
#include "framework/resources/resource_manager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::corvel::testing {

class TestResources final : public Tulo::ResourceManager {
public:
    TestResources() : Tulo::ResourceManager(nullptr) {}

    // An image of one colour (argb), owned here.
    Tulo::MemoryImage* add_image(const std::string& id, int width, int height, std::uint32_t argb = 0xFFFFFFFF)
    {
        auto image = std::make_unique<Tulo::MemoryImage>(nullptr);
        image->SetSize(width, height);
        std::uint32_t* bits = image->GetBits();
        for (int i = 0; i < width * height; ++i)
            bits[i] = argb;
        image->MarkBitsChanged();
        return add_image(id, std::move(image));
    }
    Tulo::MemoryImage* add_image(const std::string& id, std::unique_ptr<Tulo::MemoryImage> image)
    {
        auto record = std::make_unique<Tulo::ImageRes>();
        record->id = id;
        record->imageHandle = image.get();
        m_images.push_back(std::move(image));
        mImages[id] = std::move(record);
        return m_images.back().get();
    }
    template <class FontKind>
    FontKind* add_font(const std::string& id, std::unique_ptr<FontKind> font)
    {
        FontKind* raw = font.get();
        auto record = std::make_unique<Tulo::FontRes>();
        record->id = id;
        record->font = std::move(font);
        mFonts[id] = std::move(record);
        return raw;
    }

private:
    std::vector<std::unique_ptr<Tulo::MemoryImage>> m_images;
};

// Writes the skin and text files (either may be empty) and makes the main skin over resources.
inline Skin& make_skin_with(SkinFixture& fixture, TestResources& resources, std::string_view skin_xml,
                            std::string_view texts_xml = {})
{
    Skin::set_skin_path(skin_xml.empty() ? std::string() : fixture.dir().write("skin_en.xml", skin_xml).string());
    Skin::set_texts_path(texts_xml.empty() ? std::string() : fixture.dir().write("en.xml", texts_xml).string());
    Skin::set_resources_path(std::string());
    Skin::create_instance(&resources);
    return *Skin::instance();
}

}  // namespace kovra::corvel::testing
