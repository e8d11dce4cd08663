/*
 * Copies a widget's bounds and colours from skin entries; the widget must take its colours by
 * table index, since both helpers work on the widget's base class.
 */
#include "corvel/controls/widget_skin.h"

#include "corvel/skins/skin.h"

#include "framework/widgets/widget.h"

namespace kovra::corvel {

void set_bounds_from_skin(Tulo::Widget& widget, Skin& skin, const std::string& path)
{
    const math::Point2i position = skin.position(path);
    const math::Dimensions2i size = skin.dimensions(path);
    widget.SetBounds(position.x(), position.y(), size.width(), size.height());
}

void set_colours_from_skin(Tulo::Widget& widget, Skin& skin, const std::string& path,
                           std::span<const SkinColourKey> keys, bool has_image)
{
    widget.SetColourAt(0, Tulo::Color(0, 0, 0, 0));
    widget.SetColourAt(1, Tulo::Color(0, 0, 0, 0));
    for (const SkinColourKey& key : keys) {
        if (key.without_image_only && has_image)
            continue;
        // A key missing from the skin leaves the colour as it was, so without one the fill and
        // outline stay transparent.
        if (skin.attribute_exist(path + key.suffix, "color"))
            widget.SetColourAt(key.index, skin.color(path + key.suffix));
    }
}

}  // namespace kovra::corvel
