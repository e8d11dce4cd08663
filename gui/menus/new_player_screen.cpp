/*
 * Asks for a player's name and passes it on only when it can be kept and is not known to be taken.
 * Typed or pasted text first goes through the filters of the edit field, which report a refusal to
 * the screen; a change of the text runs check_name, which switches "/ok" and hides the refusal
 * line. Enter and "/ok" both end in on_forward, Escape and "/cancel" in on_back, and both methods
 * answer through the one callback.
 */
#include "gui/menus/new_player_screen.h"

#include "gui/extras/push_screen_effect_factory.h"
#include "gui/session/session_controller.h"

#include "base/config/config_value.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/push_screen_effect.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "platform/text.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

constexpr const char* new_player_root = "menu/new-player";

// A width in pixels, not a count of characters: it goes to set_max_pixels.
const corvel::ConfigValueReadOnly<int> new_player_name_max_width("new_player_screen/@name_max_width", 100);

std::string new_player_path(const char* key)
{
    return std::string(new_player_root) + key;
}

// '?' is what the conversion writes for a character the code page lacks; a typed '?' is kept.
bool kept_by_code_page(char16_t ch)
{
    return ch == u'?' || platform::utf16_char_to_ansi(ch) != '?';
}

}  // namespace

// Returns false so that a filter can end in "|| refused()", which runs only after its check has
// failed.
bool PlayerNameEditBox::refused()
{
    if (m_on_refused)
        m_on_refused();
    return false;
}

bool PlayerNameEditBox::filter_char(char16_t ch) { return kept_by_code_page(ch) || refused(); }

// Pasted text is taken whole or not at all: one character the code page lacks refuses all of it,
// with one call of the callback.
bool PlayerNameEditBox::filter_text(const std::u16string& text)
{
    return std::all_of(text.begin(), text.end(), kept_by_code_page) || refused();
}

NewPlayerScreen::NewPlayerScreen(ScreenSystem* system, bool may_cancel)
    : BasicModalScreen(system, new_player_root),
      m_edit(std::make_unique<PlayerNameEditBox>(control().widget(), new_player_path("/edit"))),
      m_ok(std::make_unique<corvel::ImageTextPushButton>(&control(), new_player_path("/ok"))),
      m_cancel(std::make_unique<corvel::ImageTextPushButton>(&control(), new_player_path("/cancel"))),
      m_may_cancel(may_cancel),
      m_effect(create_push_screen_effect(this, new_player_root))
{
    m_ok->set_on_activate([this] { on_forward(); });
    m_cancel->set_on_activate([this] { on_back(); });
    m_edit->set_change_callback([this] { check_name(); });
    m_edit->set_refused_callback([this] {
        m_refusal.set_visible(true);
        m_refused_at = m_edit->text();
    });
    m_edit->set_max_pixels(new_player_name_max_width.value());
    const int screen_width = dimensions().width();
    if (!may_cancel) {
        // Centred by halving the space left over: a screen 400 wide and a button 100 wide give x =
        // 150.
        m_ok->set_position({(screen_width - m_ok->dimensions().width()) / 2, m_ok->position().y()});
        m_cancel->hide();
    }
    // check_name has not run yet, so the button is switched off here until a change calls it.
    m_ok->disable();

    if (corvel::Skin* skin = corvel::Skin::instance()) {
        const std::string path = new_player_path("/text");
        m_prompt.set_font(skin->font_at(path + "/font"));
        m_prompt.set_color(skin->color(path));
        m_prompt.set_text(skin->text(path));
        m_prompt.set_dimensions({1024, 768});
        // The extent is read after the fit, and the centring needs it, so this order must stay.
        m_prompt.fit_to_text();
        m_prompt.set_dimensions(m_prompt.extent());
        m_prompt.set_position({(screen_width - m_prompt.extent().width()) / 2, skin->int_value(path, "position_y", 0)});

        const std::string refused = new_player_path("/refused");
        m_refusal.set_font(skin->font_at(refused + "/font"));
        m_refusal.set_color(skin->color(refused));
        m_refusal.set_text(skin->text(refused));
        m_refusal.set_dimensions({1024, 768});
        m_refusal.fit_to_text();
        m_refusal.set_dimensions(m_refusal.extent());
        m_refusal.set_position(
            {(screen_width - m_refusal.extent().width()) / 2, skin->int_value(refused, "position_y", 0)});
    }
    // Outside the skin block, so the line starts hidden even without a skin.
    m_refusal.hide();
}

NewPlayerScreen::~NewPlayerScreen() = default;

core::Profiles* NewPlayerScreen::profiles() const
{
    const SessionControllerBase* controller = session_controller();
    core::Session* session = controller ? controller->session() : nullptr;
    return session ? &session->profiles() : nullptr;
}

std::string NewPlayerScreen::name() const { return platform::utf16_to_ansi(m_edit->text()); }

bool NewPlayerScreen::is_name_acceptable() const
{
    const std::string typed = name();
    const core::Profiles* store = profiles();
    // Without a session there is no store to ask, and any name that is not empty passes.
    return !typed.empty() && !(store && store->contains(typed));
}

void NewPlayerScreen::check_name()
{
    m_ok->set_enabled(is_name_acceptable());
    // The refusal stays until the name changes after it.
    if (m_edit->text() != m_refused_at)
        m_refusal.hide();
}

void NewPlayerScreen::on_activated()
{
    BasicModalScreen::on_activated();
    m_edit->set_focus();
}

void NewPlayerScreen::on_forward()
{
    // Enter reaches the box whether "/ok" is on or not: the same rule holds for both, so that
    // neither an empty name nor one already taken reaches the owner.
    if (!is_name_acceptable())
        return;
    // The name is a temporary here, so an owner that keeps it must copy it.
    if (m_callback)
        m_callback(name());
}

void NewPlayerScreen::on_back()
{
    // The empty name can only mean a cancel, since on_forward never sends one.
    if (m_may_cancel && m_callback)
        m_callback(std::string());
}

void NewPlayerScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicModalScreen::on_screen_control_draw(g);
    m_prompt.draw_if_visible(g);
    m_refusal.draw_if_visible(g);
}

}  // namespace kovra::game::gui
