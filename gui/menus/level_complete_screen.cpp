/*
 * Shows the outcome of a finished level and offers to continue, restart or see the records. The
 * hook at the end builds the box from the level's totals, ties its buttons to the desktop and
 * pushes it; the setters only store values, which each draw reads again along with the skin's
 * texts and positions. Records and the restart question open over this box, and both pass the same
 * check first. A confirmed restart requests the pop of the confirmation, then of this box, and
 * then runs the restart routine.
 */
#include "gui/menus/level_complete_screen.h"

#include "gui/desktop/game_desktop.h"
#include "gui/extras/push_screen_effect_factory.h"
#include "gui/level/level_files.h"
#include "gui/menus/confirm_screens.h"
#include "gui/menus/results_screens.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include "base/log/report.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/push_screen_effect.h"
#include "corvel/skins/skin.h"
#include "framework/image/font.h"
#include "framework/image/graphics.h"

#include <string>

namespace kovra::game::gui {

namespace {

const char* const level_complete_root = "menu/LevelCompleteScreen";

// Digits and the minus sign are ASCII, so widening each char is enough to make UTF-16. This would
// not do for other text.
std::u16string level_complete_number(std::int32_t value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// The text with its top-left corner at the point, in the font and colour of the skin path.
void level_complete_text(Tulo::Graphics& g, corvel::Skin& skin, const std::string& look, const std::u16string& text,
                         math::Point2i at)
{
    // A look without a font draws nothing, and the other texts are unaffected.
    Tulo::Font* font = skin.font_at(look + "/font");
    if (!font)
        return;
    // The state is saved so that this font and colour do not carry over into later drawing.
    g.PushState();
    g.SetFont(font);
    g.SetColor(skin.color(look));
    // DrawString takes the baseline, so the ascent is added to the top edge: a top of 100 with an
    // ascent of 12 draws at 112.
    g.DrawString(text, at.x(), at.y() + font->GetAscent());
    g.PopState();
}

}  // namespace

LevelCompleteScreen::LevelCompleteScreen(ScreenSystem* system, const std::string& level_id,
                                         std::function<void()> on_continue)
    : ModalBox(system, level_complete_root), m_level_id(level_id)
{
    add_button("/continue", std::move(on_continue));
    add_button("/restart", [this] { ask_restart(); });
    add_button("/records", [this] { show_records(); });
    m_effect = create_push_screen_effect(this, root());
    // Hidden until set_restart() supplies a routine, since a confirmed restart would otherwise
    // close the box and restart nothing.
    button("/restart")->hide();
    m_top_rank.set_split_long_words(false);
    if (corvel::Skin* skin = corvel::Skin::instance()) {
        const std::string look = root() + "/result/top_rank";
        m_top_rank.set_position(skin->position(look));
        m_top_rank.set_dimensions(skin->dimensions(look));
        m_top_rank.set_color(skin->color(look));
        m_top_rank.set_font(skin->font_at(look + "/font"));
    }
    m_top_rank.set_alignment(1);
}

LevelCompleteScreen::~LevelCompleteScreen() = default;

void LevelCompleteScreen::set_restart(std::function<void()> restart_level)
{
    m_restart_level = std::move(restart_level);
    button("/restart")->set_visible(true);
}

void LevelCompleteScreen::set_result(std::int32_t total, std::int32_t place)
{
    m_total = total;
    m_place = place;
    // This flag governs the total line only. The top-rank line goes by the place alone, which is
    // why the place starts out beyond the ten.
    m_result_shown = true;
}

// True only when this box is on top and no stack change is queued. The queue test matters because
// a push may not have taken effect yet: a second press would still find this box on top and open
// another screen. The controller is tested here too, so callers use it without a check of their
// own.
bool LevelCompleteScreen::may_open_screen() const
{
    const corvel::ScreenSystem* system = corvel::BasicScreen::screen_system();
    return system && !system->has_pending_commands() && system->top_screen() == this && session_controller();
}

void LevelCompleteScreen::show_records()
{
    if (may_open_screen())
        session_controller()->push_modal_screen(make_level_records_screen(screen_system(), m_level_id));
}

void LevelCompleteScreen::ask_restart()
{
    if (!may_open_screen())
        return;
    // The confirmation gets its own copy of the routine, so it does not depend on this box's
    // member when it runs it.
    auto confirm = std::make_shared<ConfirmLevelRestartScreen>(screen_system(), m_restart_level);
    // After the confirmation's own pop: this box goes too.
    confirm->set_callback([this] { request_pop(); });
    session_controller()->push_modal_screen(confirm);
}

void LevelCompleteScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    ModalBox::on_screen_control_draw(g);
    corvel::Skin* skin = corvel::Skin::instance();
    if (!g || !skin)
        return;
    const std::string& r = root();
    level_complete_text(*g, *skin, r + "/level_score", skin->text(r + "/level_score"), skin->position(r + "/level_score"));
    level_complete_text(*g, *skin, r + "/level_score", level_complete_number(m_level_score),
                        skin->position(r + "/level_score/value"));
    level_complete_text(*g, *skin, r + "/table_bonuses/title", skin->text(r + "/table_bonuses/title"),
                        skin->position(r + "/table_bonuses/title"));
    const math::Point2i column0 = skin->position(r + "/table_bonuses/column0");
    const math::Point2i column1 = skin->position(r + "/table_bonuses/column1");
    // The interval is applied in both directions for each row. With an interval of 0 by 30, the
    // third row (n = 2) is shifted by 0 and 60 from the column's start; a width other than 0 would
    // slant the table.
    const math::Dimensions2i step = skin->dimensions(r + "/table_bonuses/strings_interval");
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int n = static_cast<int>(i);
        const math::Point2i shift{n * step.width(), n * step.height()};
        level_complete_text(*g, *skin, r + "/table_bonuses", m_rows[i].text,
                            {column0.x() + shift.x(), column0.y() + shift.y()});
        level_complete_text(*g, *skin, r + "/table_bonuses", level_complete_number(m_rows[i].value),
                            {column1.x() + shift.x(), column1.y() + shift.y()});
    }
    // Left out until set_result() has been called, so that a total of 0 is not shown as if it were
    // a result.
    if (m_result_shown) {
        const std::string look = r + "/result/total_level_score";
        level_complete_text(*g, *skin, look, skin->text(look), skin->position(r + "/result"));
        level_complete_text(*g, *skin, look, level_complete_number(m_total), skin->position(r + "/result/value"));
    }
    // The place picks the skin text, so place 3 reads the key ending in "/place3", and 11 or more
    // draws no line. The text is set anew on each draw, while font, colour and box were fixed in
    // the constructor.
    if (m_place <= 10) {
        m_top_rank.set_text(skin->text(r + "/result/top_rank/place" + std::to_string(m_place)));
        m_top_rank.draw_if_visible(g);
    }
}

std::function<void(const LevelCompleteInfo&)> level_complete_hook(ScreenSystem& system, GameDesktop& desktop)
{
    // The system and the desktop are captured by reference, here and in the button handlers below,
    // so both must outlive the hook and the boxes it makes.
    return [&system, &desktop](const LevelCompleteInfo& info) {
        SessionControllerBase* controller = system.session_controller().get();
        if (!KOVRA_EXPECT(controller))
            return;
        auto screen = std::make_shared<LevelCompleteScreen>(&system, desktop.level_files().id(),
                                                            [&desktop] { desktop.leave_level_after_complete(); });
        screen->set_restart([&desktop] { desktop.restart_level(); });
        std::vector<LevelCompleteScreen::BonusRow> rows;
        corvel::Skin* skin = corvel::Skin::instance();
        // Without a skin the row shows its key, widened char by char, so that the bonus value
        // still has a label.
        for (const auto& [key, value] : info.rows)
            rows.push_back({skin ? skin->text(key) : std::u16string(key.begin(), key.end()), value});
        screen->set_bonuses(std::move(rows));
        screen->set_level_score(info.score_before);
        // The names cross over here: info.level_score is the box's total, while the box's level
        // score, set above, is info.score_before.
        screen->set_result(info.level_score, static_cast<std::int32_t>(info.place));
        // Pushed last, when all values are in place, so the box is not drawn half filled.
        controller->push_modal_screen(screen);
    };
}

}  // namespace kovra::game::gui
