/*
 * Ties one screen's widgets to its life: the skin group is loaded before the root control is built
 * and unloaded after it is destroyed. A push runs attach_modal_shade and then start_push_effect,
 * which hides the root control, and a modal screen's shade, while an effect plays. on_calculate
 * steps the effect, and end_push_effect brings them back, either when the effect runs out or when
 * on_disabled cuts it short. A non-null m_effect is what marks an effect as running.
 */
#include "corvel/screens/corvel_basic_screen.h"

#include "corvel/controls/static_controls.h"
#include "corvel/screens/corvel_screen_system.h"
#include "corvel/screens/push_screen_effect.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"

#include "framework/widgets/widget_manager.h"

#include "base/log/report.h"

namespace kovra::corvel {

namespace {

// The six tree flags: tick, repaint each tick, paint, clip, pointer, focus.
constexpr int all_tree_flags = 63;

}  // namespace

BasicScreen::BasicScreen(ScreenSystem* system, const std::string& skin_path)
    : screens::Screen(system), m_system(system), m_skin_path(skin_path)
{
    if (!skin_path.empty())
        if (Skin* skin = Skin::instance())
            skin->load_resources(skin_path);
    m_root = std::make_unique<ScreenControl>(skin_path, this);

    const math::Dimensions2i screen = Skin::screen_dimensions();
    // The starting alpha comes from the modal count at construction: 128 with no modal screen
    // stacked, 64 with one, 42 with two.
    m_shade = std::make_unique<StaticFillRect>(std::string());
    m_shade->set_rect(Tulo::Rect{0, 0, screen.width(), screen.height()});
    // The more modal screens lie under this one, the less it darkens: they are shaded already.
    set_shade_alpha_byte(128 / ((system ? system->modal_count() : 0) + 1));
    m_shade->hide();

    m_effect_control = std::make_unique<PushScreenEffectControl>();
    m_effect_control->set_position({0, 0});
    m_effect_control->set_dimensions(screen);
}

BasicScreen::~BasicScreen()
{
    Tulo::WidgetManager* widgets = m_system ? m_system->widget_root() : nullptr;
    if (widgets) {
        widgets->DetachChild(m_effect_control->widget());
        // The shade is detached only while it is still a child, since popping already takes it out
        // through detach_modal_shade.
        if (widgets->OwnsChild(m_shade->widget()))
            widgets->DetachChild(m_shade->widget());
    }
    // A modal screen destroyed while stacked is never popped as itself: it stops counting here.
    if (m_system && is_modal() && m_system->contains(this))
        m_system->forget_modal_screen();
    m_root.reset();
    if (!m_skin_path.empty())
        if (Skin* skin = Skin::instance())
            skin->unload_resources(m_skin_path);
}

AppHost* BasicScreen::app_host() const
{
    return m_system ? m_system->app_host() : nullptr;
}

Tulo::AppSoundLevels* BasicScreen::sound_levels() const
{
    return corvel::sound_levels(app_host());
}

ScreenControl& BasicScreen::control() const
{
    if (!m_root)
        throw_runtime_error(KOVRA_HERE, "There is no control installed.");
    return *m_root;
}

math::Dimensions2i BasicScreen::dimensions() const
{
    return control().dimensions();
}

void BasicScreen::set_shade_alpha(float f)
{
    // Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 127.5, then 128.
    set_shade_alpha_byte(static_cast<int>(f * 255.0f + 0.5f));
}

void BasicScreen::set_shade_alpha_byte(int alpha)
{
    m_shade->set_color(Tulo::Color(0, 0, 0, alpha));
    m_shade_alpha = static_cast<float>(alpha / 255.0);
}

void BasicScreen::set_control_visible(bool visible)
{
    if (is_modal())
        m_shade->set_visible(visible);
    m_root->set_visible(visible);
}

void BasicScreen::attach_modal_shade()
{
    if (Tulo::WidgetManager* widgets = m_system->widget_root())
        widgets->InsertChild(m_shade->widget());
}

void BasicScreen::detach_modal_shade()
{
    if (Tulo::WidgetManager* widgets = m_system->widget_root())
        widgets->DetachChild(m_shade->widget());
}

void BasicScreen::start_push_effect()
{
    m_effect = push_screen_effect();
    // Without an effect the screen counts as shown at once, and on_push_effect_finished is not
    // called.
    if (!m_effect) {
        screens::ScreenSystem::log_shown(*this);
        return;
    }
    if (Tulo::WidgetManager* widgets = m_system->widget_root())
        widgets->InsertChild(m_effect_control->widget());
    m_effect_control->set_effect(m_effect);
    m_effect->set_control(m_effect_control.get());
    hide_control();
    m_effect->on_start();
    m_effect->set_running(true);
}

void BasicScreen::end_push_effect(bool finished)
{
    if (Tulo::WidgetManager* widgets = m_system->widget_root())
        widgets->DetachChild(m_effect_control->widget());
    // The member is cleared before the hooks run, so on_stop and on_push_effect_finished already
    // find running_push_effect() null.
    PushScreenEffect* effect = m_effect;
    m_effect = nullptr;
    effect->set_running(false);
    effect->on_stop();
    set_control_visible(true);
    if (finished) {
        screens::ScreenSystem::log_shown(*this);
        on_push_effect_finished();
    }
}

void BasicScreen::on_calculate()
{
    if (!m_effect)
        return;
    m_effect_control->mark_dirty();
    // An effect advances only over frames that showed it.
    if (!m_effect_control->was_drawn())
        return;
    // Clearing the flag makes the next step wait for another drawn frame; a step that returns
    // false ends the effect.
    m_effect_control->clear_drawn();
    if (!m_effect->step())
        end_push_effect(true);
}

void BasicScreen::on_enabled()
{
    // While an effect runs the shade stays hidden, and end_push_effect shows it.
    if (is_modal() && !m_effect)
        m_shade->set_visible(true);
    m_root->widget()->SetFlagAdjust(Tulo::FlagAdjust{all_tree_flags, 0});
}

void BasicScreen::on_disabled()
{
    // This must come before the shade is hidden, because end_push_effect makes the root control
    // and a modal shade visible again. Passing false skips the shown log entry and
    // on_push_effect_finished.
    if (m_effect)
        end_push_effect(false);
    if (is_modal())
        m_shade->set_visible(false);
    m_root->widget()->SetFlagAdjust(Tulo::FlagAdjust{0, all_tree_flags});
}

void BasicScreen::on_activated()
{
    m_system->set_cursor_kind(0);
    m_root->set_modal(is_modal());
}

}  // namespace kovra::corvel
