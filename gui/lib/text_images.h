#pragma once
// Images made at run time instead of loaded: a copy, a text laid out at a width, one image per
// laid-out line of a text, a black silhouette, and the writing of an image as a PNG file. All are
// 32-bit memory images. Texts are laid out by the text spot control, which the caller hands in
// as a LaidOutText maker until that control exists here.

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "framework/image/color.h"
#include "framework/framework_fwd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::lib {

// A text laid out at a width: the text spot's view of it.
class LaidOutText {
public:
    virtual ~LaidOutText() = default;
    // Width and height of the laid-out text.
    [[nodiscard]] virtual math::Dimensions2<int> extent() const = 0;
    [[nodiscard]] virtual int lines_count() const = 0;
    // The text of line i; empty out of range.
    [[nodiscard]] virtual std::u16string line_text(int i) const = 0;
    // Where line i lies inside the text; (0, 0) out of range.
    [[nodiscard]] virtual math::Point2<int> line_offset(int i) const = 0;
    // Draws the text with its top-left at (0, 0) of the context.
    virtual void draw(Tulo::Graphics& g) const = 0;
};

struct TextLook {
    Tulo::Font* font = nullptr;  // not owned
    Tulo::Color color;
    int width = 0;  // the width lines are broken at
    bool split_long_words = true;
};

// Lays a text out as make_text_spot does: split flag, position (0, 0), width, colour, font,
// alignment 1, text, then the layout.
using TextLayouter = std::function<std::shared_ptr<LaidOutText>(const std::u16string& text, const TextLook& look)>;

// A new image of the source's size with the source drawn in (white, normal mode); a memory
// image's pixels come over unchanged.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> copy_image(Tulo::Image& source);
// The laid-out text drawn into a transparent image of its extent.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> make_text_image(const TextLayouter& layout, const std::u16string& text,
                                                                 const TextLook& look);
// One image per laid-out line, each line laid out again on its own and placed at its offset, so
// that all drawn at one position reproduce the text. Lines that give no image are reported
// ("text_image", "line_image") and left out.
[[nodiscard]] std::vector<std::shared_ptr<Tulo::MemoryImage>> make_line_images(const TextLayouter& layout,
                                                                               const std::u16string& text,
                                                                               const TextLook& look);
// Black with alpha (source alpha * k) >> 8, at most 255: k = 256 keeps the alpha, 128 halves it.
[[nodiscard]] std::shared_ptr<Tulo::MemoryImage> make_silhouette_image(Tulo::MemoryImage& source, unsigned k);
// Writes the pixels as a PNG, making the missing folders first; false (reported "saved") when the
// file cannot be written.
bool save_image_png(const std::string& path, Tulo::MemoryImage& source);

}  // namespace kovra::game::lib
