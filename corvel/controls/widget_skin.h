#pragma once
// What the skinned wrappers of framework widgets (edit box, list box, slider) read from the
// skin alike: their bounds, and their colours with a background image taking the place of the
// fill and the outline.

#include "framework/framework_fwd.h"

#include <span>
#include <string>

namespace kovra::corvel {

class Skin;

struct SkinColourKey {
    const char* suffix;       // "color" at the path + suffix
    int index;                // the widget's colour table
    bool without_image_only;  // ignored when the widget has a background image
};

// "position" and "dimensions" at the path ((0, 0) when absent).
void set_bounds_from_skin(Tulo::Widget& widget, Skin& skin, const std::string& path);
// Colours 0 (fill) and 1 (outline) become transparent; then every key present sets its colour.
void set_colours_from_skin(Tulo::Widget& widget, Skin& skin, const std::string& path,
                           std::span<const SkinColourKey> keys, bool has_image);

}  // namespace kovra::corvel
