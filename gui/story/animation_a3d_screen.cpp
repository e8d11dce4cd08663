/*
 * Plays an animation and a list of timed captions side by side and closes the screen when both
 * have run out. The constructor loads the animation and reads the captions from the skin,
 * on_calculate moves both forward by the system's tick, and on_screen_control_draw renders the
 * animation over what the base class drew. The close button, an empty screen, the debug switch and
 * the normal end all go through finish(), which acts once.
 */
#include "gui/story/animation_a3d_screen.h"

#include "gui/session/game_screen_system.h"

#include "corvel/a3d/animation.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/static_controls.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"

#include "base/config/config_value.h"
#include "base/debug/profiler.h"

namespace kovra::game::gui {

namespace {

// When set, start_push_effect ends the screen at once; the end callback still runs, so whoever
// waits for it goes on.
const corvel::ConfigValueReadOnly<bool> skip_actions_animation_a3d("debug/@skip_actions_animation_a3d", false);

constexpr float default_char_appear_speed = 0.1f;

std::string a3d_screen_path(const char* tail) { return std::string(AnimationA3D_Screen::skin_path) + tail; }

}  // namespace

std::string AnimationA3D_Screen::animation_path(const std::string& name)
{
    return "data/Gui/LevelsActions/AnimationsA3D/" + name + "/animation.a3d";
}

// No slash at the end, because callers append their own: the name "intro" leads to
// "menu/level_actions/animation_a3d/intro/text_fragment_0".
std::string AnimationA3D_Screen::texts_path(const std::string& name)
{
    return "menu/level_actions/animation_a3d/" + name;
}

std::vector<AnimationA3D_Screen::TextFragment> AnimationA3D_Screen::read_fragments(const std::string& texts_path)
{
    std::vector<TextFragment> fragments;
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin)
        return fragments;
    // Numbers start at 0 and a gap ends the list: with fragments 0, 1 and 3 in the skin, two are
    // returned.
    for (int i = 0;; ++i) {
        const std::string path = texts_path + "/text_fragment_" + std::to_string(i);
        if (!skin->attribute_exist(path, "life_time"))
            break;
        TextFragment fragment;
        // The life_time alone makes a fragment; without an element the text stays empty and the
        // fragment still takes up its time.
        if (skin->element_exists(path))
            fragment.text = skin->text(path);
        const math::Point2i at = skin->position(path);
        const math::Dimensions2i size = skin->dimensions(path);
        fragment.rect = Tulo::Rect{at.x(), at.y(), size.width(), size.height()};
        fragment.life_time = skin->float_value(path, "life_time", 0.0f);
        fragments.push_back(std::move(fragment));
    }
    return fragments;
}

AnimationA3D_Screen::AnimationA3D_Screen(ScreenSystem* system, const std::string& name,
                                         const std::function<void()>& end_callback)
    : BasicScreen(system, skin_path), m_end_callback(end_callback),
      m_close(std::make_unique<corvel::ImageTextPushButton>(&control(), a3d_screen_path("/close"))),
      m_caption(std::make_unique<corvel::StaticText>(&control(), a3d_screen_path("/text")))
{
    const ProfileScope scope("AnimationA3D_Screen::AnimationA3D_Screen()");
    m_close->set_on_activate([this] { finish(); });
    m_player.set_animation(corvel::a3d::load_animation(animation_path(name)));

    const std::string texts = texts_path(name);
    float speed = default_char_appear_speed;
    // The speed is read beside this action's captions and not under skin_path, so each action can
    // have its own.
    if (corvel::Skin* skin = corvel::Skin::instance())
        speed = skin->float_value(texts + "/text", "char_appear_speed", default_char_appear_speed);
    m_caption->start_reveal(1, speed);
    m_caption->text_spot().set_alignment(1);
    // Visibility doubles as state, since caption_shown() reads it; show_fragment turns it on, and
    // on_calculate hides the caption after the last fragment.
    m_caption->hide();

    m_fragments = read_fragments(texts);
    if (!m_fragments.empty())
        show_fragment(0);
}

// Defined here and not in the header, where the button and text classes are only declared: the
// unique_ptr members need the complete types to delete them.
AnimationA3D_Screen::~AnimationA3D_Screen() { const ProfileScope scope("~AnimationA3D_Screen()"); }

void AnimationA3D_Screen::show_fragment(std::size_t index)
{
    if (index >= m_fragments.size())
        return;
    m_fragment_index = index;
    const TextFragment& fragment = m_fragments[index];
    m_caption->set_position({fragment.rect.x, fragment.rect.y});
    m_caption->set_dimensions({fragment.rect.width, fragment.rect.height});
    m_caption->set_text(fragment.text);
    m_caption->set_visible(true);
    m_fragment_time_left = fragment.life_time;
}

void AnimationA3D_Screen::finish()
{
    if (m_finished)
        return;
    // Set before the pop request and the callback, so a call that comes back in here does nothing,
    // and on_calculate stops advancing if it still runs before the screen is gone.
    m_finished = true;
    if (corvel::ScreenSystem* system = corvel::BasicScreen::screen_system())
        system->request_pop_screen();
    if (m_end_callback)
        m_end_callback();
}

// The check waits for the push because finish() asks the system for a pop, which would be too
// early in the constructor.
void AnimationA3D_Screen::start_push_effect()
{
    BasicScreen::start_push_effect();
    // Nothing to show at all: neither captions nor an animation.
    if ((m_fragments.empty() && !m_player.has_animation()) || skip_actions_animation_a3d.value())
        finish();
}

bool AnimationA3D_Screen::caption_shown() const
{
    // The index test covers an empty list; after the last caption the index stays on it, and only
    // the visibility tells that it is over.
    return m_fragment_index < m_fragments.size() && m_caption->is_visible();
}

bool AnimationA3D_Screen::animation_played() const
{
    const auto& animation = m_player.animation();
    // Without an animation this is true from the start, so the captions alone decide when the
    // screen ends.
    return !animation || m_player.time() >= animation->duration();
}

void AnimationA3D_Screen::on_calculate()
{
    const ProfileScope scope("AnimationA3D_Screen::on_calculate()");
    BasicScreen::on_calculate();
    if (m_finished)
        return;
    ScreenSystem* system = screen_system();
    // Milliseconds to seconds, 17 becoming 0.017; without a system time stands still.
    const float dt = system ? static_cast<float>(system->tick_time()) / 1000.0f : 0.0f;
    // The animation runs with or without captions, so a caption-less cut-scene is seen too.
    m_player.advance(dt);
    if (caption_shown()) {
        m_caption->advance_reveal(dt);
        m_fragment_time_left -= dt;
        // The next caption gets its full life time and the overshoot is dropped: a life of 0.05 s
        // at 17 ms per tick lasts three steps, 0.051 s.
        if (m_fragment_time_left <= 0.0f) {
            if (m_fragment_index + 1 < m_fragments.size())
                show_fragment(m_fragment_index + 1);
            else
                m_caption->hide();
        }
    }
    // The player never calls an animation finished by itself: its duration ends it.
    if (!caption_shown() && animation_played())
        finish();
}

void AnimationA3D_Screen::on_screen_control_draw(Tulo::Graphics* g)
{
    const ProfileScope scope("AnimationA3D_Screen::on_screen_control_draw");
    BasicScreen::on_screen_control_draw(g);
    if (g)
        m_player.render(g, 0.0f, 0.0f);
}

}  // namespace kovra::game::gui
