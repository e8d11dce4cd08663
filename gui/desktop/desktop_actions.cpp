// The play desktop's reaction to its game's actions: subscribed on the session's bus after every
// listener, it shows their effect (sounds, fouls, score prizes, renderers, modal screens).

#include "gui/desktop/game_desktop.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/campaign/campaign_base.h"
#include "core/campaign/campaign_player.h"
#include "core/campaign/campaign_progress_base.h"
#include "core/session/foul_settings.h"
#include "core/session/session.h"
#include "core/skin/skin_attributes.h"
#include "corvel/skins/skin.h"
#include "gui/desktop/camera_scroll.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/game_desktop_impl.h"
#include "framework/image/memory_image.h"
#include "gui/view/animation_renderer.h"
#include "gui/view/brush_disappearance_renderers.h"
#include "gui/view/coin_renderer.h"
#include "gui/view/effect_renderer.h"
#include "gui/view/obj_disappearance_renderer.h"
#include "gui/view/obj_renderer.h"
#include "gui/view/object_images.h"
#include "gui/view/purse_renderer.h"
#include "gui/view/star_builders.h"
#include "gui/view/text_renderer.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_action_payloads.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/actions/session_game_actions.h"
#include "logic/game/mission.h"
#include "logic/geometry/shape.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/dynamic_obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"
#include "platform/random.h"

#include <algorithm>

namespace kovra::game::gui {

namespace {

// Ends with its separators, so a sound's name is appended directly.
constexpr const char* desktop_sound_folder = "data//sound//game//";

// The actions carry_out answers; the others pass the desktop by.
constexpr logic::GameActionId desktop_shown_actions[] = {
    logic::GameActionId::obj_pointed,         logic::GameActionId::cursor_over_obj,
    logic::GameActionId::animation,           logic::GameActionId::light_source_change,
    logic::GameActionId::level_objs_created,  logic::GameActionId::foul,
    logic::GameActionId::take_obj,            logic::GameActionId::dyn_obj_unlock,
    logic::GameActionId::dyn_obj_new_state,   logic::GameActionId::compound_obj_changed,
    logic::GameActionId::bad_click,           logic::GameActionId::bonus_task_complete,
    logic::GameActionId::bonus_task_failed,   logic::GameActionId::game_packet_sender_request,
    logic::GameActionId::run_mini_game,       logic::GameActionId::confirm_take_obj,
    logic::GameActionId::create_tooltip,      logic::GameActionId::set_compound_part,
    logic::GameActionId::start_dialog,        logic::GameActionId::on_click,
};

}  // namespace

// For actions that need no payload; they take the same path as those of the overload below.
void GameDesktop::do_action(logic::GameActionId id) { do_action(std::make_shared<logic::GameAction>(id)); }

// Nothing is shown from here directly: the action goes out through send, and its effect appears
// when the handler set up in subscribe_shown_actions receives it and passes it to carry_out. A
// null action is ignored.
void GameDesktop::do_action(const std::shared_ptr<logic::GameAction>& action)
{
    if (!action)
        return;
    ProfileScope scope("GameDesktop::Impl_::do_action()");
    // A stack of the actions being posted right now. A listener may post another action before the
    // first send returns, so one pointer would not be enough.
    std::vector<const logic::GameAction*>& own = m_impl->own_posting;
    own.push_back(action.get());
    // Popping in a destructor also covers a listener that throws. Otherwise the raw pointer would
    // stay in the list after its action is gone.
    struct PopOwn {
        std::vector<const logic::GameAction*>& own;
        ~PopOwn() { own.pop_back(); }
    } const pop{own};
    m_impl->send(*action);
}

void GameDesktop::Impl::subscribe_shown_actions()
{
    // Without a bus nothing is subscribed, so no posted action reaches carry_out through this
    // handler.
    logic::GamePacketSender* bus = owner.action_bus();
    if (!bus)
        return;
    shown_actions.set_sender(bus);
    // Only the ids of desktop_shown_actions are subscribed, so a new case in carry_out has no
    // effect until its id is added to that list as well.
    for (const logic::GameActionId id : desktop_shown_actions)
        shown_actions.subscribe(
            id,
            [this](logic::GameAction& action) {
                // Actions on the bus that do not count as this desktop's own are dropped here and
                // leave no trace on its screen.
                if (is_own(action))
                    carry_out(action);
            },
            logic::GamePacketStage::screen);
}

// Payloads work in both directions. Most cases only read them, but bad_click, dyn_obj_unlock and
// game_packet_sender_request write answers into them for the code that posted the action, so those
// writes are part of the contract and not mere display.
void GameDesktop::Impl::carry_out(logic::GameAction& action)
{
    using Id = logic::GameActionId;
    const std::string sounds = desktop_sound_folder;
    switch (action.id()) {
    case Id::obj_pointed:
        lose_life();
        break;
    case Id::cursor_over_obj:
        // Nothing on screen answers this action: logged and ignored.
        info_log << "GameDesktop: action 2 has no effect on screen" << std::endl;
        break;
    case Id::animation:
        if (const auto data = action.data<Id::animation>())
            owner.add_renderer(std::make_shared<AnimationRenderer>(&owner, BasicStrDup<char>(data->file_name),
                                                                   data->position, data->animation_time));
        break;
    case Id::light_source_change:
        if (const auto data = action.data<Id::light_source_change>())
            lighting->on_light_source_changed(data->obj);
        // Outside the payload check, so the sound plays even when the action carries no data;
        // dyn_obj_unlock below does the same.
        host.play_sound(sounds + "light_source_changed");
        break;
    case Id::level_objs_created:
        lighting->on_init_game_objs();
        break;
    case Id::foul:
        foul();
        break;
    case Id::take_obj:
        if (const auto data = action.data<Id::take_obj>(); data && data->obj)
            take_effects(*data->obj, data->item);
        break;
    case Id::dyn_obj_unlock:
        if (const auto data = action.data<Id::dyn_obj_unlock>(); data && data->obj)
            open_obj_effect(*data);
        host.play_sound(sounds + "dyn_obj_unlock");
        break;
    case Id::dyn_obj_new_state:
        if (const auto data = action.data<Id::dyn_obj_new_state>())
            if (const auto obj = data->obj.lock()) {
                const logic::DynamicObjData& obj_data = obj->dyn_obj_data();
                // Signed on purpose: the index minus one can be -1 below, which would wrap to a
                // huge number in an unsigned type. The test for states > 0 keeps the modulo from
                // dividing by zero.
                const auto states = static_cast<std::int64_t>(obj->states().size());
                if (!obj_data.change_state_sound.empty() && states > 0) {
                    // The state just left: one before the current, wrapping to the last.
                    const std::int64_t k = (static_cast<std::int64_t>(obj->current_state_index()) - 1 + states) % states;
                    // With 3 states and the current index 0, k is (0 - 1 + 3) % 3 = 2, so the
                    // sound ends in "_2"; with index 2 it ends in "_1".
                    host.play_sound(sounds + obj_data.change_state_sound + "_" + std::to_string(k));
                }
            }
        break;
    case Id::compound_obj_changed:
        host.play_sound(sounds + "compound_obj_changed");
        break;
    case Id::bad_click:
        host.play_sound(sounds + "bad_click");
        if (const auto data = action.data<Id::bad_click>()) {
            // Without a tutor hook each bad click counts as an error; with one, the tutor decides.
            data->count_error = hooks.tutor_allows_bad_click_foul ? hooks.tutor_allows_bad_click_foul() : true;
            // False only for foul type 1, the ghosts of foul() below.
            data->reset_after_foul = host.session().foul().foul_type() != 1;
        }
        break;
    case Id::bonus_task_complete:
        if (const auto data = action.data<Id::bonus_task_complete>()) {
            // The score needs a campaign player with a progress, but the pop-up and the sound do
            // not depend on either.
            if (core::CampaignPlayer* player = campaign_player(); player && player->progress())
                player->progress()->inc_score(data->score_prize, 3);
            if (auto text = make_pop_up_score(&owner, data->score_prize, bonus_task_centre()))
                owner.add_renderer(text);
        }
        host.play_sound("data/sound/game/BonusTask/success");
        break;
    case Id::bonus_task_failed:
        bonus_task_failed_text();
        host.play_sound("data/sound/game/BonusTask/fail");
        break;
    case Id::game_packet_sender_request:
        // A request answered in place: the poster finds the session's packet sender in its own
        // payload.
        if (const auto data = action.data<Id::game_packet_sender_request>())
            data->game_packet_sender = logic::game_packet_sender(host.session().game_actions());
        break;
    case Id::run_mini_game:
    case Id::confirm_take_obj:
    case Id::create_tooltip:
    case Id::set_compound_part:
    case Id::start_dialog:
        // These five need screens the desktop does not build itself, so they are handed whole to
        // the hook. Without it the action is logged as an error and otherwise dropped.
        if (hooks.action_effect)
            hooks.action_effect(action);
        else
            error_log << "GameDesktop: no screen for game action " << action.number() << std::endl;
        break;
    case Id::on_click:
        hold_press(action);
        break;
    default:
        break;
    }
}

math::Point2<float> GameDesktop::Impl::bonus_task_centre() const
{
    // Without a hook the rectangle is empty and the centre is (0, 0). Dividing as float keeps
    // halves: edges 10 and 25 give 17.5.
    const math::Rect2<int> r = hooks.bonus_task_rect ? hooks.bonus_task_rect() : math::Rect2<int>{};
    return {static_cast<float>(r.left() + r.right()) / 2.0f, static_cast<float>(r.top() + r.bottom()) / 2.0f};
}

void GameDesktop::Impl::bonus_task_failed_text()
{
    constexpr const char* text_path = "menu/game/interface/BonusTask/fail";
    constexpr const char* colour_path = "menu/game/text_colors/bonus_task_fail";
    corvel::Skin* skin = corvel::Skin::instance();
    corvel::Skin* common = corvel::Skin::second_instance();
    // Plain ASCII, which is why the fallback below may widen it character by character into
    // UTF-16.
    const std::string key = text_path;
    Tulo::Color colour(255, 255, 255);
    // A missing colour is reported but does not stop the text, which then stays white.
    if (!common || !common->value_exist(std::string(colour_path) + "/@color"))
        report_expectation("common_skin().value_exist(\"menu/game/text_colors/bonus_task_fail\", \"color\")");
    else
        colour = common->color(colour_path);
    // Without a skin the text is its key, as a skin shows a text it does not have.
    const std::u16string text = skin ? skin->text(key) : std::u16string(key.begin(), key.end());
    owner.add_renderer(std::make_shared<TextRenderer>(&owner, std::vector<std::u16string>{text}, bonus_task_centre(),
                                                      skin ? skin->font_at(key + "/font") : nullptr, colour));
}

void GameDesktop::Impl::lose_life()
{
    // A life is lost: the game ends at the last one; otherwise the lose-life screen lets the
    // player go on (its answer: true continues, false gives the level up).
    if (game.lives() <= 0 || !hooks.show_lose_life) {
        // Lives are tested again because this branch is also taken with lives left but no hook;
        // the game then simply goes on. The count is only read here, not lowered.
        if (game.lives() <= 0 && game.mission())
            game.mission()->fail();
        return;
    }
    // The answer may come later, so the mission is looked up when it arrives. The callback holds
    // this, so the desktop must still exist by then.
    hooks.show_lose_life([this](bool go_on) {
        if (!go_on && game.mission())
            game.mission()->fail();
    });
}

// The foul type chooses the penalty, and the sound at the end plays for each type, even when the
// penalty is skipped for want of a progress or matching parameters.
void GameDesktop::Impl::foul()
{
    core::Session& session = host.session();
    core::CampaignPlayer* player = campaign_player();
    core::CampaignProgressBase* progress = player ? player->progress().get() : nullptr;
    switch (session.foul().foul_type()) {
    case 1:  // ghosts: one of the fouls left is released as a ghost
        // With no fouls left, or without a progress, no ghost is released.
        if (progress && progress->fouls_left(0) != 0) {
            progress->reduce_fouls_left(0, 1);
            call(hooks.start_ghost_foul, "ghost foul");
        }
        break;
    case 2: {  // score
        if (!progress)
            break;
        const core::SkinAttributes* skin = core::common_skin_attributes();
        const std::int32_t fine = skin ? skin->int_value("menu/game/fouls", "value") : 0;
        // The fine is capped at what the player has: a score of 30 with a fine of 50 loses 30,
        // reaches 0 and fails the mission. A score equal to the fine, or already at 0, fails it
        // too. Without a skin the fine is 0.
        const std::int32_t taken = std::min(progress->score(0), fine);
        progress->dec_score(taken, 5);
        if (progress->score(0) == 0 && game.mission())
            game.mission()->fail();
        break;
    }
    case 3: {  // cursor hide
        const auto* params = dynamic_cast<const core::FoulCursorHideParams*>(session.foul().foul_params());
        if (!KOVRA_EXPECT(params))
            break;
        // desktop_infinity stands for a cursor that is not hidden. The first foul sets an end in
        // play time, and further ones push that end back: hidden at 10 for 5 it ends at 15, and
        // another foul at 12 makes it 20, not 17.
        if (show_cursor_time == desktop_infinity) {
            show_cursor_time = game.play_time() + params->value;
            host.show_system_cursor(false);
        } else {
            show_cursor_time += params->value;
        }
        break;
    }
    case 4:  // blot
        call(hooks.start_blot, "blot foul");
        break;
    default:
        break;
    }
    host.play_sound(std::string(desktop_sound_folder) + "foul");
}

// Requires data.obj to be set, as carry_out checks. There are two outcomes: the stars receive
// on_unlocked, or finished is set to true at once.
void GameDesktop::Impl::open_obj_effect(logic::GameActionDynObjUnlock& data)
{
    // The stars of the opening object; the object opens when they end. Without a picture to
    // draw them from it opens at once, never waiting for an effect that does not come.
    auto* renderer = dynamic_cast<ObjRenderer*>(owner.renderer_obj(*data.obj).get());
    const std::shared_ptr<Tulo::Image> image = renderer ? lib::obj_presentation_image(renderer->drawer()) : nullptr;
    if (!image) {
        data.finished = true;
        return;
    }
    if (auto stars = create_open_obj_stars(&owner, image, lib::obj_screen_position(renderer->drawer()),
                                           data.obj->position, data.on_unlocked))
        owner.add_renderer(stars);
    else
        data.finished = true;
}

void GameDesktop::Impl::create_take_obj_renderers(logic::MaterialObj& obj)
{
    ProfileScope scope("GameDesktop::Impl_::create_take_obj_renderers()");
    auto renderer = std::dynamic_pointer_cast<ObjRenderer>(owner.renderer_obj(obj));
    // An object without an ObjRenderer or a picture gets no effect, and neither does any object
    // when the common skin is missing.
    const std::shared_ptr<Tulo::Image> image = renderer ? lib::obj_presentation_image(renderer->drawer()) : nullptr;
    const core::SkinAttributes* skin = core::common_skin_attributes();
    if (!image || !skin)
        return;
    const std::string base = "menu/game/take_obj_effects";
    // An effect is off unless the skin has its "enable" attribute and that attribute is true;
    // existence is tested before the value is read.
    const auto enabled = [skin](const std::string& path) {
        return skin->attribute_exist(path, "enable") && skin->bool_value(path, "enable");
    };
    // Both may run: each effect takes its own copy of the object's shadow.
    if (enabled(base + "/TakeObjEffectContourAndAlpha"))
        if (auto effect = create_take_obj_stars(*renderer, &owner, image, lib::obj_screen_position(renderer->drawer()),
                                                obj.position))
            owner.add_renderer(effect);
    if (enabled(base + "/TakeObjEffectBrush"))
        create_brush_disappearance(&owner, *renderer, base + "/TakeObjEffectBrush");
}

void GameDesktop::Impl::take_effects(logic::MaterialObj& obj, bool to_inventory)
{
    const std::shared_ptr<BasicGameRenderer> renderer = owner.renderer_obj(obj);
    create_take_obj_renderers(obj);
    const core::CampaignBase* campaign = host.session().campaign();
    const std::uint32_t group = obj.creation_data().score_group;
    // A prize needs an object the desktop draws, a running campaign and a group within the
    // campaign's list; an index past its end means no prize.
    if (renderer && campaign && group < campaign->score_groups().size()) {
        const core::ScoreGroup range = campaign->score_groups()[group];
        // An empty or reversed range gives its low end: no modulo by zero or by a negative.
        std::int32_t prize = range.low;
        // The high end is exclusive: a range of 10 to 15 adds a remainder below 5, so the prize is
        // at most 14.
        if (range.high > range.low)
            prize = range.low + platform::rand() % (range.high - range.low);
        if (prize > 0) {
            // The payload is kept after sending because listeners may change its show flag, which
            // decides whether the purse appears; reading it before send would miss that. No score
            // is added here, the prize is only announced.
            auto payload = std::make_shared<logic::GameActionData_TakeObjScorePrize>(prize);
            auto action = logic::GameAction::with<logic::GameActionId::take_obj_score_prize>(payload);
            send(action);
            if (PurseRenderer::is_enabled() && payload->show)
                owner.add_renderer(std::make_shared<PurseRenderer>(&owner, static_cast<std::uint32_t>(prize)));
        }
    }
    host.play_sound(std::string(desktop_sound_folder) + (to_inventory ? "take_obj_to_inventory" : "take_obj"));
    const auto& manager = game.objs_data_manager();
    // Taking an object also charges the tip, by the amount stored with its current presentation.
    // If that presentation is unknown, the charge stays as it is.
    if (KOVRA_EXPECT(manager && manager->presentation_exists(obj.presentation_curr_name())))
        if (const auto data = manager->presentation_data(obj.presentation_curr_name()))
            game.add_tip_charge(data->tip_progress);
}

void GameDesktop::show_tip(const std::vector<std::shared_ptr<logic::MaterialObj>>& objs)
{
    std::vector<ScreenSpan> spans;
    for (const auto& obj : objs) {
        if (!obj)
            continue;
        // Objects without an ObjRenderer are passed over. One without a shape still lights up but
        // adds no span, so it has no say in the scroll.
        if (auto renderer = std::dynamic_pointer_cast<ObjRenderer>(renderer_obj(*obj))) {
            renderer->start_tips_lights();
            if (const auto shape = renderer->shape()) {
                const math::Rect2f box = shape->bounding_box();
                spans.push_back({box.left(), box.right()});
            }
        }
    }
    // Depends on the list alone, so the sound plays even if none of the objects could be lit.
    if (!objs.empty())
        play_sound(std::string(desktop_sound_folder) + "tip");
    const AutoScroll scroll = tip_auto_scroll(spans, static_cast<float>(desktop_config::screen_lx.value()));
    // An inactive result is not stored, so a scroll still running from an earlier hint is left to
    // finish.
    if (scroll.active)
        m_impl->auto_scroll = scroll;
}

}  // namespace kovra::game::gui
