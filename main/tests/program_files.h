#pragma once
// What the program's tests read back of a run: a file's bytes and a PNG picture it wrote.

#include "framework/image/memory_image.h"
#include "framework/testing/png_reading.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace kovra::game::testing {

// The file's bytes; empty when it cannot be read.
inline std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The picture; an empty image when the file cannot be read.
inline std::shared_ptr<Tulo::MemoryImage> png_picture(const std::filesystem::path& png)
{
    const Tulo::testing::PngPicture read = Tulo::testing::ReadPng(png.string());
    auto image = std::make_shared<Tulo::MemoryImage>();
    if (read.width > 0) {
        image->SetSize(read.width, read.height);
        std::copy(read.pixels.begin(), read.pixels.end(), image->GetBits());
        image->MarkBitsChanged();
    }
    return image;
}

}  // namespace kovra::game::testing
