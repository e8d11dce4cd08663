// Choosing the reader by the file name and merging an alpha companion image.

#include "framework/image_files/image_lib.h"
#include "platform/ascii_case.h"

#include <algorithm>
#include <cctype>

namespace ImageLib {

namespace {

using Reader = std::unique_ptr<Image> (*)(const std::string&, std::string*);

struct ReaderEntry {
    const char* extension;
    Reader read;
};

// The order in which a name without an extension is tried.
constexpr ReaderEntry kReaders[] = {
    {".tga", ReadTga}, {".jpg", ReadJpeg}, {".gif", ReadGif}, {".png", ReadPng}, {".j2k", ReadJpeg2000}, {".jp2", ReadJpeg2000},
};

struct NameParts {
    std::string base;       // the name without its extension
    std::string extension;  // from the last "." after the last separator; may be empty
    std::size_t fileStart;  // where the file name begins, after the last separator
};

NameParts SplitName(const std::string& name)
{
    const std::size_t separator = name.find_last_of("/\\");
    const std::size_t fileStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot >= fileStart)
        return {name.substr(0, dot), name.substr(dot), fileStart};
    return {name, {}, fileStart};
}

std::unique_ptr<Image> LoadColor(const std::string& name)
{
    const NameParts parts = SplitName(name);
    for (const ReaderEntry& reader : kReaders) {
        if (!parts.extension.empty() && !platform::equal_ignoring_ascii_case(parts.extension, reader.extension))
            continue;
        if (auto image = reader.read(parts.base + reader.extension, nullptr))
            return image;
    }
    return nullptr;
}

// "dir/_name.ext", else "dir/name_" (every kind tried).
std::unique_ptr<Image> LoadCompanion(const std::string& name)
{
    const NameParts parts = SplitName(name);
    if (auto image = LoadColor(name.substr(0, parts.fileStart) + "_" + name.substr(parts.fileStart)))
        return image;
    return LoadColor(parts.base + "_");
}

}  // namespace

std::unique_ptr<Image> LoadImage(const std::string& name, bool lookForAlpha, std::uint32_t alphaOnlyColor)
{
    auto image = LoadColor(name);
    if (!lookForAlpha)
        return image;
    auto alpha = LoadCompanion(name);
    if (!alpha)
        return image;
    if (!image) {
        const std::uint32_t rgb = alphaOnlyColor & 0xFFFFFF;
        for (std::size_t i = 0; i < alpha->PixelCount(); ++i)
            alpha->bits[i] = (alpha->bits[i] << 24) | rgb;
        return alpha;
    }
    if (alpha->width == image->width && alpha->height == image->height) {
        for (std::size_t i = 0; i < image->PixelCount(); ++i)
            image->bits[i] = (image->bits[i] & 0xFFFFFF) | (alpha->bits[i] << 24);
    }
    return image;
}

}  // namespace ImageLib
