/*
 * Decides when each event lesson of the play desktop appears, what its tooltip points at and when
 * it counts as learned. Handlers subscribed in on_attach() mostly record a flag or an object, and
 * teach() later turns that state into one tooltip or an empty list. The bad-click, ghost and fairy
 * lessons are marked learned as they show; the dynamic-object and candle lessons return after a
 * reminder interval until a game action ends them. The candle lessons can match nothing before
 * level_objs_created has given them their object's name.
 */
#include "gui/tutor/desktop_event_lessons.h"

#include "base/log/report.h"
#include "corvel/skins/skin.h"
#include "framework/image/memory_image.h"
#include "gui/desktop/desktop_config.h"
#include "gui/desktop/game_desktop.h"
#include "gui/field/field_action_data.h"
#include "gui/tutor/tutor.h"
#include "gui/tutor/tutor_config.h"
#include "gui/tutor/tutor_obj_picture.h"
#include "gui/tutor/tutor_tooltip.h"
#include "gui/view/fairy_renderer.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/game/game.h"
#include "logic/objects/candles_info.h"
#include "logic/objects/compound_obj.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/presentation_data.h"

#include <algorithm>

namespace kovra::game {

namespace {

using Id = logic::GameActionId;

// Without a skin the key itself, widened character by character, becomes the text, so a tooltip
// still has something to show.
std::u16string lesson_text(const std::string& key)
{
    const corvel::Skin* skin = corvel::Skin::instance();
    return skin ? skin->text(key) : std::u16string(key.begin(), key.end());
}

// The level's candle set-up; empty names without a game or object data.
logic::CandlesInfo level_candles(const Tutor* tutor)
{
    const logic::Game* game = tutor ? tutor->game() : nullptr;
    if (!game || !game->objs_data_manager())
        return {};
    return logic::find_candles_info(*game->objs_data_manager());
}

}  // namespace

// Bad clicks.

float TutorLesson_BadClicks::threshold() const
{
    // If a foul came at an error of 3 and one click added 1, the threshold would be 2.
    return gui::desktop_config::error_for_foul.value() - tutor_config::click_error.value();
}

// Polls the meter instead of subscribing to an action. Without a game it returns before
// mark_learned(), so the lesson is not used up.
TutorItems TutorLesson_BadClicks::teach()
{
    const logic::Game* game = tutor() ? tutor()->game() : nullptr;
    if (!game || game->bad_clicks_meter().error() < threshold())
        return {};
    mark_learned();
    return make_items();
}

// Shares its bound with teach(): an active lesson permits a foul only while the error is under the
// threshold, and from there on holds it back. An active lesson without a game permits none.
bool TutorLesson_BadClicks::allows_foul() const
{
    if (!is_active())
        return true;
    const logic::Game* game = tutor() ? tutor()->game() : nullptr;
    return game && game->bad_clicks_meter().error() < threshold();
}

// Dereferences tutor() unchecked, so it may run only after teach() has found a tutor with a game.
TutorItems TutorLesson_BadClicks::make_items()
{
    auto tooltip =
        gui::make_tutor_tooltip(lesson_text("menu/tutor/bad_clicks"), tutor()->host_rect(), tutor()->app_host());
    tooltip->hold_game_pause(*tutor());
    return {tooltip};
}

// The big ghost.

void TutorLesson_Ghost::on_attach()
{
    // The handler builds no tooltip; it leaves that to the next teach(). The flag is not reset, as
    // the lesson is marked learned when it shows.
    client().subscribe(Id::ghost_foul, [this](logic::GameAction&) { m_ghost_seen = true; });
}

TutorItems TutorLesson_Ghost::teach()
{
    if (!m_ghost_seen)
        return {};
    mark_learned();
    return {gui::make_tutor_tooltip(lesson_text("menu/tutor/ghost"), tutor()->host_rect(), tutor()->app_host())};
}

// The hint fairy.

void TutorLesson_Fairy::on_attach()
{
    client().subscribe(Id::fairy, [this](logic::GameAction& action) {
        if (const auto data = action.data<Id::fairy>())
            m_fairy = data->fairy;
    });
}

// The position is taken as the picture's centre: a 60 x 40 picture at (100, 50) spans 70 to 130
// and 30 to 70. At x = 20 its left edge would be -10, so the list is empty and the lesson stays
// unlearned for a later try. The right and bottom edges must be strictly less than the screen
// size.
TutorItems TutorLesson_Fairy::teach()
{
    const auto fairy = m_fairy.lock();
    if (!fairy || !fairy->position())
        return {};
    const auto [w, h] = fairy->picture_size();
    const int x = static_cast<int>(fairy->position()->x()), y = static_cast<int>(fairy->position()->y());
    const int left = x - w / 2, top = y - h / 2;
    const int right = left + w, bottom = top + h;
    if (left < 0 || right >= gui::desktop_config::screen_lx.value() || top < 0 ||
        bottom >= gui::desktop_config::screen_ly.value())
        return {};
    mark_learned();
    return make_items();
}

TutorItems TutorLesson_Fairy::make_items()
{
    const std::u16string text = lesson_text("menu/tutor/fairy");
    const auto fairy = m_fairy.lock();
    if (!fairy || !fairy->position())
        return {gui::make_tutor_tooltip(text, tutor()->host_rect(), tutor()->app_host())};
    // A missing light, or one that is not a memory image, is reported but does not stop the
    // lesson.
    const std::shared_ptr<Tulo::Image>& light = fairy->fairy_light_image();
    if (!light)
        report_expectation("fairy->fairy_light_image()");
    else if (!dynamic_cast<Tulo::MemoryImage*>(light.get()))
        report_expectation("region_without_dark.mask");
    // Without a mask in memory there is no size to place the region by: the tooltip is centred.
    const math::Point2i at{static_cast<int>(fairy->position()->x()), static_cast<int>(fairy->position()->y())};
    return {gui::make_tutor_tooltip_at_light(text, at, light, tutor()->host_rect(), tutor()->app_host())};
}

// Dynamic objects.

void TutorLesson_DynObj::on_attach()
{
    client().subscribe(Id::level_objs_created, [this](logic::GameAction&) { on_level_objs_created(); });
    client().subscribe(Id::dyn_obj_enabled, [this](logic::GameAction& action) {
        if (const auto data = action.data<Id::dyn_obj_enabled>())
            m_dyn_obj = data->obj;
    });
    // The action's data is not looked at, so a new state of any dynamic object ends the lesson,
    // not just of the one pointed at.
    client().subscribe(Id::dyn_obj_new_state, [this](logic::GameAction&) { hide_items_and_mark_learned(); });
}

// Gives the lesson a starting object; a later dyn_obj_enabled replaces it. With A and B enabled, C
// disabled and D enabled, B is kept. Objects of other kinds are skipped and do not end the run.
void TutorLesson_DynObj::on_level_objs_created()
{
    const logic::Game* game = tutor() ? tutor()->game() : nullptr;
    if (!game)
        return;
    // The last of the leading run of enabled dynamic objects.
    for (const auto& obj : game->objects()) {
        const auto dyn = std::dynamic_pointer_cast<logic::DynamicObj>(obj);
        if (!dyn)
            continue;
        if (!dyn->state().enable)
            break;
        m_dyn_obj = dyn;
    }
}

// The enabled state is checked again because the object may have been disabled since it was
// recorded. any_item_visible() keeps a second tooltip from being added while one is up.
TutorItems TutorLesson_DynObj::teach()
{
    gui::GameDesktop* desktop = tutor() ? tutor()->desktop() : nullptr;
    const float now = time();
    const auto obj = m_dyn_obj.lock();
    if (!desktop || now < tutor_config::dyn_obj_time_to_teach.value() || !obj || !obj->state().enable ||
        now < m_next || any_item_visible())
        return {};
    const std::optional<ObjPicture> picture = obj_picture(*desktop, *obj);
    if (!picture)
        return {};
    m_target = picture->centre;
    auto tooltip = gui::make_tutor_tooltip_at_object(lesson_text("menu/tutor/dyn_obj"), *desktop, m_target,
                                                     picture->region);
    // Closing only postpones: closed at 50 with an interval of 30, the lesson may return from 80
    // on. The callback captures this, so the lesson must still exist when it runs.
    tooltip->set_on_close([this] { m_next = time() + tutor_config::remind_interval.value(); });
    return {tooltip};
}

// The candlestick, the candle and the match.

void TutorLesson_Obj::on_attach()
{
    client().subscribe(Id::level_objs_created, [this](logic::GameAction&) { on_level_objs_created(); });
    client().subscribe(Id::take_obj, [this](logic::GameAction& action) {
        if (const auto data = action.data<Id::take_obj>())
            on_named(data->obj);
    });
    client().subscribe(Id::light_source_change, [this](logic::GameAction& action) {
        // The temporary shared pointer lives until the call returns, so the raw pointer stays
        // valid in on_named(). An expired object arrives as null and is ignored.
        if (const auto data = action.data<Id::light_source_change>())
            on_named(data->obj.lock().get());
    });
    client().subscribe(Id::compound_obj_changed, [this](logic::GameAction& action) {
        const auto data = action.data<Id::compound_obj_changed>();
        if (!data || !data->obj || std::string(data->obj->name.c_str()) != m_obj_name)
            return;
        // Hidden without postponing and without being learned.
        m_hiding_on_change = true;
        // The flag has to surround this call, because the close callback set in teach() reads it.
        // With the flag up m_next stays as it was, and the lesson can return at once with the text
        // for the object's new state.
        hide_items();
        m_hiding_on_change = false;
    });
}

void TutorLesson_Obj::on_level_objs_created()
{
    const logic::CandlesInfo candles = level_candles(tutor());
    // One class serves three ids, and any id other than candlestick or candle gets the match's
    // name and text. An empty name leaves m_obj unset, so teach() shows nothing.
    switch (id()) {
    case tutor_lesson_id_candlestick:
        m_obj_name = candles.compound_obj_name.c_str();
        m_text = lesson_text("menu/tutor/candlestick");
        break;
    case tutor_lesson_id_candle:
        m_obj_name = candles.item_obj_name.c_str();
        m_text = lesson_text("menu/tutor/candle");
        break;
    default:
        m_obj_name = candles.lighter_obj_name.c_str();
        m_text = lesson_text("menu/tutor/match");
        break;
    }
    const logic::Game* game = tutor() ? tutor()->game() : nullptr;
    if (!game || m_obj_name.empty())
        return;
    // The scan does not stop at a match: of two fitting objects with the same name, the later one
    // is kept.
    for (const auto& obj : game->objects())
        if (const auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj))
            if (std::string(material->name.c_str()) == m_obj_name && material->position.flag() != 0)
                m_obj = material;
}

// Compares names, not identity, so another object of the same name ends the lesson too.
void TutorLesson_Obj::on_named(const logic::MaterialObj* obj)
{
    if (obj && !m_obj_name.empty() && std::string(obj->name.c_str()) == m_obj_name)
        hide_items_and_mark_learned();
}

TutorItems TutorLesson_Obj::teach()
{
    gui::GameDesktop* desktop = tutor() ? tutor()->desktop() : nullptr;
    const auto obj = m_obj.lock();
    if (!desktop || !obj || time() < m_next || any_item_visible())
        return {};
    const std::optional<ObjPicture> picture = obj_picture(*desktop, *obj);
    if (!picture)
        return {};
    // The candlestick lesson follows what the object currently shows. Bare, it waits until the
    // player has the candle; with the candle in it, until the player has the lighter. Any other
    // look gives no tooltip, so the player is not told to do a step that is not yet possible.
    if (id() == tutor_lesson_id_candlestick) {
        const logic::CandlesInfo candles = level_candles(tutor());
        const std::string shown = obj->presentation_curr_name().c_str();
        const logic::Game& game = *tutor()->game();
        if (shown == candles.compound_presentation_id.c_str()) {
            if (!logic::player_has_item(game, logic::PooledName(std::string(candles.item_obj_name.c_str()))))
                return {};
            m_text = lesson_text("menu/tutor/candlestick");
        } else if (shown == candles.with_item_presentation_id.c_str()) {
            if (!logic::player_has_item(game, logic::PooledName(std::string(candles.lighter_obj_name.c_str()))))
                return {};
            m_text = lesson_text("menu/tutor/candlestick_with_candle");
        } else {
            return {};
        }
    }
    m_target = picture->centre;
    auto tooltip = gui::make_tutor_tooltip_at_object(m_text, *desktop, m_target, picture->region);
    tooltip->set_on_close([this] {
        if (!m_hiding_on_change)
            m_next = time() + tutor_config::remind_interval.value();
    });
    return {tooltip};
}

// Compound objects.

void TutorLesson_CompoundObj::on_attach()
{
    client().subscribe(Id::level_objs_created, [this](logic::GameAction&) {
        const logic::Game* game = tutor() ? tutor()->game() : nullptr;
        if (!game)
            return;
        std::shared_ptr<logic::CompoundObj> compound;
        for (const auto& obj : game->objects())
            if ((compound = std::dynamic_pointer_cast<logic::CompoundObj>(obj)))
                break;
        if (!compound)
            return;
        // Each step claims at most one object, since a matched name is erased. Two steps naming
        // the same part take the first two objects of that name, and a third is left out. The
        // compound object itself goes first in m_objs, and a part that is not found is simply
        // absent.
        std::vector<std::string> parts;
        for (const auto& step : compound->steps())
            parts.emplace_back(step.item_obj_name.c_str());
        m_objs.push_back(compound);
        for (const auto& obj : game->objects()) {
            if (parts.empty())
                break;
            const auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj);
            if (!material)
                continue;
            const auto part = std::find(parts.begin(), parts.end(), std::string(material->name.c_str()));
            if (part != parts.end()) {
                m_objs.push_back(material);
                parts.erase(part);
            }
        }
    });
}

// Lit objects.

void TutorLesson_LightingObj::on_attach()
{
    client().subscribe(Id::level_objs_created, [this](logic::GameAction&) {
        const logic::Game* game = tutor() ? tutor()->game() : nullptr;
        if (!game || !game->objs_data_manager())
            return;
        const std::string candlestick = level_candles(tutor()).compound_obj_name.c_str();
        for (const auto& obj : game->objects()) {
            const auto material = std::dynamic_pointer_cast<logic::MaterialObj>(obj);
            // The candlestick is excluded by name because it has its own lesson, and objects
            // already lit are passed over. Whether the rest are light sources is read from the
            // data of their current presentation; the first that qualifies ends the search.
            if (!material || std::string(material->name.c_str()) == candlestick || material->lit)
                continue;
            const auto data = game->objs_data_manager()->presentation_data(material->presentation_curr_name());
            if (data && data->light_source) {
                m_obj = material;
                return;
            }
        }
    });
}

}  // namespace kovra::game
