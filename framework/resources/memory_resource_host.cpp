/*
 * Shares decoded images through a map keyed by upper-cased path and variant, each entry owning its
 * image and the record that handles point to. An entry stays after its last holder lets go, so a
 * later request reuses it without reading the file, until ForgetSharedImage or CleanSharedImages
 * erases it.
 */
#include "framework/resources/memory_resource_host.h"

#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "framework/util/text_utils.h"

#include <cctype>

namespace Tulo {

namespace {


std::unique_ptr<MemoryImage> Load(const std::string& path, std::uint32_t alphaOnlyColor, ImageHost* host)
{
    const auto decoded = ImageLib::LoadImage(path, true, alphaOnlyColor);
    if (!decoded)
        return nullptr;
    auto image = std::make_unique<MemoryImage>(host);
    image->AssignBits(decoded->bits.get(), decoded->width, decoded->height, false);
    image->SetFilePath(path);
    return image;
}

}  // namespace

MemoryResourceHost::MemoryResourceHost(SoundManager* sounds, ImageHost* imageHost)
    : m_sounds(sounds), m_imageHost(imageHost), m_fonts(imageHost)
{
}

MemoryResourceHost::~MemoryResourceHost() = default;

SharedImageHandle MemoryResourceHost::GetSharedImage(const std::string& path, const std::string& variant, bool* created,
                                                     std::uint32_t alphaOnlyColor)
{
    // Indexing inserts a null pointer for a new key, so a null entry means a first request. Only
    // that request's alphaOnlyColor has an effect.
    auto& entry = m_images[{UpperCase(path), UpperCase(variant)}];
    if (created)
        *created = !entry;
    if (!entry) {
        entry = std::make_unique<Entry>();
        if (!path.empty() && path[0] == '!') {
            entry->image = std::make_unique<MemoryImage>(m_imageHost);
        } else {
            // A failed load still leaves an entry, with a null image: later requests get it back
            // without trying the file again until the entry is erased.
            entry->image = Load(path, alphaOnlyColor, m_imageHost);
            ++filesLoaded;
        }
        entry->record.mImage = entry->image.get();
    }
    return SharedImageHandle(&entry->record);
}

void MemoryResourceHost::ForgetSharedImage(const std::string& path, const std::string& variant)
{
    // A held entry must stay, since its handles point at the record inside it.
    const auto it = m_images.find({UpperCase(path), UpperCase(variant)});
    if (it != m_images.end() && it->second->record.mRefCount == 0)
        m_images.erase(it);
}

std::unique_ptr<MemoryImage> MemoryResourceHost::LoadImageFile(const std::string& path)
{
    ++filesLoaded;
    return Load(path, 0xFFFFFF, m_imageHost);
}

void MemoryResourceHost::CleanSharedImages()
{
    for (auto it = m_images.begin(); it != m_images.end();)
        it = it->second->record.mRefCount == 0 ? m_images.erase(it) : std::next(it);
}

}  // namespace Tulo
