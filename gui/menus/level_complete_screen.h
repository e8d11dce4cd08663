#pragma once
// The box shown when a level's mission is complete: the level's score before the bonuses, the
// table of bonuses, the total and, within the first ten, the place reached in the level's
// records. "/continue" calls the owner (who closes the box and leaves the level); "/records"
// opens the level's records; "/restart", shown once the owner gave a restart, asks first and
// then closes the box and restarts the level. Enter and Escape do nothing. The owner totals the
// level and fills the box before pushing it.

#include "gui/desktop/desktop_host.h"
#include "gui/menus/modal_box.h"

#include "corvel/controls/text_spot.h"
#include "corvel/corvel_fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::gui {

class GameDesktop;

class LevelCompleteScreen : public ModalBox {
public:
    struct BonusRow {
        std::u16string text;
        std::int32_t value = 0;
    };

    LevelCompleteScreen(ScreenSystem* system, const std::string& level_id, std::function<void()> on_continue);
    ~LevelCompleteScreen() override;

    // Shows "/restart"; after its confirmation the routine restarts the level.
    void set_restart(std::function<void()> restart_level);
    void set_bonuses(std::vector<BonusRow> rows) { m_rows = std::move(rows); }
    void set_level_score(std::int32_t score) { m_level_score = score; }
    void set_result(std::int32_t total, std::int32_t place);

    // "/records": the level's records over this box, unless another change is pending or
    // another screen is on top.
    void show_records();
    // "/restart": the confirmation, on the same terms.
    void ask_restart();

    void on_back() override {}
    void on_screen_control_draw(Tulo::Graphics* g) override;
    [[nodiscard]] corvel::PushScreenEffect* push_screen_effect() override { return m_effect.get(); }

    [[nodiscard]] const std::vector<BonusRow>& bonuses() const { return m_rows; }
    [[nodiscard]] std::int32_t level_score() const { return m_level_score; }
    [[nodiscard]] std::int32_t total() const { return m_total; }
    [[nodiscard]] std::int32_t place() const { return m_place; }
    [[nodiscard]] bool result_shown() const { return m_result_shown; }
    // The top-rank line as last drawn (empty before a draw or beyond place 10).
    [[nodiscard]] const corvel::TextSpot& top_rank() const { return m_top_rank; }

private:
    [[nodiscard]] bool may_open_screen() const;

    std::string m_level_id;
    std::unique_ptr<corvel::PushScreenEffect> m_effect;
    std::vector<BonusRow> m_rows;
    bool m_result_shown = false;
    std::int32_t m_total = 0;
    // Beyond the ten places until set_result: no top-rank line.
    std::int32_t m_place = 11;
    std::int32_t m_level_score = 0;
    corvel::TextSpot m_top_rank;
    std::function<void()> m_restart_level;
};

// The play desktop's level-complete hook: the box for the desktop's level, filled from the
// totals (texts from their skin keys), its "/continue" leaving through the desktop, its restart
// through the desktop, pushed modally.
[[nodiscard]] std::function<void(const LevelCompleteInfo&)> level_complete_hook(ScreenSystem& system,
                                                                               GameDesktop& desktop);

}  // namespace kovra::game::gui
