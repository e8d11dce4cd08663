#pragma once
// Images as the game data core sees them: 32-bit ARGB pixels (alpha in the top byte), row by
// row. The core sits below the framework, so it cannot hold a Tulo::Image: the skin's images
// reach it through PixelImage (the GUI wraps its own images), and what the core draws itself
// (mask images, contours) is an ArgbImage, which the GUI copies into a Tulo::MemoryImage.

#include <cstdint>
#include <vector>

namespace kovra::game::core {

class PixelImage {
public:
    virtual ~PixelImage() = default;
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    // width() * height() pixels row by row; null for an image without pixels.
    [[nodiscard]] virtual const std::uint32_t* argb_bits() const = 0;
};

// Pixels in memory; a new image is transparent black.
class ArgbImage final : public PixelImage {
public:
    ArgbImage() = default;
    // Sizes below 0 are taken as 0.
    ArgbImage(int width, int height);

    [[nodiscard]] int width() const override { return m_width; }
    [[nodiscard]] int height() const override { return m_height; }
    [[nodiscard]] const std::uint32_t* argb_bits() const override { return m_bits.empty() ? nullptr : m_bits.data(); }

    [[nodiscard]] const std::vector<std::uint32_t>& bits() const { return m_bits; }
    [[nodiscard]] std::vector<std::uint32_t>& bits() { return m_bits; }
    [[nodiscard]] std::uint32_t pixel(int x, int y) const { return m_bits[index(x, y)]; }
    void set_pixel(int x, int y, std::uint32_t argb) { m_bits[index(x, y)] = argb; }
    [[nodiscard]] bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Whether the alpha of the pixels means anything (a new image: no).
    [[nodiscard]] bool has_alpha() const { return m_has_alpha; }
    void set_has_alpha(bool has_alpha) { m_has_alpha = has_alpha; }
    // Writers of the pixels call this afterwards, so that copies made from the image are renewed.
    void mark_bits_changed() { ++m_bits_version; }
    [[nodiscard]] std::uint32_t bits_version() const { return m_bits_version; }

private:
    [[nodiscard]] std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_bits;
    bool m_has_alpha = false;
    std::uint32_t m_bits_version = 0;
};

}  // namespace kovra::game::core
