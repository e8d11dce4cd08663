#pragma once
// What the program's tests read back of a run: a file's bytes, a PNG picture and the wave file
// of its sound output (--audio) it wrote.

#include "framework/image/memory_image.h"
#include "framework/testing/png_reading.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

// The interleaved samples of a 16-bit wave file the program wrote (--audio: stereo, 44100 Hz);
// empty when there are none.
inline std::vector<std::int16_t> wave_samples(const std::filesystem::path& path)
{
    const std::string bytes = file_bytes(path);
    const std::size_t data = bytes.find("data");
    if (bytes.compare(0, 4, "RIFF") != 0 || data == std::string::npos || data + 8 > bytes.size())
        return {};
    std::vector<std::int16_t> samples((bytes.size() - data - 8) / 2);
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 2);
    return samples;
}

}  // namespace kovra::game::testing
