#pragma once
// The tables of best scores, opened modally and closed by their button or Escape. The best
// results screen lists the best games of all players (at most ten) and can clear every result
// after a confirmation; the level records screen lists the best scores of one level.

#include "gui/menus/score_lines.h"
#include "gui/session/game_basic_screen.h"

#include <functional>
#include <memory>
#include <string>

namespace kovra::corvel {
class ImageTextPushButton;
class PushScreenEffect;
}  // namespace kovra::corvel

namespace kovra::game::gui {

// A table screen: its lines and its appearing effect; Escape pops it.
class ScoreTableScreen : public BasicScreen {
public:
    ScoreTableScreen(ScreenSystem* system, const std::string& root);
    ~ScoreTableScreen() override;

    void on_screen_control_draw(Tulo::Graphics* g) override;
    [[nodiscard]] corvel::PushScreenEffect* push_screen_effect() override { return m_effect.get(); }

    [[nodiscard]] const ScoreLines& lines() const { return m_lines; }

protected:
    // A button at root + key, bound to the handler.
    [[nodiscard]] std::unique_ptr<corvel::ImageTextPushButton> make_button(const std::string& key,
                                                                         std::function<void()> handler);
    ScoreLines m_lines;

private:
    std::unique_ptr<corvel::PushScreenEffect> m_effect;
};

class BestResultsScreen : public ScoreTableScreen {
public:
    explicit BestResultsScreen(ScreenSystem* system);
    ~BestResultsScreen() override;

    // The table is read again each time the screen comes on top (after the confirmation).
    void on_activated() override;
    // Rebuilds the lines from the session's best results; "/clear" is off without any.
    void fill();
    // Asks first; "/ok" clears every result (levels' records too) and puts the defaults back.
    void ask_clear();

    [[nodiscard]] corvel::ImageTextPushButton& cancel_button() const { return *m_cancel; }
    [[nodiscard]] corvel::ImageTextPushButton& clear_button() const { return *m_clear; }

private:
    std::unique_ptr<corvel::ImageTextPushButton> m_cancel;
    std::unique_ptr<corvel::ImageTextPushButton> m_clear;
};

class LevelRecordsScreen : public ScoreTableScreen {
public:
    // The lines are read once, now.
    LevelRecordsScreen(ScreenSystem* system, const std::string& level_id);
    ~LevelRecordsScreen() override;

    [[nodiscard]] corvel::ImageTextPushButton& ok_button() const { return *m_ok; }
    [[nodiscard]] const std::string& level_id() const { return m_level_id; }

private:
    std::unique_ptr<corvel::ImageTextPushButton> m_ok;
    std::string m_level_id;
};

// The makers the menus push the tables with (modally, no callback).
[[nodiscard]] std::shared_ptr<BestResultsScreen> make_best_results_screen(ScreenSystem* system);
[[nodiscard]] std::shared_ptr<LevelRecordsScreen> make_level_records_screen(ScreenSystem* system,
                                                                            const std::string& level_id);

}  // namespace kovra::game::gui
