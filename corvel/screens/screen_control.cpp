/*
 * Ties a screen object to the control tree: picks a background at construction, steps its
 * animation in update, paints it and then the screen's own picture in draw, and passes unclaimed
 * input to the screen's hooks. One predicate, drawer_stands_in, decides whether the root paints at
 * all; draw and draws_opaquely both ask it, so they agree. The drawer is made in update, so a
 * covered screen without one still paints itself.
 */
#include "corvel/screens/screen_control.h"

#include "corvel/a3d/animation_render.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/events/events.h"
#include "corvel/screens/corvel_basic_screen.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/screens/inactive_screen_drawer.h"
#include "corvel/screens/screen_keys.h"
#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "framework/image/memory_image.h"

#include "base/files/pak_interface.h"

#include <filesystem>

namespace kovra::corvel {

namespace {


bool ends_with_a3d(const std::string& path)
{
    // Only the part from the last dot counts, and case matters: "x.a3d" matches, "x.a3d.png" and
    // "x.A3D" do not.
    const auto dot = path.rfind('.');
    return dot != std::string::npos && path.compare(dot, std::string::npos, ".a3d") == 0;
}

}  // namespace

ScreenControl::ScreenControl(const std::string& skin_path, BasicScreen* screen)
    : Control(skin_path), m_screen(screen), m_player(std::make_unique<a3d::AnimationRender>())
{
    if (!skin_path.empty())
        choose_background();
    // A size that is already set wins; only a control left at 0 by 0 takes the image's. An
    // animation leaves m_background null and so gives no size here.
    if (dimensions() == math::Dimensions2i{0, 0} && m_background)
        set_dimensions({m_background->GetWidth(), m_background->GetHeight()});
}

ScreenControl::~ScreenControl()
{
    // The drawer is a child: it leaves before the root goes.
    m_drawer.reset();
}

// The first source that is named ends the search: the second skin's entry, then the main skin's
// background-image, then its plain background. In the first, "menu/back" plays "menu/back.a3d"
// when only that file exists, while an existing "menu/back.png" is fetched as an image.
void ScreenControl::choose_background()
{
    const std::string& path = skin_path();
    Skin* common = Skin::second_instance();
    Skin* skin = Skin::instance();
    std::string value;
    if (common && common->try_string_value(path + "/backgroundA3D-image", "path", value) && !value.empty()) {
        std::string animation_path;
        // Asked of the pack layer: the animation may lie in "main.pak".
        if (!pak_interface().file_exists(value.c_str())) {
            if (pak_interface().file_exists((value + ".a3d").c_str()))
                animation_path = value + ".a3d";
        } else if (ends_with_a3d(value)) {
            animation_path = value;
        }
        if (!animation_path.empty()) {
            m_player->set_animation(a3d::load_animation(animation_path));
        } else {
            // The shared pointer is kept because m_background is a plain pointer and does not hold
            // the image alive.
            m_kept_image = common->get_image(value, true);
            m_background = m_kept_image.get();
        }
        return;
    }
    if (!skin)
        return;
    if (skin->attribute_exist(path + "/background-image", "path")) {
        m_kept_image = skin->image_at(path + "/background-image", true);
        m_background = m_kept_image.get();
        return;
    }
    m_background = skin->try_image(path + "/background");
}

void ScreenControl::set_background_image(Tulo::Image* image)
{
    m_background = image;
    mark_dirty();
}

void ScreenControl::set_modal(bool modal)
{
    m_modal = modal;
    if (!modal)
        return;
    // A 300 by 200 box on an 800 by 600 layout goes to (250, 200). The size is read now, so a
    // later resize does not centre it again.
    const math::Dimensions2i screen = Skin::screen_dimensions();
    const math::Dimensions2i own = dimensions();
    set_position({screen.width() / 2 - own.width() / 2, screen.height() / 2 - own.height() / 2});
}

void ScreenControl::disable_inactive_drawing()
{
    // Clearing the flag also stops update from making a drawer later, and lets the root paint
    // itself again while covered.
    m_inactive_drawing = false;
    if (m_drawer) {
        m_drawer->set_enabled(false);
        m_drawer->set_visible(false);
    }
}

bool ScreenControl::is_top_screen() const
{
    return m_screen && m_screen->is_top();
}

EventHandled ScreenControl::handle(const events::Event& event)
{
    // A covered modal screen still captures the event but runs no hook; a covered screen that is
    // not modal lets it go on.
    bool captured = m_screen->is_modal();
    if (!m_screen->is_top())
        return captured;
    captured = true;
    if (event.owner())
        return captured;
    switch (event.kind()) {
    case EventKind::position: {
        // The screen follows the cursor where none of its controls took it, in its own coordinates.
        const math::Point2i at = event.as<CursorEvent>()->position();
        const math::Point2i origin = global_position();
        m_screen->on_mouse_move(at.x() - origin.x(), at.y() - origin.y());
        break;
    }
    case EventKind::select_press: m_screen->on_select_press(); break;
    case EventKind::key_press: {
        const auto& key = *event.as<KeyPressEvent>();
        if (const auto* bound = Tulo::FindKeyBinding(screen_keys(), key.key_code(), held_modifiers(key), 0)) {
            if (bound->action == ScreenKeyAction::forward)
                m_screen->on_forward();
            else
                m_screen->on_back();
        }
        break;
    }
    default: break;
    }
    return captured;
}

void ScreenControl::update(float seconds)
{
    Control::update(seconds);
    if (m_player->has_animation())
        m_player->advance(seconds);
    // While the skin enables no drawer this stays null, and the skin is asked again at each
    // update.
    if (!m_drawer && m_inactive_drawing)
        m_drawer = create_inactive_screen_drawer(*m_screen);
}

bool ScreenControl::drawer_stands_in() const
{
    // The capture test comes into play when the drawer takes its own picture: by then m_drawer is
    // set and the screen is covered, so without it draw would return early.
    return !m_capturing && m_drawer && m_inactive_drawing && !m_screen->is_top();
}

void ScreenControl::draw(Tulo::Graphics* g)
{
    if (drawer_stands_in())
        return;
    // An animation takes precedence, so an image set through set_background_image does not show
    // while one is loaded.
    if (m_player->has_animation()) {
        m_player->render(g, 0.0f, 0.0f);
    } else if (m_background) {
        const math::Dimensions2i own = dimensions();
        if (m_background->GetWidth() != own.width() || m_background->GetHeight() != own.height())
            g->DrawImage(m_background, 0, 0, own.width(), own.height());
        else
            g->DrawImage(m_background, 0, 0);
    }
    m_screen->on_screen_control_draw(g);
}

// False is the answer in doubtful cases: an animation, an image that is not a MemoryImage, or one
// that has to be stretched does not count as opaque unless the screen vouches for its own picture.
bool ScreenControl::draws_opaquely()
{
    if (drawer_stands_in())
        return false;
    if (m_screen->draws_opaque_picture())
        return true;
    auto* image = dynamic_cast<Tulo::MemoryImage*>(m_background);
    const math::Dimensions2i own = dimensions();
    return !m_player->has_animation() && image && image->GetWidth() == own.width() &&
           image->GetHeight() == own.height() && image->IsKnownOpaque();
}

}  // namespace kovra::corvel
