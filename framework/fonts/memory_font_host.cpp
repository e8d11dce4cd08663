/*
 * Loads images for a font host and shares them: requests with the same path and variant, whatever
 * their case, get handles to one record kept in the host's map.
 */
#include "framework/fonts/memory_font_host.h"

#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"

#include "base/log/log.h"
#include "framework/util/text_utils.h"


namespace Tulo {

std::unique_ptr<MemoryImage> LoadMemoryImage(const std::string& path, ImageHost* host)
{
    const auto decoded = ImageLib::LoadImage(path, true);
    if (!decoded)
        return nullptr;
    auto image = std::make_unique<MemoryImage>(host);
    image->AssignBits(decoded->bits.get(), decoded->width, decoded->height, true);
    image->SetFilePath(path);
    return image;
}

MemoryFontHost::~MemoryFontHost() = default;

void MemoryFontHost::ShowErrorMessage(const std::string& text)
{
    kovra::error_log << text << std::endl;
    errors.push_back(text);
}

SharedImageHandle MemoryFontHost::GetSharedImage(const std::string& path, const std::string& variant, bool* created)
{
    auto& entry = m_images[{UpperCase(path), UpperCase(variant)}];
    if (created)
        *created = !entry;
    if (!entry) {
        entry = std::make_unique<Entry>();
        // A failed load leaves the entry in the map with a null image, so later requests for that
        // key report created as false and do not read the file again.
        entry->image = LoadMemoryImage(path, m_imageHost);
        entry->record.mImage = entry->image.get();
    }
    return SharedImageHandle(&entry->record);
}

}  // namespace Tulo
