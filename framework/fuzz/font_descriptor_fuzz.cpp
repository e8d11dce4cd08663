// Feeds arbitrary bytes to the font descriptor reader as a descriptor file, with a host that
// serves one small glyph image under any name, then measures and draws a string with the result.

#include "framework/fonts/font_data.h"
#include "framework/fonts/font_host.h"
#include "framework/fonts/image_font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include <cstdint>
#include <string_view>

namespace {

class FuzzHost : public Tulo::FontHost {
public:
    FuzzHost()
    {
        m_image.SetSize(32, 16);
        m_record.mImage = &m_image;
    }
    void ShowErrorMessage(const std::string&) override {}
    Tulo::SharedImageHandle GetSharedImage(const std::string&, const std::string&, bool* created) override
    {
        if (created)
            *created = false;
        return Tulo::SharedImageHandle(&m_record);
    }
    Tulo::ImageHost* GetImageHost() override { return nullptr; }

private:
    Tulo::MemoryImage m_image{nullptr};
    Tulo::SharedImage m_record;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzHost host;
    auto font = std::make_shared<Tulo::FontData>();
    font->app = &host;
    font->descriptorPath = "fonts/fuzz.txt";
    font->loaded = font->ReadDescriptorBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    Tulo::ImageFont image(&host, "/nonexistent/descriptor.txt");
    image.fontData = font;
    image.SetSizeInPoints(font->defaultPointSize % 64);
    image.AddFontTag("shadow");
    Tulo::MemoryImage target(nullptr);
    target.SetSize(64, 32);
    Tulo::Graphics g(&target);
    image.DrawText(&g, 2, 20, u"AVa\u0416z", Tulo::Color(255, 255, 255, 255), g.GetClipRect());
    return 0;
}
