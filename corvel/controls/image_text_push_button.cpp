/*
 * Draws a button from up to three layers, an image, a 3D animation and a centred text, using the
 * entry for the current visual state. read_skin fills the four entries during construction;
 * afterwards current() picks one on each call, so size, hit test, animation and drawing follow the
 * state without a stored choice. A button whose skin size is (0, 0) sizes itself: anchor keeps its
 * centre, and draw() recomputes size and position around it. The notifications therefore only mark
 * the button dirty.
 */
#include "corvel/controls/image_text_push_button.h"

#include "corvel/a3d/animation_render.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/skins/skin.h"

#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/log/log.h"

#include <map>

namespace kovra::corvel {

namespace {

// Indexed by visual state, so the order must match the values of visual_state().
constexpr const char* kStateNames[4] = {"normal", "active", "selected", "disabled"};

}  // namespace

struct ImageTextPushButton::Impl {
    std::array<State, 4> states;
    std::u16string text;
    bool auto_size = false;
    math::Point2i anchor;
    // A missing font is reported once per button, not at every draw.
    bool reported_missing_font = false;
};

ImageTextPushButton::ImageTextPushButton(Control* parent, const std::string& skin_path)
    : BasicButton(parent, skin_path), m(std::make_unique<Impl>())
{
    read_skin(skin_path);
    // Has to come after read_skin, which sets the size. With position (100, 50) and content 40 x
    // 20 the anchor is (120, 60).
    m->auto_size = dimensions() == math::Dimensions2i(0, 0);
    if (m->auto_size) {
        const math::Dimensions2i s = content_size();
        const math::Point2i p = position();
        m->anchor = {p.x() + s.width() / 2, p.y() + s.height() / 2};
        set_dimensions(s);
    }
}

ImageTextPushButton::~ImageTextPushButton() = default;

void ImageTextPushButton::read_skin(const std::string& path)
{
    Skin* skin = Skin::instance();
    if (!skin)
        return;
    // With a type, size, sound, fonts, images and animations come from the shared entry, while the
    // text path further down is still read from the button's own path.
    const std::string base =
        skin->attribute_exist(path, "type") ? "menu/buttons/" + skin->string_value(path, "type") : path;
    set_dimensions(skin->dimensions(base));
    if (skin->attribute_exist(base, "sound_path"))
        set_sound(skin->string_value(base, "sound_path"));

    Tulo::Font* common_font = skin->try_font(base + "/font");
    for (int i = 0; i < 4; ++i) {
        State& state = m->states[static_cast<std::size_t>(i)];
        const std::string state_path = base + "/" + kStateNames[i];
        state.image = skin->try_image(state_path);
        state.color = skin->color(state_path);
        state.font = common_font;
        if (Tulo::Font* own = skin->try_font(state_path + "/font"))
            state.font = own;
        if (!state.font)
            error_log << "No " << kStateNames[i] << ".font for " << path << std::endl;
    }
    // States naming one file share its animation, each with a player (and a time) of its own.
    std::map<std::string, std::shared_ptr<a3d::Animation>> loaded;
    for (int i = 0; i < 4; ++i) {
        const std::string state_path = base + "/" + kStateNames[i];
        if (!skin->attribute_exist(state_path, "animation_3d_path"))
            continue;
        const std::string file = skin->string_value(state_path, "animation_3d_path");
        // A failed load is remembered as null too, so further states naming the same file don't
        // try it again.
        if (!loaded.count(file))
            loaded[file] = a3d::load_animation(file);
        if (const auto& animation = loaded[file]) {
            auto render = std::make_shared<a3d::AnimationRender>();
            render->set_animation(animation);
            m->states[static_cast<std::size_t>(i)].animation = std::move(render);
        }
    }
    const std::string text_path = skin->string_value(path, "text_path");
    if (!text_path.empty())
        m->text = skin->text("menu/buttons/" + text_path);
}

const ImageTextPushButton::State& ImageTextPushButton::current() const
{
    // Returned for a state outside 0 to 3, so callers get an empty entry instead of an index past
    // the array.
    static const State none;
    const int state = visual_state();
    return state >= 0 && state < 4 ? m->states[static_cast<std::size_t>(state)] : none;
}

math::Dimensions2i ImageTextPushButton::content_size() const
{
    // The image decides the size even when there is text; text counts only without an image and
    // needs a font.
    const State& state = current();
    if (state.image)
        return {state.image->GetWidth(), state.image->GetHeight()};
    if (!m->text.empty() && state.font)
        return {state.font->TextWidth(m->text), state.font->GetHeight()};
    return {0, 0};
}

bool ImageTextPushButton::contains(const math::Point2i& point) const
{
    const State& state = current();
    if (!state.animation)
        return BasicButton::contains(point);
    // The animation's own pixels decide, inside the rectangle or not.
    const math::Point2i origin = global_position();
    // The point is first moved into the button's coordinates. Only the top byte of the pixel
    // counts: 0x01000000 is a hit, 0x00FFFFFF is not.
    return (state.animation->get_pixel({point.x() - origin.x(), point.y() - origin.y()}) >> 24) != 0;
}

void ImageTextPushButton::update(float seconds)
{
    BasicButton::update(seconds);
    // Only the current state's player moves on; one belonging to another state alone keeps its
    // time until that state returns.
    if (const auto& animation = current().animation)
        animation->advance(seconds);
}

void ImageTextPushButton::draw(Tulo::Graphics* g)
{
    if (m->auto_size) {
        // Content that grows from 40 to 60 wide around an anchor at x 120 moves the left edge from
        // 100 to 90.
        const math::Dimensions2i s = content_size();
        set_dimensions(s);
        set_position({m->anchor.x() - s.width() / 2, m->anchor.y() - s.height() / 2});
    }
    const State& state = current();
    const math::Dimensions2i size = dimensions();
    if (state.image)
        g->DrawImage(state.image, 0, 0, size.width(), size.height());
    if (state.animation)
        state.animation->render(g, 0.0f, 0.0f);
    if (m->text.empty())
        return;
    if (!state.font) {
        if (!m->reported_missing_font)
            error_log << "!m->state_curr().font, base = " << skin_path() << std::endl;
        m->reported_missing_font = true;
        return;
    }
    // A width of 100 with a text 60 wide gives x 20; a height of 30 with font height 20 and ascent
    // 15 gives y 20, the baseline.
    const int x = (size.width() - state.font->TextWidth(m->text)) / 2;
    const int y = (size.height() - state.font->GetHeight()) / 2 + state.font->GetAscent();
    // The context's own clip: an empty one would hide the text from fonts that honour it.
    state.font->DrawText(g, x, y, m->text, state.color, g->GetClipRect());
}

void ImageTextPushButton::on_set_position(math::Point2i& position)
{
    BasicButton::on_set_position(position);
    if (!m || !m->auto_size)
        return;
    // Uses the same halving as draw(), so a position computed there gives back the same anchor,
    // without drift from odd sizes.
    const math::Dimensions2i s = content_size();
    m->anchor = {position.x() + s.width() / 2, position.y() + s.height() / 2};
}

void ImageTextPushButton::on_selected()
{
    BasicButton::on_selected();
    mark_dirty();
}

void ImageTextPushButton::on_deselected()
{
    BasicButton::on_deselected();
    mark_dirty();
}

void ImageTextPushButton::on_activated()
{
    BasicButton::on_activated();
    mark_dirty();
}

void ImageTextPushButton::on_deactivated()
{
    BasicButton::on_deactivated();
    mark_dirty();
}

// An animated state changes its look in update() without mark_dirty(), so its picture can't be
// kept. The answer can change with the visual state.
bool ImageTextPushButton::keeps_picture() const
{
    // An auto-sized button takes its size from its picture or text, which say when they change.
    return !current().animation;
}

void ImageTextPushButton::set_text(const std::u16string& text)
{
    // An equal text causes no redraw; a new one resizes an auto-sized button at its next draw,
    // unless an image sets the size.
    if (m->text == text)
        return;
    m->text = text;
    mark_dirty();
}
const std::u16string& ImageTextPushButton::text() const { return m->text; }

Tulo::Image* ImageTextPushButton::state_image(int state) const
{
    return state >= 0 && state < 4 ? m->states[static_cast<std::size_t>(state)].image : nullptr;
}

void ImageTextPushButton::set_state_image(Tulo::Image* image, int state)
{
    // A state outside 0 to 3 is ignored, and setting the same image again causes no redraw.
    if (state < 0 || state >= 4 || m->states[static_cast<std::size_t>(state)].image == image)
        return;
    m->states[static_cast<std::size_t>(state)].image = image;
    mark_dirty();
}

Tulo::Font* ImageTextPushButton::state_font(int state) const
{
    return state >= 0 && state < 4 ? m->states[static_cast<std::size_t>(state)].font : nullptr;
}

Tulo::Color ImageTextPushButton::state_color(int state) const
{
    return state >= 0 && state < 4 ? m->states[static_cast<std::size_t>(state)].color : Tulo::Color(255, 255, 255, 255);
}

bool ImageTextPushButton::is_auto_size() const { return m->auto_size; }

}  // namespace kovra::corvel
