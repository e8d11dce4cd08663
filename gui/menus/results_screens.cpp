/*
 * Fills the score tables from the session and runs the question that clears them. The base screen
 * owns the lines and draws them over its own content; the derived screens read results into name
 * and score rows and pass these to the lines in one call. The best results are read at
 * construction and at each activation, which is how the table catches up after a confirmed
 * clearing. The level records are read in the constructor only.
 */
#include "gui/menus/results_screens.h"

#include "gui/extras/push_screen_effect_factory.h"
#include "gui/menus/confirm_screens.h"
#include "gui/session/session_controller.h"

#include "base/log/report.h"
#include "base/text/str_dup.h"
#include "core/results/game_score_result.h"
#include "core/results/results_manager.h"
#include "core/session/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/push_screen_effect.h"
#include "corvel/screens/screen_control.h"

#include <vector>

namespace kovra::game::gui {

namespace {

// Both tables show this many lines at most.
constexpr std::uint32_t score_table_rows = 10;

// Null when the screen has no controller or the controller no session; the tables then stay empty
// and the clearing does nothing.
core::Session* score_table_session(const BasicScreen& screen)
{
    SessionControllerBase* controller = screen.session_controller();
    return controller ? controller->session() : nullptr;
}

}  // namespace

// The lines get the same root as the screen, so their name and score columns are looked up beside
// its buttons in the skin.
ScoreTableScreen::ScoreTableScreen(ScreenSystem* system, const std::string& root)
    : BasicScreen(system, root), m_lines(root), m_effect(create_push_screen_effect(this, root))
{
}

ScoreTableScreen::~ScoreTableScreen() = default;

void ScoreTableScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicScreen::on_screen_control_draw(g);
    m_lines.draw(g);
}

std::unique_ptr<corvel::ImageTextPushButton> ScoreTableScreen::make_button(const std::string& key,
                                                                         std::function<void()> handler)
{
    auto button = std::make_unique<corvel::ImageTextPushButton>(&control(), skin_path() + key);
    button->set_on_activate(std::move(handler));
    return button;
}

BestResultsScreen::BestResultsScreen(ScreenSystem* system) : ScoreTableScreen(system, "menu/best-results")
{
    m_cancel = make_button("/cancel", [this] { on_back(); });
    m_clear = make_button("/clear", [this] { ask_clear(); });
    // Comes after both buttons are made, because fill() switches m_clear.
    fill();
}

BestResultsScreen::~BestResultsScreen() = default;

void BestResultsScreen::on_activated()
{
    ScoreTableScreen::on_activated();
    fill();
}

void BestResultsScreen::fill()
{
    // The limit applies before the check of the kind: ten entries with one of another kind give
    // nine lines, not a tenth fetched from further down.
    std::vector<ScoreLines::Row> rows;
    if (core::Session* session = score_table_session(*this))
        for (const core::ResultEntry& entry : session->best_results(score_table_rows)) {
            const auto* score = dynamic_cast<const core::GameScoreResult*>(entry.result().get());
            // Another kind of result has no score to show: the next row takes its place.
            if (!score) {
                report_expectation("result");
                continue;
            }
            rows.emplace_back(entry.name(), score->score());
        }
    m_lines.fill(rows);
    // Looks at the rows shown, not at the entries read, so a list made up only of other kinds
    // turns the button off too.
    m_clear->set_enabled(!rows.empty());
}

void BestResultsScreen::ask_clear()
{
    SessionControllerBase* controller = session_controller();
    if (!controller)
        return;
    auto confirm = std::make_shared<ConfirmRemoveResultsScreen>(screen_system());
    confirm->set_callback([this] {
        // The session is looked up when the answer arrives rather than kept from the moment of
        // asking.
        if (core::Session* session = score_table_session(*this)) {
            // The emptied table and its defaults reach the results file in one write.
            const core::ResultsManager::SaveBatch batch(session->results_manager());
            // The clearing must come before the defaults are filled in, or it would remove them as
            // well.
            session->clear_results();
            session->fill_default_best_results();
        }
    });
    // Nothing is refilled here; on_activated() does that once this screen is on top again.
    controller->push_modal_screen(confirm);
}

LevelRecordsScreen::LevelRecordsScreen(ScreenSystem* system, const std::string& level_id)
    : ScoreTableScreen(system, "menu/LevelRecordsScreen"), m_level_id(level_id)
{
    m_ok = make_button("/ok", [this] { on_back(); });
    std::vector<ScoreLines::Row> rows;
    // Null records are passed over, so ten records with two null ones give eight lines.
    if (core::Session* session = score_table_session(*this))
        for (const auto& record : session->results_manager().level_results(BasicStrDup<char>(level_id),
                                                                            score_table_rows))
            if (record)
                rows.emplace_back(record->player_name().str(), record->score());
    m_lines.fill(rows);
}

LevelRecordsScreen::~LevelRecordsScreen() = default;

std::shared_ptr<BestResultsScreen> make_best_results_screen(ScreenSystem* system)
{
    return std::make_shared<BestResultsScreen>(system);
}

std::shared_ptr<LevelRecordsScreen> make_level_records_screen(ScreenSystem* system, const std::string& level_id)
{
    return std::make_shared<LevelRecordsScreen>(system, level_id);
}

}  // namespace kovra::game::gui
