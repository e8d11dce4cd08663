/*
 * Remembers which of four images to draw and swaps it when the button's state changes. Each
 * notification runs the base first, then asks for the hover or press state where it matters and
 * passes an image to show(), which marks the button dirty. The disabled image is not part of that
 * chain: draw() checks the enabled flag itself, so the remembered image returns once the button is
 * enabled again.
 */
#include "corvel/controls/image_push_button.h"

#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"

namespace kovra::corvel {

struct ImagePushButton::Impl {
    Tulo::Image* normal = nullptr;
    Tulo::Image* active = nullptr;
    Tulo::Image* selected = nullptr;
    Tulo::Image* disabled = nullptr;
    Tulo::Image* current = nullptr;
};

ImagePushButton::ImagePushButton(Control* parent, const std::string& skin_path)
    : BasicButton(parent, skin_path), m(std::make_unique<Impl>())
{
    Skin* skin = Skin::instance();
    if (skin_path.empty() || !skin)
        return;
    m->normal = skin->try_image(skin_path + "/normal");
    m->active = skin->try_image(skin_path + "/active");
    m->selected = skin->try_image(skin_path + "/selected");
    m->disabled = skin->try_image(skin_path + "/disabled");
    m->current = m->normal;
}

ImagePushButton::~ImagePushButton() = default;

void ImagePushButton::draw(Tulo::Graphics* g)
{
    Tulo::Image* image = !is_enabled() && m->disabled ? m->disabled : m->current;
    if (!image)
        return;
    const math::Dimensions2i size = dimensions();
    g->DrawImage(image, 0, 0, size.width(), size.height());
}

void ImagePushButton::show(Tulo::Image* image)
{
    m->current = image;
    mark_dirty();
}

void ImagePushButton::on_selected()
{
    BasicButton::on_selected();
    show(m->selected);
}

void ImagePushButton::on_deselected()
{
    BasicButton::on_deselected();
    show(is_hovered() ? m->active : m->normal);
}

void ImagePushButton::on_activated()
{
    BasicButton::on_activated();
    // A press still held when the cursor comes back shows the selected image again.
    show(is_pressed() ? m->selected : m->active);
}

void ImagePushButton::on_deactivated()
{
    BasicButton::on_deactivated();
    show(m->normal);
}

// Replaces whatever image is current, a pressed or hovered one included, until the next
// notification.
void ImagePushButton::set_normal_image(Tulo::Image* image)
{
    m->normal = image;
    m->current = image;
}

Tulo::Image* ImagePushButton::current_image() const { return m->current; }

}  // namespace kovra::corvel
