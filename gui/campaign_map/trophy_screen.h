#pragma once
// The trophy room: the room picture of the player's current chapter (the last one once the
// campaign is played through) with every trophy bought for it placed in it, each named by a
// tooltip under the pointer. In view mode (0) it only shows them; in campaign mode (1) it is the campaign's
// hub between levels: "/play" starts the next level, "/menu" opens the break box, and the sliding
// buy interface sells further trophies for the campaign's money (the progress's spendable score).
// What is bought is stored in the player's campaign state; the room itself stores nothing.

#include "gui/campaign_map/map_player.h"
#include "gui/campaign_map/map_screen_makers.h"
#include "gui/lib/image_cache.h"
#include "gui/session/game_basic_screen.h"

#include "base/math/point2.h"
#include "core/core_fwd.h"
#include "framework/framework_fwd.h"

#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace kovra::corvel {
class ImageTextPushButton;
}  // namespace kovra::corvel

namespace kovra::game::gui {

class BasicRenderer;
class TrophyAppearRenderer;
class TrophyNameSpot;

class TrophyScreen : public BasicScreen {
public:
    class BuyInterface;
    enum Mode { view = 0, campaign = 1 };

    TrophyScreen(ScreenSystem* system, int mode, bool continue_saved_game, MapScreenMakers makers,
                 std::optional<MapPlayer> player = std::nullopt);
    ~TrophyScreen() override;

    void on_enabled() override;
    void on_disabled() override;
    void on_activated() override;
    void on_calculate() override;
    void on_select_press() override;
    void on_mouse_move(int x, int y) override;
    void on_screen_control_draw(Tulo::Graphics* g) override;

    // Pays the price (nothing when the money is short), notes the trophy as bought and puts it
    // into the room: fading in with stars (with_effect), or at once.
    void buy_trophy(const core::Trophy& trophy, bool with_effect);
    // "/play" and "/done": the first open level starts.
    void on_play();
    // "/menu": the break box.
    void on_menu();
    void on_game_break_result(int id);

    [[nodiscard]] int mode() const { return m_mode; }
    [[nodiscard]] BuyInterface& buy_interface() const { return *m_buy_interface; }
    [[nodiscard]] const std::list<std::shared_ptr<BasicRenderer>>& renderers() const { return m_renderers; }
    [[nodiscard]] corvel::ImageTextPushButton& button(const char* key) const;
    // The campaign's money: the progress's spendable score (0 without a progress).
    [[nodiscard]] int money() const;
    [[nodiscard]] const MapPlayer& map_player() const { return m_player; }
    [[nodiscard]] const MapScreenMakers& makers() const { return m_makers; }
    [[nodiscard]] lib::ImageCache& images() { return m_images; }

private:
    void start_level(const std::string& level_id);
    void draw_renderers(Tulo::Graphics* g, const core::Trophy* preview);
    void draw_money(Tulo::Graphics* g);
    // Puts a trophy's renderer into the room with the spot that names the trophy under the pointer.
    void add_trophy(const std::shared_ptr<TrophyAppearRenderer>& renderer, const Tulo::Image& image);

    int m_mode = view;
    std::unique_ptr<corvel::ImageTextPushButton> m_play;
    std::unique_ptr<corvel::ImageTextPushButton> m_done;
    std::unique_ptr<corvel::ImageTextPushButton> m_menu;
    std::unique_ptr<corvel::ImageTextPushButton> m_back;
    std::unique_ptr<corvel::ImageTextPushButton> m_show_buy_interface;
    lib::ImageCache m_images;
    MapScreenMakers m_makers;
    MapPlayer m_player;
    std::unique_ptr<BuyInterface> m_buy_interface;
    math::Point2<int> m_cursor{-1, -1};
    std::list<std::shared_ptr<BasicRenderer>> m_renderers;
    std::vector<std::shared_ptr<TrophyNameSpot>> m_name_spots;
    std::function<void()> m_tutor_update;
    StartLevel m_start_level;
    bool m_continue_saved_game = false;
    bool m_hover_sound_played = false;
    std::shared_ptr<Tulo::Image> m_chapter_background;
    std::vector<std::shared_ptr<corvel::ImageTextPushButton>> m_debug_level_buttons;
};

// The main menu's maker of the trophy room (view or campaign mode); without a campaign manager
// maker the game's own CampaignManager runs the levels.
[[nodiscard]] std::shared_ptr<TrophyScreen> make_trophy_room_screen(ScreenSystem& system, int mode,
                                                                     bool continue_saved_game,
                                                                     const MapScreenMakers& makers);

}  // namespace kovra::game::gui
