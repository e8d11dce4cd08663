/*
 * Keeps two sets of four images and shows one image according to the checked flag and the button's
 * state. The notifications let the base button act first, then pick an image through Impl::image
 * and hand it to show(), which remembers it and marks the button dirty. draw() uses the remembered
 * image, except that a disabled button takes its disabled image directly if it has one. A click
 * goes from on_deselected to set_checked, where flag, image and callback are handled together.
 */
#include "corvel/controls/image_check_button.h"

#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"

#include <array>

namespace kovra::corvel {

namespace {

// The images of one check state, indexed by the visual state.
using StateImages = std::array<Tulo::Image*, 4>;

}  // namespace

struct ImageCheckButton::Impl {
    StateImages unchecked{};
    StateImages checked_images{};
    Tulo::Image* current = nullptr;
    bool checked = false;
    std::function<void(bool)> on_check;

    [[nodiscard]] Tulo::Image* image(int state) const
    {
        return (checked ? checked_images : unchecked)[static_cast<std::size_t>(state)];
    }
};

ImageCheckButton::ImageCheckButton(Control* parent, const std::string& skin_path)
    : BasicButton(parent, skin_path), m(std::make_unique<Impl>())
{
    if (Skin* skin = Skin::instance()) {
        // The order has to match the state constants, because image() uses a visual state as the
        // index into these arrays.
        constexpr const char* names[4] = {"normal", "active", "selected", "disabled"};
        for (std::size_t i = 0; i < 4; ++i) {
            m->unchecked[i] = skin->try_image(skin_path + "/" + names[i]);
            m->checked_images[i] = skin->try_image(skin_path + "/checked-" + names[i]);
        }
    }
    m->current = m->unchecked[state_normal];
}

ImageCheckButton::~ImageCheckButton() = default;

void ImageCheckButton::draw(Tulo::Graphics* g)
{
    Tulo::Image* image = m->current;
    if (!is_enabled() && m->image(state_disabled))
        image = m->image(state_disabled);
    if (image)
        g->DrawImage(image, 0, 0);
}

void ImageCheckButton::show(Tulo::Image* image)
{
    m->current = image;
    mark_dirty();
}

void ImageCheckButton::on_selected()
{
    BasicButton::on_selected();
    show(m->image(state_selected));
}

void ImageCheckButton::on_deselected()
{
    BasicButton::on_deselected();
    // Released over the button, set_checked shows the new set's active image itself. Released
    // elsewhere, the flag stays and the normal image returns.
    if (is_hovered())
        set_checked(!m->checked);
    else
        show(m->image(state_normal));
}

void ImageCheckButton::on_activated()
{
    BasicButton::on_activated();
    show(m->image(is_pressed() ? state_selected : state_active));
}

void ImageCheckButton::on_deactivated()
{
    BasicButton::on_deactivated();
    show(m->image(state_normal));
}

void ImageCheckButton::set_normal_image(Tulo::Image* image)
{
    m->unchecked[state_normal] = image;
    if (!m->current)
        m->current = image;
}

Tulo::Image* ImageCheckButton::current_image() const { return m->current; }
void ImageCheckButton::set_on_check(std::function<void(bool)> callback) { m->on_check = std::move(callback); }
bool ImageCheckButton::is_checked() const { return m->checked; }

void ImageCheckButton::set_checked(bool checked)
{
    if (m->checked == checked)
        return;
    // Stored before show() and the callback: the image lookup depends on the flag, and
    // is_checked() inside the callback gives the new value.
    m->checked = checked;
    show(m->image(is_hovered() ? state_active : state_normal));
    if (m->on_check)
        m->on_check(checked);
}

}  // namespace kovra::corvel
