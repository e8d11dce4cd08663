/*
 * Shows the campaign map: a button for each open level that has a button name, the chapter's
 * picture or animation, and a back button that opens a break menu. Levels are started through a
 * callable made by the campaign manager's maker, whose two callbacks only raise flags. Activation
 * uses one flag to start the first open level, and the next calculation uses the other to rebuild
 * the buttons and background. Which levels are open is read afresh from the player's progress
 * whenever it is needed. When none is open, the screen gives way to the best results.
 */
#include "gui/campaign_map/campaign_screen.h"

#include "gui/campaign_map/debug_start_level.h"
#include "gui/campaign_map/map_campaign_manager.h"
#include "gui/campaign_map/map_screen_steps.h"
#include "gui/interface/level_button.h"
#include "gui/lib/controls_array.h"
#include "gui/menus/choice_screens.h"
#include "gui/screens/skin_font.h"
#include "gui/session/data_path.h"
#include "gui/session/game_screen_system.h"
#include "gui/session/session_controller.h"

#include "base/config/config_value.h"
#include "base/files/file_operations.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/campaign/chapter_descriptor.h"
#include "core/session/session.h"
#include "corvel/a3d/animation_render.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/controls/image_text_push_button.h"
#include "corvel/controls/static_controls.h"
#include "corvel/controls/tooltip.h"
#include "corvel/screens/screen_control.h"
#include "corvel/skins/skin.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/session_game_actions.h"

#include <algorithm>
#include <map>
#include <set>

namespace kovra::game::gui {

namespace {

constexpr const char* kCampaignPath = "menu/campaign";
constexpr const char* kCampaignTooltipPath = "menu/campaign/tooltip";
constexpr const char* kFirstPlane = "data\\Gui\\Backgrounds\\campaign-first-plane";
constexpr const char* kBracketLeft = "data\\Gui\\Buttons\\campaign-bracket-left";
constexpr const char* kBracketRight = "data\\Gui\\Buttons\\campaign-bracket-right";

// These are read through value() at the point of use, so no copy of a setting is kept in the
// screen.
const corvel::ConfigValueReadOnly<bool> campaign_play_all_game_actions("debug/@play_all_game_actions", false);
const corvel::ConfigValueReadOnly<bool> campaign_draw_control_rect("debug/@draw_control_rect", false);
const corvel::ConfigValueReadOnly<int> campaign_screen_ly("screen/@ly", 768);

// Shared by all campaign screens of the process, so the profiler's report is written at the first
// draw only, not once per screen.
bool campaign_profile_reported = false;

// Nothing is put between the two parts, so the key brings its own leading slash: "/back" gives
// "menu/campaign/back".
std::string campaign_path(const char* key)
{
    return std::string(kCampaignPath) + key;
}

bool campaign_contains(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The makers and the player are moved into members in the initializer list, so the body must use
// m_makers and m_player; the parameters are spent by then.
CampaignScreen::CampaignScreen(ScreenSystem* system, bool start_current_level, MapScreenMakers makers,
                               std::optional<MapPlayer> player)
    : BasicScreen(system, kCampaignPath), m_start_current_level(start_current_level),
      m_back(std::make_unique<corvel::ImageTextPushButton>(&control(), campaign_path("/back"))),
      m_background_a3d(std::make_shared<corvel::a3d::AnimationRender>()), m_makers(std::move(makers)),
      m_player(MapPlayer::given_or_of(std::move(player), system))
{
    // Without a session the client gets no sender, though the subscription below is still made.
    if (m_player.session)
        m_client.set_sender(logic::game_packet_sender(m_player.session->game_actions()));
    SessionControllerBase* controller = session_controller();
    // The callbacks only set flags, so the manager may call them in the middle of its own work
    // without the buttons being replaced under it. They hold a bare pointer to this screen and
    // must not be called after it is gone.
    if (m_makers.campaign_manager && controller)
        m_start_level = m_makers.campaign_manager(*controller, [this] { m_rebuild = true; },
                                                  [this] { m_start_first_level = true; });
    else
        report_expectation("campaign manager");

    // The handler writes its answer into the action itself, so whoever sent the action reads the
    // result from its data.
    m_client.subscribe(logic::GameActionId::interface_flag,
                       [this](logic::GameAction& action) { answer_campaign_question(action); });
    m_back->set_on_activate([this] { on_back_button(); });
    // The map stays hidden while it only passes the player on to the current level; a later
    // activation, with the flag cleared, shows it.
    if (m_start_current_level)
        set_control_visible(false);

    corvel::Skin* skin = corvel::Skin::instance();
    const std::string caption_path = campaign_path("/text_choose_level");
    if (skin && skin->element_exists(caption_path)) {
        m_caption.set_font(skin_font(*skin, caption_path));
        m_caption.set_color(skin->color(caption_path));
        m_caption.set_text(skin->text(caption_path));
        // The full area is set first to give the text room, and fitting then shrinks it to the
        // real size, which the centring needs. With a centre x of 512 and a fitted width of 200,
        // the left edge is 412. The skin's y is used as the top edge, not as a centre.
        m_caption.set_dimensions({1024, 768});
        m_caption.fit_to_text();
        const math::Point2i centre = skin->position(caption_path + "/position_center_by_x");
        m_caption.set_position({centre.x() - m_caption.dimensions().width() / 2, centre.y()});
    }
    const std::string chosen_path = campaign_path("/choosed_level");
    if (skin) {
        if (Tulo::Font* font = skin_font(*skin, chosen_path)) {
            m_chosen_level.set_font(font);
            m_chosen_level.set_color(skin->color(chosen_path));
        }
    }
}

CampaignScreen::~CampaignScreen()
{
    // The buttons are children of the root control: let them go before it.
    m_level_buttons.clear();
}

// No progress gives an empty list, the same as a campaign with nothing left to play, and callers
// treat both alike.
std::vector<std::string> CampaignScreen::open_levels() const
{
    std::vector<std::string> ids;
    core::CampaignProgressBase* progress = m_player.progress();
    if (!progress)
        return ids;
    for (const core::LevelId& id : progress->available_levels())
        ids.push_back(id.str());
    return ids;
}

void CampaignScreen::start_level(const std::string& level_id)
{
    start_map_level(m_start_level, level_id);
}

// Tries several reasons to start a level, in order: the current level, a requested first level,
// the chapter's automatic level, the debug level, then automatic play. Starting a level can make
// it the current one, so the later steps ask again whether one is running before they start
// another.
void CampaignScreen::on_activated()
{
    const ProfileScope scope("CampaignScreen::on_activated()");
    BasicScreen::on_activated();
    core::CampaignProgressBase* progress = m_player.progress();
    // Reads the progress at each call instead of keeping a result, so a level started by an
    // earlier step is seen. No progress counts as no current level.
    const auto no_current_level = [progress] { return !progress || progress->level_id_curr().empty(); };
    if (!m_start_current_level) {
        set_control_visible(true);
        if (no_current_level())
            m_rebuild = true;
    } else {
        // Cleared before the start, so this happens once and the next activation takes the branch
        // that shows the map.
        m_start_current_level = false;
        if (progress)
            start_level(progress->level_id_curr().str());
        disable();
    }
    if (m_start_first_level && !no_current_level()) {
        // The answer came from a dialogue of the running level, whose next action is already on
        // its way: starting the level again would start that action a second time.
        m_start_first_level = false;
    } else if (m_start_first_level) {
        const std::vector<std::string> levels = open_levels();
        // If no level is open, the request stays set and is tried again at the next activation.
        if (KOVRA_EXPECT(!levels.empty())) {
            start_level(levels.front());
            m_start_first_level = false;
        }
    }
    if (progress) {
        const core::ChapterDescriptor* chapter = progress->current_chapter();
        const std::string chapter_level = chapter ? chapter->start_level_auto().str() : std::string();
        // The automatic level starts only while it is among the open ones; otherwise the map waits
        // for a click.
        if (!chapter_level.empty() && no_current_level() && campaign_contains(open_levels(), chapter_level))
            start_level(chapter_level);
    }
    // The debug level is asked for only when nothing is running, so a request is not taken while
    // it could not be followed.
    if (no_current_level()) {
        const std::string debug_level = take_debug_start_level();
        if (!debug_level.empty())
            start_level(debug_level);
    }
    // With this setting on, coming back to the map goes straight on to the first open level, with
    // no click needed.
    if (campaign_play_all_game_actions.value() && no_current_level()) {
        const std::vector<std::string> levels = open_levels();
        if (!levels.empty())
            start_level(levels.front());
    }
}

void CampaignScreen::on_calculate()
{
    const ProfileScope scope("CampaignScreen::on_calculate()");
    BasicScreen::on_calculate();
    ScreenSystem* system = screen_system();
    // Dividing by 1000 turns the tick time into seconds for the animation and the fades: 20
    // becomes 0.02. Without a screen system the time stands still.
    const float dt = system ? static_cast<float>(static_cast<double>(system->tick_time()) / 1000.0) : 0.0f;
    if (m_rebuild) {
        // Cleared before the work, so a request raised during the rebuild is kept for the next
        // tick. Rebuilding comes before the fades below, so new buttons take their first step in
        // this same tick.
        m_rebuild = false;
        rebuild_level_buttons();
        load_background();
    }
    if (m_background_a3d)
        m_background_a3d->advance(dt);
    for (const auto& button : m_level_buttons)
        button->update_alpha(dt);
    m_chosen_level.set_text(u"");
    if (open_levels().empty())
        give_way_to_best_results(*this, m_makers);
}

// A chapter may have a picture, an animation or both. With no current chapter both are cleared, so
// nothing of the previous chapter stays on screen.
void CampaignScreen::load_background()
{
    core::CampaignProgressBase* progress = m_player.progress();
    const core::ChapterDescriptor* chapter = progress ? progress->current_chapter() : nullptr;
    m_background = chapter && !chapter->background.empty()
                       ? lib::get_image(m_images, data_file_path("Gui/backgrounds/" + chapter->background))
                       : nullptr;
    m_background_a3d->set_animation(chapter && !chapter->animation_3d_path.empty()
                                        ? corvel::a3d::load_animation(chapter->animation_3d_path)
                                        : nullptr);
    // Also reached when a chapter names a picture or an animation but neither could be loaded.
    if (chapter && !m_background && !m_background_a3d->animation())
        report_expectation("!campaign_progress().chapter_curr() || m_background || m_background_a3d->animation()");
}

// Brings the buttons in line with the open levels without making them all anew: buttons of levels
// still open are kept with their fade state, the others are dropped, and missing ones are added.
// If "0;0" has closed and "0;1" has opened, the first button goes and one for "0;1" is made.
void CampaignScreen::rebuild_level_buttons()
{
    const std::vector<std::string> levels = open_levels();
    std::set<std::string> ids;
    for (const auto& button : m_level_buttons) {
        const std::string& id = button->level_id();
        KOVRA_EXPECT(ids.find(id) == ids.end());
        ids.insert(id);
    }
    std::erase_if(m_level_buttons, [&](const auto& button) {
        if (campaign_contains(levels, button->level_id()))
            return false;
        // Keeps the set equal to the ids of the buttons that remain, as the loop below relies on
        // it to avoid a second button for a level.
        ids.erase(button->level_id());
        return true;
    });
    // A campaign that is null or lacks this interface gives null here; then no buttons are added,
    // while those already present stay.
    const auto* buttons_interface = dynamic_cast<const core::campaign::CampaignButtonsInterface*>(m_player.campaign);
    for (const std::string& level_id : levels) {
        if (!KOVRA_EXPECT(buttons_interface))
            break;
        // An empty name means the level has no button on the map. A name such as "river" picks the
        // skin element "menu/campaign/level-button/river".
        const std::string name = buttons_interface->level_button_id(core::LevelId(level_id)).str();
        if (name.empty() || ids.contains(level_id))
            continue;
        auto button = std::make_shared<LevelButton>(&control(), campaign_path("/level-button/") + name, name, level_id);
        // The id is captured by value because the list it comes from is local and gone by the time
        // of a click.
        button->set_on_activate([this, level_id] { on_level_click(level_id); });
        button->set_enabled(true);
        button->set_available(true);
        m_level_buttons.push_back(button);
        ids.insert(level_id);
    }
    // Kept buttons get a new tooltip too, since the number of objects left in a save may have
    // changed since the last rebuild.
    for (const auto& button : m_level_buttons)
        set_level_tooltip(*button);
}

void CampaignScreen::set_level_tooltip(LevelButton& button)
{
    // Stays at -1 when there is no maker or it has no number to give, and the second line of the
    // tooltip is then left out.
    int objs_left = -1;
    if (m_makers.objs_left_in_save) {
        if (const std::optional<int> left = m_makers.objs_left_in_save(button.level_id()))
            objs_left = *left;
    }
    auto content = std::make_shared<lib::ControlsArray>();
    const std::string tooltip_path = kCampaignTooltipPath;
    auto description = std::make_shared<corvel::StaticText>(tooltip_path + "/level_description/StaticText");
    // The text goes by the level's id ("0;1"); an id cannot name an element of a well-formed
    // text file, so the level's button name ("river") stands in when the id has no text.
    corvel::Skin* skin = corvel::Skin::instance();
    std::string text_key = campaign_path("/levels/") + button.level_id() + "/tooltip";
    if (skin && !skin->exists(text_key) && !button.level_key().empty())
        text_key = campaign_path("/levels/") + button.level_key() + "/tooltip";
    KOVRA_EXPECT(skin && skin->exists(text_key));
    description->set_text(skin ? skin->text(text_key) : std::u16string());
    description->fit_to_text();
    const math::Dimensions2i d = description->dimensions();
    content->add_control(description, {0, 0, d.width(), d.height()});
    if (objs_left >= 0) {
        KOVRA_EXPECT(objs_left != 0);
        auto left = std::make_shared<corvel::StaticText>(tooltip_path + "/objs_left/StaticText");
        left->set_text(skin ? skin->text_with_params(campaign_path("/levels/tooltip/objs_left"),
                                                     {{u"%value%", decimal_text(objs_left)}})
                            : std::u16string());
        left->fit_to_text();
        const math::Dimensions2i l = left->dimensions();
        // The rectangle is left, top, right, bottom, which puts this line directly under the
        // description. With a description 40 high and this text 120 by 20, it is 0, 40, 120, 60.
        content->add_control(left, {0, d.height(), l.width(), d.height() + l.height()});
    }
    auto tooltip = std::make_shared<corvel::Tooltip>(tooltip_path, content);
    // The description stands beside the level's button, not over the picture it describes.
    const math::Point2i at = button.global_position();
    // The rectangle is worked out once, from where the button is now: a button at 100, 50 of size
    // 80 by 30 gives 100, 50, 180, 80. Moving a button later would need its tooltip set again.
    tooltip->set_clear_of({at.x(), at.y(), at.x() + button.dimensions().width(), at.y() + button.dimensions().height()});
    button.set_tooltip(std::move(tooltip));
}

void CampaignScreen::on_level_click(const std::string& level_id)
{
    // Mode 1 blocks clicks only; the starts made on activation do not pass through this check.
    if (m_player.player && m_player.player->mode() == 1)
        return;
    start_level(level_id);
}

void CampaignScreen::on_back_button()
{
    ScreenSystem* system = screen_system();
    SessionControllerBase* controller = session_controller();
    if (!system || !controller)
        return;
    auto box = std::make_shared<GameBreakScreen>(system);
    // The callback holds a bare pointer to this screen, so the map must outlive the break menu.
    box->set_callback([this](ButtonId id) { answer_break_menu(*this, m_makers, id); });
    controller->push_modal_screen(box);
}

// Answers false when no level is open or when the chapter's automatic level is among the open
// ones, and true otherwise. If "1;0" and "1;1" are open and the automatic level is "1;0", the
// answer is false; once "1;0" is no longer open, it is true.
void CampaignScreen::answer_campaign_question(logic::GameAction& action)
{
    const auto data = action.data<logic::GameActionId::interface_flag>();
    if (!KOVRA_EXPECT(data))
        return;
    const std::vector<std::string> levels = open_levels();
    if (levels.empty()) {
        data->value = false;
        return;
    }
    core::CampaignProgressBase* progress = m_player.progress();
    const core::ChapterDescriptor* chapter = progress ? progress->current_chapter() : nullptr;
    // Missing progress has already been answered above as an empty list, so this catches open
    // levels without a current chapter.
    if (!KOVRA_EXPECT(chapter)) {
        data->value = true;
        return;
    }
    data->value = !campaign_contains(levels, chapter->start_level_auto().str());
}

// The order of the calls is the order of the layers: background, animation, the base screen's
// drawing, level buttons, the first plane over them, then the texts and the back button's brackets
// on top.
void CampaignScreen::on_screen_control_draw(Tulo::Graphics* g)
{
    if (!g)
        return;
    if (!campaign_profile_reported) {
        campaign_profile_reported = true;
        profiler_write_report(1.0f);
    }
    if (m_background)
        g->DrawImage(m_background.get(), 0, 0);
    m_background_a3d->render(g, 0.0f, 0.0f);
    BasicScreen::on_screen_control_draw(g);
    for (const auto& button : m_level_buttons)
        button->draw_button(g);
    if (m_foreground_alpha != 0.0f) {
        if (const auto plane = lib::get_image(m_images, kFirstPlane)) {
            g->SetColor(Tulo::Color(255, 255, 255, static_cast<int>(m_foreground_alpha)));
            // Lines the plane's lower edge up with the bottom of the screen: at a height of 768, a
            // plane 200 high is drawn from y 568.
            g->DrawImage(plane.get(), 0, campaign_screen_ly.value() - plane->GetHeight());
            // The colour stays set on the graphics object, so full white is put back to keep the
            // plane's transparency from carrying over to what is drawn next.
            g->SetColor(Tulo::Color(255, 255, 255, 255));
        }
    }
    m_caption.draw_if_visible(g);
    m_chosen_level.draw_if_visible(g);
    const math::Point2i at = m_back->global_position();
    const math::Dimensions2i size = m_back->dimensions();
    // The brackets stand outside the button's left and right edges and are centred on its height:
    // a bracket 60 high beside a button 40 high starts 10 above it.
    if (m_back->is_hovered()) {
        const auto left = lib::get_image(m_images, kBracketLeft);
        const auto right = lib::get_image(m_images, kBracketRight);
        if (left)
            g->DrawImage(left.get(), at.x() - left->GetCelWidth(),
                         at.y() - (left->GetCelHeight() - size.height()) / 2);
        if (right)
            g->DrawImage(right.get(), at.x() + size.width(), at.y() - (right->GetCelHeight() - size.height()) / 2);
    }
    if (campaign_draw_control_rect.value()) {
        g->SetColor(Tulo::Color(255, 255, 255, 255));
        g->DrawRect(at.x(), at.y(), size.width(), size.height());
    }
}

std::shared_ptr<CampaignScreen> make_campaign_screen(ScreenSystem& system, bool start_current_level,
                                                     const MapScreenMakers& makers)
{
    // Works on a copy so that the caller's makers stay unchanged. A campaign manager maker given
    // by the caller, such as a test's, is kept; the usual one only fills an empty place.
    MapScreenMakers with_manager = makers;
    if (!with_manager.campaign_manager)
        with_manager.campaign_manager = campaign_manager_maker();
    return std::make_shared<CampaignScreen>(&system, start_current_level, std::move(with_manager));
}

}  // namespace kovra::game::gui
