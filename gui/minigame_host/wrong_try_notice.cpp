/*
 * Plays a sound and shows a line of text that fades out. The constructor reads the line, its place
 * and its duration from the skin; show then starts a countdown, update runs it down to zero, and
 * draw takes the opacity from what is left of it.
 */
#include "gui/minigame_host/wrong_try_notice.h"

#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

constexpr const char* wrong_try_sound = "data//sound//game//mini_game_wrong_try";
constexpr const char* wrong_try_texts = "menu/MiniGames/wrong_try/";
// Its font is held with the host's plain controls ("Controls").
constexpr const char* wrong_try_font = "menu/MiniGameScreen/wrong_try/font";

}  // namespace

WrongTryNotice::WrongTryNotice(const std::string& skin_path, const std::string& type)
{
    corvel::Skin* skin = corvel::Skin::instance();
    const std::string place = skin_path + "/wrong_try";
    // With any of these absent m_has_place stays false, so show never starts the countdown and
    // draw has nothing to do.
    if (!skin || !skin->value_exist(place + "/@position") || !skin->exists(wrong_try_texts + type))
        return;
    m_has_place = true;
    m_position = skin->position(place);
    m_show_time = skin->float_value(place, "time", 3.0f);
    m_text = skin->text(wrong_try_texts + type);
}

void WrongTryNotice::show(Tulo::AppSoundLevels* sound_levels)
{
    (void)corvel::play_sound(sound_levels, wrong_try_sound, false);
    if (m_has_place)
        m_time_left = m_show_time;
}

void WrongTryNotice::update(float dt) { m_time_left = std::max(0.0f, m_time_left - dt); }

void WrongTryNotice::draw(Tulo::Graphics* g) const
{
    corvel::Skin* skin = corvel::Skin::instance();
    Tulo::Font* font = skin ? skin->try_font(wrong_try_font) : nullptr;
    if (!g || !font || !is_shown())
        return;
    // Seconds left serve directly as opacity, capped at 1: 2.0 gives 255, and 0.5 gives 127, with
    // the shade at 127 * 3 / 4 = 95.
    const int alpha = static_cast<int>(255.0f * std::min(1.0f, m_time_left));
    // Saving the state keeps the font and colours set here from leaking into what is drawn next.
    g->PushState();
    g->SetFont(font);
    // A dark shade under the light line keeps it legible on any board.
    const int x = m_position.x() - font->TextWidth(m_text) / 2, y = m_position.y() + font->GetAscent();
    g->SetColor(Tulo::Color(0, 0, 0, alpha * 3 / 4));
    g->DrawString(m_text, x + 1, y + 1);
    g->SetColor(Tulo::Color(255, 226, 160, alpha));
    g->DrawString(m_text, x, y);
    g->PopState();
}

}  // namespace kovra::game::gui
