/*
 * Runs the trophy room: it draws the bought trophies as renderers, offers new ones through the
 * sale panel and leads on to the next level or the best results. Enabling rebuilds renderers and
 * name spots from the bought list, disabling drops them with the cached pictures, and a purchase
 * adds one of each straight away. A tick advances the renderers, discards finished ones and their
 * name spots, then updates the panel. The pointer position stored by mouse moves drives the hover
 * preview, its sound and the purchase box, which work in campaign mode only.
 */
#include "gui/campaign_map/trophy_screen.h"

#include "gui/campaign_map/debug_start_level.h"
#include "gui/campaign_map/map_campaign_manager.h"
#include "gui/campaign_map/map_screen_steps.h"
#include "gui/campaign_map/trophy_buy_interface.h"
#include "gui/campaign_map/trophy_name_spot.h"
#include "gui/campaign_map/trophy_room_chapter.h"
#include "gui/field/field_action_data.h"
#include "gui/menus/choice_screens.h"
#include "gui/screens/skin_font.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"
#include "gui/view/trophy_appear_renderer.h"

#include "base/config/config_value.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/level_action_data.h"
#include "core/session/session.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "corvel/skins/skin_sounds.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "logic/actions/session_game_actions.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

constexpr const char* kTrophyRoomPath = "menu/trophy-room";
constexpr const char* kTrophyPictures = "data/gui/trophy/";
constexpr const char* kSoundAppearEffect = "data/sound/game/TrophyScreen/trophy_appear_effect";
constexpr const char* kSoundByCursor = "data/sound/game/TrophyScreen/trophy_by_cursor";

// The first switch makes on_enabled show all the panel's trophies instead of the bought ones, the
// second adds a start button per level with a game action in the constructor, and the third lets
// on_activated start the first available level by itself.
const corvel::ConfigValueReadOnly<bool> trophy_show_all("debug/@show_all_trophys", false);
const corvel::ConfigValueReadOnly<bool> trophy_buttons_for_all_levels("debug/@buttons_for_all_levels", false);
const corvel::ConfigValueReadOnly<bool> trophy_play_all_game_actions("debug/@play_all_game_actions", false);

// The key is appended as it is, so it must bring its own slash: "/play" gives
// "menu/trophy-room/play".
std::string trophy_room_path(const std::string& key)
{
    return kTrophyRoomPath + key;
}

}  // namespace

TrophyScreen::TrophyScreen(ScreenSystem* system, int mode, bool continue_saved_game, MapScreenMakers makers,
                           std::optional<MapPlayer> player)
    : BasicScreen(system, kTrophyRoomPath), m_mode(mode),
      m_play(std::make_unique<corvel::ImageTextPushButton>(&control(), trophy_room_path("/play"))),
      m_done(std::make_unique<corvel::ImageTextPushButton>(&control(), trophy_room_path("/done"))),
      m_menu(std::make_unique<corvel::ImageTextPushButton>(&control(), trophy_room_path("/menu"))),
      m_back(std::make_unique<corvel::ImageTextPushButton>(&control(), trophy_room_path("/back"))),
      m_show_buy_interface(
          std::make_unique<corvel::ImageTextPushButton>(&control(), trophy_room_path("/show_buy_interface"))),
      m_makers(std::move(makers)), m_player(MapPlayer::given_or_of(std::move(player), system)),
      m_continue_saved_game(continue_saved_game)
{
    // A missing player is reported but construction goes on, so the methods below check the
    // progress or the player for null before using them.
    if (!m_player.player)
        report_expectation("player");
    // Comes after the toggle button, whose raw pointer the panel is given, and before the tutor
    // maker, which receives this screen with its panel in place.
    m_buy_interface = std::make_unique<BuyInterface>(system, this, m_player.player, m_show_buy_interface.get());
    if (m_makers.tutor && system)
        m_tutor_update = m_makers.tutor(*system, *this);
    if (SessionControllerBase* controller = session_controller(); controller && m_makers.campaign_manager)
        m_start_level = m_makers.campaign_manager(*controller, [] {}, [] {});

    m_play->set_on_activate([this] { on_play(); });
    m_menu->set_on_activate([this] { on_menu(); });
    m_back->set_on_activate([this] { on_back(); });
    m_done->hide();
    m_done->set_on_activate([this] { on_play(); });
    // In view mode Back replaces Play and Menu, and the panel is put straight into its hidden
    // state with its toggle hidden for good.
    if (m_mode == view) {
        m_play->hide();
        m_menu->hide();
        m_back->set_visible(true);
        m_buy_interface->hide_toggle_for_good();
        m_buy_interface->set_hidden();
    } else {
        m_play->set_visible(true);
        m_menu->set_visible(true);
        m_show_buy_interface->set_visible(true);
        m_back->hide();
    }

    if (trophy_buttons_for_all_levels.value() && m_player.campaign) {
        const math::Dimensions2i size = m_play->dimensions();
        // Buttons fill columns from top to bottom. With a height of 64, 768 / 64 gives 12 rows, so
        // k = 13 lands in column 13 / 12 = 1 and row 13 % 12 = 1, at x = 200 + width and y = 64.
        const int rows = size.height() > 0 ? 768 / size.height() : 1;
        int k = 0;
        for (const core::LevelId& level_id : m_player.campaign->levels_ids()) {
            const core::LevelActions& actions = m_player.campaign->level_actions(level_id);
            const int game = core::first_game_action_index(actions);
            // Levels without a game action get no button, and as k advances only for buttons made,
            // they leave no gap in the grid.
            if (game < 0)
                continue;
            const auto* data = dynamic_cast<const core::LevelActionData_Game*>(actions[static_cast<std::size_t>(game)].data.get());
            auto button = std::make_shared<corvel::ImageTextPushButton>(&control(), trophy_room_path("/play"));
            const std::string fname = data ? data->fname : std::string();
            button->set_text(std::u16string(fname.begin(), fname.end()));
            const std::string id = level_id.str();
            button->set_on_activate([this, id] { start_level(id); });
            button->set_position({200 + size.width() * (k / rows), size.height() * (k % rows)});
            m_debug_level_buttons.push_back(std::move(button));
            ++k;
        }
    }
}

TrophyScreen::~TrophyScreen()
{
    // The name spots and level buttons were tied to control(), and the panel was given raw
    // pointers to this screen and the toggle, so all are released here while those still exist.
    m_name_spots.clear();
    m_renderers.clear();
    m_debug_level_buttons.clear();
    m_buy_interface.reset();
}

corvel::ImageTextPushButton& TrophyScreen::button(const char* key) const
{
    const std::string k = key;
    if (k == "/play")
        return *m_play;
    if (k == "/done")
        return *m_done;
    if (k == "/menu")
        return *m_menu;
    if (k == "/back")
        return *m_back;
    // Any key other than the four above gives the panel's toggle, an unknown one included.
    return *m_show_buy_interface;
}

int TrophyScreen::money() const
{
    const core::CampaignProgressBase* progress = m_player.progress();
    return progress ? progress->score(1) : 0;
}

void TrophyScreen::start_level(const std::string& level_id)
{
    start_map_level(m_start_level, level_id);
}

void TrophyScreen::on_activated()
{
    BasicScreen::on_activated();
    // Forgets the old pointer position, so one left over from an earlier visit is not used for the
    // preview.
    m_cursor = {-1, -1};
    // The old chapter is read before update_chapter can change it. Renderers of a chapter left
    // behind are dropped before the free trophies are given, because giving adds renderers that a
    // later clear would lose. The name spots of dropped renderers are removed in on_calculate.
    const int chapter = m_buy_interface->chapter();
    m_buy_interface->update_chapter();
    if (chapter != m_buy_interface->chapter())
        m_renderers.clear();
    m_buy_interface->give_free_trophies([this](const core::Trophy& trophy) { buy_trophy(trophy, false); });

    core::CampaignProgressBase* progress = m_player.progress();
    corvel::Skin* common = corvel::Skin::second_instance();
    if (const std::optional<int> room = trophy_room_chapter(progress)) {
        const std::string chapter_path = trophy_room_path("/chapter" + std::to_string(*room));
        if (common && common->attribute_exist(chapter_path, "background")) {
            // The control is given a raw pointer, so the member keeps the picture alive even after
            // on_disabled empties m_images.
            m_chapter_background = lib::get_image(m_images, common->string_value(chapter_path, "background"));
            control().set_background_image(m_chapter_background.get());
        }
    }
    if (m_mode == campaign && common && m_player.campaign && progress &&
        common->attribute_exist(kTrophyRoomPath, "show_button_done_before_last_level") &&
        common->bool_value(kTrophyRoomPath, "show_button_done_before_last_level")) {
        const std::vector<core::LevelId> levels = m_player.campaign->levels_ids();
        const auto done = std::count_if(levels.begin(), levels.end(),
                                        [progress](core::LevelId id) { return progress->level_info(id).complete; });
        // Done replaces Play when exactly one level is incomplete: 9 complete of 10 gives 9 + 1 ==
        // 10. Adding to the count, rather than subtracting from the size, keeps an empty list from
        // wrapping around. Both buttons run on_play.
        if (static_cast<std::size_t>(done) + 1 == levels.size()) {
            m_play->hide();
            m_done->set_visible(true);
        }
    }
    const std::string debug_level = take_debug_start_level();
    if (!debug_level.empty())
        start_level(debug_level);
    if (trophy_play_all_game_actions.value() && progress && progress->level_id_curr().empty()) {
        const std::vector<core::LevelId> levels = progress->available_levels();
        if (!levels.empty())
            start_level(levels.front().str());
    }
}

void TrophyScreen::on_enabled()
{
    BasicScreen::on_enabled();
    if (!trophy_room_chapter(m_player.progress()))
        return;
    const std::vector<core::Trophy> shown =
        trophy_show_all.value() ? m_buy_interface->all_trophies() : m_buy_interface->bought_trophies();
    for (const core::Trophy& trophy : shown) {
        const std::string path = kTrophyPictures + trophy.fname;
        const auto image = lib::get_image(m_images, path);
        if (!image) {
            report_expectation("image");
            continue;
        }
        add_trophy(std::make_shared<TrophyAppearRenderer>(m_player.session, trophy, TrophyAppearRenderer::Effects{},
                                                          image, trophy.pos, trophy.depth, 255.0f),
                   *image);
        lib::remove_image(m_images, path);
    }
}

void TrophyScreen::add_trophy(const std::shared_ptr<TrophyAppearRenderer>& renderer, const Tulo::Image& image)
{
    m_renderers.push_back(renderer);
    const core::Trophy& trophy = renderer->trophy();
    // The picture's top left is trophy.pos: at (100, 50) and 80 by 60 in size, the rectangle ends
    // at (180, 110).
    const math::Rect2i rect(trophy.pos.x(), trophy.pos.y(), trophy.pos.x() + image.GetCelWidth(),
                            trophy.pos.y() + image.GetCelHeight());
    ScreenSystem* system = screen_system();
    auto spot = std::make_shared<TrophyNameSpot>(renderer, rect, system ? system->app_host() : nullptr);
    control().attach_to(spot.get());
    m_name_spots.push_back(std::move(spot));
}

// Frees pictures and renderers while the room is off. As on_enabled makes the trophies anew from
// the bought list, an appearance effect cut short here is not resumed; the trophy comes back
// without it.
void TrophyScreen::on_disabled()
{
    BasicScreen::on_disabled();
    m_images.clear();
    m_buy_interface->images().clear();
    m_renderers.clear();
    m_name_spots.clear();
}

void TrophyScreen::on_calculate()
{
    BasicScreen::on_calculate();
    ScreenSystem* system = screen_system();
    const float dt = system ? static_cast<float>(static_cast<double>(system->tick_time()) / 1000.0) : 0.0f;
    core::CampaignProgressBase* progress = m_player.progress();
    // The flag is cleared first, so the resume is tried on one tick only. It needs a current level
    // that has a save; that level then starts and the room is disabled.
    if (m_continue_saved_game) {
        m_continue_saved_game = false;
        if (system && (system->has_pending_commands() || system->top_screen() != this))
            report_expectation("!system().has_pending_actions() && system().top_screen() == this");
        const std::string current = progress ? progress->level_id_curr().str() : std::string();
        if (!current.empty() && m_player.session && m_player.session->has_level_save(current)) {
            start_level(current);
            disable();
        }
    }
    // With no level left to play, the best results take over; there is no return here, so the rest
    // of the tick still runs.
    if (m_mode == campaign && progress && progress->available_levels().empty())
        give_way_to_best_results(*this, m_makers);
    // The first check keeps a finished renderer from being updated, the second removes one that
    // ended in this very update. Name spots are pruned afterwards, since their state follows the
    // renderers.
    for (auto it = m_renderers.begin(); it != m_renderers.end();) {
        if (!(*it)->is_finished())
            (*it)->update(dt);
        it = (*it)->is_finished() ? m_renderers.erase(it) : std::next(it);
    }
    std::erase_if(m_name_spots, [](const std::shared_ptr<TrophyNameSpot>& spot) { return !spot->is_shown(); });
    if (m_mode == campaign && m_tutor_update)
        m_tutor_update();
    m_buy_interface->update(dt);
}

void TrophyScreen::on_mouse_move(int x, int y)
{
    BasicScreen::on_mouse_move(x, y);
    m_cursor = {x, y};
}

void TrophyScreen::on_select_press()
{
    BasicScreen::on_select_press();
    if (m_mode == campaign)
        m_buy_interface->open_buy_screen(m_cursor,
                                         [this](const core::Trophy& trophy) { buy_trophy(trophy, true); });
}

// Serves purchases, with effect and sound, and free trophies, without either. Nothing changes when
// the progress or player is missing or the balance is short: a price of 50 returns with 49 left
// and passes with 50. The price is taken and the trophy recorded before the picture is loaded, so
// a failed picture costs the display, not the purchase.
void TrophyScreen::buy_trophy(const core::Trophy& trophy, bool with_effect)
{
    core::CampaignProgressBase* progress = m_player.progress();
    if (!progress || !m_player.player)
        return;
    if (progress->score(1) < trophy.price)
        return;
    progress->dec_score(trophy.price, 7);
    m_player.player->add_trophy({trophy.chapter, trophy.slot, trophy.index});
    const std::string path = kTrophyPictures + trophy.fname;
    auto image = std::dynamic_pointer_cast<Tulo::MemoryImage>(lib::get_image(m_images, path));
    if (!image) {
        report_expectation("image_m");
    } else if (with_effect) {
        add_trophy(make_trophy_take_effect(m_player.session, trophy, image, trophy.pos, trophy.depth), *image);
        (void)corvel::play_sound(sound_levels(), kSoundAppearEffect, false);
    } else {
        add_trophy(std::make_shared<TrophyAppearRenderer>(m_player.session, trophy, TrophyAppearRenderer::Effects{},
                                                          image, trophy.pos, trophy.depth, 255.0f),
                   *image);
    }
    if (lib::has_image(m_images, path))
        lib::remove_image(m_images, path);
    m_buy_interface->forget_icon(trophy);
}

void TrophyScreen::on_play()
{
    core::CampaignProgressBase* progress = m_player.progress();
    const std::vector<core::LevelId> levels = progress ? progress->available_levels() : std::vector<core::LevelId>{};
    // Guards front() below, which is undefined on an empty vector.
    if (!KOVRA_EXPECT(!levels.empty()))
        return;
    start_level(levels.front().str());
}

void TrophyScreen::on_menu()
{
    ScreenSystem* system = screen_system();
    SessionControllerBase* controller = session_controller();
    if (!system || !controller)
        return;
    auto box = std::make_shared<GameBreakScreen>(system);
    box->set_callback([this](ButtonId id) { on_game_break_result(id); });
    controller->push_modal_screen(box);
}

void TrophyScreen::on_game_break_result(int id)
{
    answer_break_menu(*this, m_makers, id);
}

void TrophyScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    BasicScreen::on_screen_control_draw(g);
    if (!g)
        return;
    std::optional<core::Trophy> preview;
    if (m_mode == campaign) {
        preview = m_buy_interface->trophy_at(m_cursor);
        if (preview) {
            if (m_player.session) {
                // Sent on each draw while the pointer stays on the trophy, unlike the sound below.
                auto shown = logic::GameAction::with<logic::GameActionId::trophy_shown>(
                    std::make_shared<GameActionData_Trophy>(trophy_info(*preview)));
                logic::game_packet_sender(m_player.session->game_actions())->send(shown);
            }
            // Plays once per hover: the flag falls only when no trophy is under the pointer, so
            // passing directly from one trophy to the next stays silent.
            if (!m_hover_sound_played) {
                m_hover_sound_played = true;
                (void)corvel::play_sound(sound_levels(), kSoundByCursor, false);
            }
        } else {
            m_hover_sound_played = false;
        }
    }
    // Later drawing covers earlier: trophies come first, then the view mode's overlay or, in
    // campaign mode, the panel and the money.
    draw_renderers(g, preview ? &*preview : nullptr);
    corvel::Skin* common = corvel::Skin::second_instance();
    const std::string overlay_path = trophy_room_path("/mode_view/background_1");
    if (m_mode == view && common && common->attribute_exist(overlay_path, "image")) {
        if (const auto overlay = lib::get_image(m_images, common->string_value(overlay_path, "image"))) {
            const math::Point2i at = common->position(overlay_path);
            g->DrawImage(overlay.get(), at.x(), at.y());
        }
    }
    if (m_mode == campaign) {
        m_buy_interface->draw(g);
        draw_money(g);
    }
}

void TrophyScreen::draw_renderers(Tulo::Graphics* g, const core::Trophy* preview)
{
    struct Entry {
        std::int32_t depth;
        std::int32_t level;
        BasicRenderer* renderer;
    };
    std::vector<Entry> entries;
    for (const auto& renderer : m_renderers)
        entries.push_back({renderer->plane_index(), renderer->level(), renderer.get()});
    // Larger depth is drawn first and so lies further back; at equal depth the lower level goes
    // first. Depth and level pairs (3, 2), (5, 0), (3, 0) become (5, 0), (3, 0), (3, 2). The
    // stable sort keeps full ties in the order they were added.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.depth > b.depth || (a.depth == b.depth && a.level < b.level);
    });
    std::shared_ptr<Tulo::Image> preview_image =
        preview ? lib::get_image(m_images, kTrophyPictures + preview->fname) : nullptr;
    bool preview_pending = preview_image != nullptr;
    const auto draw_preview = [&] {
        g->DrawImage(preview_image.get(), preview->pos.x(), preview->pos.y());
        preview_pending = false;
    };
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first;
        // Finds the run of equal depth and level. draw_under is called for the whole run before
        // any draw in it, so one trophy's under layer cannot cover a neighbour of the same run.
        while (end < entries.size() && entries[end].depth == entries[first].depth &&
               entries[end].level == entries[first].level)
            ++end;
        for (std::size_t i = first; i < end; ++i)
            entries[i].renderer->draw_under(g);
        for (std::size_t i = first; i < end; ++i) {
            if (preview_pending && preview->depth < entries[i].level)
                draw_preview();
            entries[i].renderer->draw(g);
        }
        first = end;
    }
    // The flag is still set when no renderer in the loop triggered the preview, as in a room
    // without trophies; the preview then goes on top.
    if (preview_pending)
        draw_preview();
}

void TrophyScreen::draw_money(Tulo::Graphics* g)
{
    corvel::Skin* skin = corvel::Skin::instance();
    if (!skin)
        return;
    const std::string path = trophy_room_path("/money");
    Tulo::Font* font = skin_font(*skin, path);
    if (!font)
        return;
    g->SetFont(font);
    g->SetColor(skin->color(path));
    const math::Point2i at = skin->position(path);
    g->DrawString(skin->text_with_params(path, {{u"%value%", decimal_text(money())}}), at.x(), at.y());
    // The graphics object is used by whatever draws next, so the text colour is put back to white.
    g->SetColor(Tulo::Color(255, 255, 255, 255));
}

std::shared_ptr<TrophyScreen> make_trophy_room_screen(ScreenSystem& system, int mode, bool continue_saved_game,
                                                       const MapScreenMakers& makers)
{
    // The constructor sets m_start_level only from a campaign manager maker, so one is filled in
    // when the caller gave none. The caller's makers are const, hence the copy.
    MapScreenMakers with_manager = makers;
    if (!with_manager.campaign_manager)
        with_manager.campaign_manager = campaign_manager_maker();
    return std::make_shared<TrophyScreen>(&system, mode, continue_saved_game, std::move(with_manager));
}

}  // namespace kovra::game::gui
