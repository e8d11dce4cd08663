/*
 * Runs one level: builds its objects from the marking or a saved stream, steps them every frame
 * and sends what happens as actions over the creator's bus. start takes the callbacks and the bus
 * before it builds anything, because adding objects and posting actions already use them. During
 * update objects may add others at once, but those marked for removal stay in the list until
 * remove_marked_objs runs after the walk. Where listeners have a say, as in take and bad_click,
 * the action's data carries flags that are read back once the post returns.
 */
#include "logic/game/game.h"
#include "logic/game/game_impl.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "core/skin/skin_values.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/bonuses/bonus_good_clicks.h"
#include "logic/bonuses/bonus_task_manager.h"
#include "logic/bonuses/bonus_tasks_schedule_manager.h"
#include "logic/bonuses/bonus_without_tips.h"
#include "logic/game/level_complete_check.h"
#include "logic/game/mission.h"
#include "logic/generators/necessary_objects.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/objects/dynamic_obj_lookups.h"
#include "logic/objects/material_obj.h"
#include "logic/objects/obj.h"
#include "logic/objects/obj_creation.h"
#include "logic/objects_data/keys_holder.h"
#include "logic/objects_data/obj_data.h"
#include "logic/objects_data/objs_data_manager.h"
#include "logic/objects_data/objs_data_manager_queries.h"
#include "logic/persons/persons_manager.h"
#include "logic/settings/game_rule_config.h"
#include "logic/tasks/tasks_list.h"
#include "platform/random.h"
#include "platform/text.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace kovra::game::logic {

namespace {
// Game actions the game itself posts or hears.
constexpr GameActionId marking_changed_actions[] = {GameActionId::marking_changed, GameActionId::editor_params_applied};

// Two objects generated for one position would hide each other: the level cannot start.
void require_one_obj_per_position(const std::vector<ObjCreationData>& placements)
{
    // Each pair is compared once, and j starts past i so that no placement is compared with
    // itself. Only first positions count.
    for (std::size_t i = 0; i < placements.size(); ++i)
        for (std::size_t j = i + 1; j < placements.size(); ++j)
            if (placements[i].first_position() == placements[j].first_position())
                throw_runtime_error({".\\logic\\Game", 955, "kovra::game::logic::Game::create_level_objs"},
                                    platform::utf8_to_ansi("В одной позиции несколько объектов").c_str());
}

// What an image of unknown size is taken to be.
const ObjDrawingImageParams unknown_image_params({128.0f, 128.0f}, {0.5f, 0.5f});
}  // namespace


Game::Game() : m_impl(std::make_unique<Impl>()), m_spare_time(std::numeric_limits<float>::infinity())
{
    // Every game of a level draws its own sequence, seeded from the high-resolution counter.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // The cast keeps the low 32 bits of the tick count, the ones that change fastest, so games
    // created shortly after one another still get different seeds.
    platform::srand(static_cast<std::uint32_t>(ticks));
    reset();
}

Game::~Game() = default;

void Game::reset()
{
    // The list is emptied directly: unlike in remove_marked_objs, no object is detached and
    // obj_removed is not called.
    m_objects.clear();
    m_play_time = 0.0f;
    m_spare_time = std::numeric_limits<float>::infinity();
    m_lives = num_lifes.value();
    m_points = 0;
    m_mission.reset();
    m_callbacks.obj_added = nullptr;
    m_callbacks.obj_removed = nullptr;
    // From here until the next start there is no bus, so post_action reports and drops whatever is
    // posted.
    m_callbacks.action_sink = nullptr;
    m_started = false;
    m_notice = 0;
    m_bad_clicks.reset();
    m_tip_charge = 1.0f;
    m_cursor_kind = 0;
    m_tips_used = 0;
    m_tasks_list.reset();
    m_pause_count = 0;
    m_play_mode = PlayMode::none;
    m_impl->check_done = false;
}

void Game::start(GameCreator& creator, io::IStream* saved)
{
    m_callbacks.obj_added = creator.obj_added_func();
    m_callbacks.obj_renderer = creator.obj_renderer_func();
    m_callbacks.obj_removed = creator.obj_removed_func();
    m_callbacks.action_sink = creator.action_bus();
    m_callbacks.cursor_position = creator.cursor_position_func();
    m_callbacks.obj_shape = creator.obj_shape_func();
    m_callbacks.register_state_presentation = creator.register_state_presentation_func();
    m_callbacks.register_dyn_obj_data = creator.register_dyn_obj_data_func();
    m_callbacks.image_params = creator.image_params_func();
    m_objs_data = creator.objs_data_manager();
    // The load is handed this game, so the callbacks and the object data must already be in place.
    m_marking.load(*this, creator.level_path(), true);
    m_campaign_data = creator.campaign_data();

    if (!saved) {
        // Chosen before create_level_objs, whose task list and objects come from the generator
        // these parameters name.
        m_play_params = m_marking.play_params_rand();
        m_mission = creator.new_mission();
        if (m_mission)
            m_mission->set_game(this);
        // The mission is set by now, so listeners to the `level_objs_created` posted at the end of
        // this call find it through the game.
        create_level_objs();
        add_bonus_objs();
        m_tip_charge = 1.0f;
        add_obj(std::make_shared<PersonsManager>());
    } else {
        load(*saved, true);
    }

    // A restarted level must not hear the marking's actions twice.
    m_client.disconnect_all();
    connect_to_registry(*this, m_client);
    for (const GameActionId id : marking_changed_actions)
        if (m_client.sender())
            m_client.subscribe(id, [this](GameAction&) { on_marking_changed(); });
    // Set last: when a step above throws after a reset, the flag is still false and update does
    // nothing with the half-built level.
    m_started = true;
}

void Game::add_bonus_objs()
{
    add_obj(std::make_shared<BonusTaskManager>());
    add_obj(std::make_shared<BonusTasksScheduleManager>());
    add_obj(std::make_shared<BonusGoodClicks>());
    add_obj(std::make_shared<BonusWithoutTips>());
}

void Game::create_level_objs()
{
    // Emptied before the objects it indexes are dropped; the next update that runs fills it again
    // from the new list.
    m_hit_map.reset();
    std::vector<math::Rect2<int>> window_rects;
    // The marking stores position and size, while the rectangle takes two corners: position (800,
    // 0) with size (800, 600) becomes (800, 0) to (1600, 600).
    for (const WindowRect& w : m_marking.windows())
        window_rects.emplace_back(w.position.x(), w.position.y(), w.position.x() + w.dimensions.x(),
                                  w.position.y() + w.dimensions.y());
    m_windows = make_windows(window_rects);
    std::vector<math::Point2i> plane_sizes;
    for (const math::Vector2i& size : m_marking.planes())
        plane_sizes.emplace_back(size.x(), size.y());
    m_planes = make_planes(plane_sizes);
    m_objects.clear();
    for (const DynObjInfo& info : m_marking.dyn_obj_infos())
        create_dyn_obj(*this, info);
    // The editor gets the dynamic objects alone, with no generated objects and no new task list.
    if (m_editor_mode == 0) {
        const GenerationResult generated = m_marking.make_tasks_list(*this);
        // Installed before the generated objects exist, so a listener to `tasks_list_set` cannot
        // look them up yet.
        set_tasks_list(generated.tasks_list);
        // Checked before the first generated object is created, so a clash throws with none of
        // them added.
        require_one_obj_per_position(generated.objs);
        for (const ObjCreationData& placement : generated.objs)
            create_material_obj(*this, placement);
    }
    // Starts disabled; update enables it once the task list has no elements left.
    if (const std::shared_ptr<DynamicObj> necessary = necessary_action_dyn_obj(*this))
        necessary->set_enable(false);
    post_action(GameAction::with<GameActionId::level_objs_created>(std::make_shared<GameActionData>()));
}

void Game::on_marking_changed()
{
    // Objects are matched by id and keep their identity, only their states are applied anew. An id
    // without an object is reported and the rest are still handled.
    for (const DynObjInfo& info : m_marking.dyn_obj_infos()) {
        if (const std::shared_ptr<DynamicObj> obj = dyn_obj(*this, info.id))
            obj->apply_states(info);
        else
            report_expectation("dyn_obj_");
    }
}

void Game::update(float dt)
{
    const ProfileScope scope("Game::update()");
    // A pause stops everything below, including the play time, the sinking of the click error and
    // the recharging of the hint.
    if (!m_started || is_paused())
        return;
    m_play_time += dt;
    // Cleared before the walk, so a kind lasts only as long as some object keeps asking for it in
    // its update.
    m_cursor_kind = 0;
    if (m_tasks_list && m_tasks_list->num_elements_left() == 0)
        if (const std::shared_ptr<DynamicObj> necessary = necessary_action_dyn_obj(*this))
            necessary->set_enable(true);
    // By index: objects added during the walk are updated in it too, and none leaves it.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        // A copy, not a reference: an object added during this update may reallocate the list and
        // leave a reference dangling.
        const std::shared_ptr<Obj> obj = m_objects[i];
        obj->update(dt);
    }
    if (m_mission)
        m_mission->update();
    // Runs after the walk, so no update sees the list shrink, and before the hit map refresh, so
    // removed objects are not indexed again.
    remove_marked_objs();
    m_hit_map.refresh(m_objs_data.get(), m_objects);
    m_bad_clicks.fall(dt);
    // A restore time of 0 or less would make the charge NaN or drain it: it does not recharge.
    if (const core::SkinValues* skin = core::common_skin_values();
        skin && skin->attribute_exists("menu/game", "tip_restore_time")) {
        // The restore time is the number of seconds from empty to full: with 50, a step of 0.5
        // seconds adds 0.01 to the charge.
        if (const float restore_time = skin->float_value("menu/game", "tip_restore_time"); restore_time > 0.0f)
            add_tip_charge(dt / restore_time);
    }
    if (check_level_complete_ability.value())
        check_complete_ability(*this, m_impl->check_done);
}

void Game::post_action(const std::shared_ptr<GameAction>& action)
{
    // A null action is dropped silently; the missing bus is reported only for a real action.
    if (!action || !KOVRA_EXPECT(m_callbacks.action_sink))
        return;
    m_posting.push_back(action.get());
    // Popped however the send ends; sends nest, so ours is always the last one.
    struct PopPosting {
        std::vector<const GameAction*>& posting;
        ~PopPosting() { posting.pop_back(); }
    } const pop{m_posting};
    m_callbacks.action_sink->send(*action);
}

bool Game::is_posting(const GameAction& action) const
{
    // Compares addresses, not contents: an equal action sent by another game does not match.
    return std::find(m_posting.begin(), m_posting.end(), &action) != m_posting.end();
}

void Game::post_action(GameAction action)
{
    post_action(std::make_shared<GameAction>(std::move(action)));
}

void Game::add_obj(const std::shared_ptr<Obj>& obj)
{
    if (!KOVRA_EXPECT(obj))
        return;
    // The object joins the list before attach, so code reached from attach can already find it
    // through obj_shared_ptr, and the play screen has heard of it by then.
    m_objects.push_back(obj);
    if (m_callbacks.obj_added)
        m_callbacks.obj_added(obj);
    obj->attach(*this);
}

void Game::remove_obj(const Obj* obj)
{
    // The marks form a set, so an object marked twice leaves once. The pointer is only compared,
    // and a mark that matches nothing in the list is forgotten with the pass.
    if (obj)
        m_removal_marks.insert(obj);
}

void Game::remove_marked_objs()
{
    if (m_removal_marks.empty())
        return;
    // Marks made while the pass runs (by a detaching object) wait for the next pass.
    const std::set<const Obj*> marks = std::move(m_removal_marks);
    m_removal_marks.clear();
    // The index moves on only past objects that stay. With A, B, C and the last two marked,
    // erasing B at 1 slides C into 1, where it is tested next.
    for (std::size_t i = 0; i < m_objects.size();) {
        if (!marks.contains(m_objects[i].get())) {
            ++i;
            continue;
        }
        // This reference keeps the object alive through detach and the callback, even if one of
        // them drops it from the list.
        const std::shared_ptr<Obj> obj = m_objects[i];
        obj->detach();
        if (m_callbacks.obj_removed)
            m_callbacks.obj_removed(obj);
        // The callbacks may have changed the list: erase the object where it is now.
        if (i < m_objects.size() && m_objects[i] == obj) {
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Finds the object wherever it has moved, and does nothing if it is already gone. The
            // walk then restarts, since entries may have shifted to either side of the index.
            std::erase(m_objects, obj);
            i = 0;
        }
    }
}

std::shared_ptr<Obj> Game::obj_shared_ptr(const Obj* obj) const
{
    for (const std::shared_ptr<Obj>& o : m_objects)
        if (o.get() == obj)
            return o;
    return {};
}

std::shared_ptr<BonusTaskManager> Game::bonus_task_manager() const
{
    for (const std::shared_ptr<Obj>& obj : m_objects)
        if (auto manager = std::dynamic_pointer_cast<BonusTaskManager>(obj))
            return manager;
    return {};
}

std::shared_ptr<MaterialObj> Game::material_obj(BasicStrDup<char> name) const
{
    std::shared_ptr<MaterialObj> res;
    for (const std::shared_ptr<Obj>& obj : m_objects) {
        auto material = std::dynamic_pointer_cast<MaterialObj>(obj);
        if (!material || material->name != name)
            continue;
        KOVRA_EXPECT(!res);
        res = std::move(material);
    }
    return res;
}

void Game::take(MaterialObj& obj)
{
    // The value -1 stands for no element when the level has no task list.
    const std::int32_t element = m_tasks_list ? m_tasks_list->element_for_obj(obj) : -1;
    auto data =
        std::make_shared<GameActionBeforeTakeObj>(std::dynamic_pointer_cast<MaterialObj>(obj_shared_ptr(&obj)), element);
    post_action(GameAction::with<GameActionId::before_take_obj>(data));
    // Read as soon as the post returns, so a listener has to clear the flag while the action is
    // being sent.
    if (data->allowed)
        take_obj(obj);
}

void Game::take_obj(MaterialObj& obj)
{
    const std::shared_ptr<ObjData> data = obj.obj_data();
    post_action(GameAction::with<GameActionId::take_obj>(std::make_shared<GameActionTakeObj>(&obj, data && data->item)));
    // Only marks the object, so the caller's reference stays usable until the removal pass.
    remove_obj(&obj);
}

void Game::bad_click()
{
    auto data = std::make_shared<GameActionData_BadClick>();
    post_action(GameAction::with<GameActionId::bad_click>(data));
    // The order matters: a click that listeners excuse never reaches the meter, so it adds no
    // error.
    if (data->count_error && m_bad_clicks.add_click(data->reset_after_foul))
        foul();
}

void Game::foul()
{
    post_action(GameAction(GameActionId::foul));
}

void Game::set_tasks_list(const std::shared_ptr<TasksList>& list)
{
    m_tasks_list = list;
    if (list)
        list->attach(*this);
    // Set before the post, so listeners already see the new mode. A null list gives no mode and is
    // announced as well.
    m_play_mode = list ? play_mode_of_task_list_type(static_cast<std::int64_t>(list->type())) : PlayMode::none;
    post_action(GameAction(GameActionId::tasks_list_set));
}

void Game::set_editor_mode(std::int32_t mode)
{
    if (mode == m_editor_mode)
        return;
    // Stored before the rebuild, because create_level_objs reads it to decide whether to generate
    // objects.
    m_editor_mode = mode;
    create_level_objs();
}

void Game::open_dyn_obj_window(const std::weak_ptr<DynamicObj>& obj)
{
    if (play_mode() == PlayMode::search_differences)
        report_expectation("play_mode() != search_differences");
    // The object shown leaves its window state, which closes the window.
    if (const std::shared_ptr<DynamicObj> shown = m_dyn_obj_in_separate_window.lock(); shown && shown != obj.lock())
        shown->next_state();
    // next_state is expected to end in dyn_obj_window_closed, which empties this pointer. If it is
    // still held, that is reported and the new object replaces it anyway.
    KOVRA_EXPECT(m_dyn_obj_in_separate_window.expired());
    m_dyn_obj_in_separate_window = obj;
}

void Game::dyn_obj_window_closed(const DynamicObj* obj)
{
    // Only the object now shown may clear the pointer; a call from another one is reported and
    // changes nothing.
    if (!KOVRA_EXPECT(m_dyn_obj_in_separate_window.lock().get() == obj))
        return;
    m_dyn_obj_in_separate_window.reset();
}

CampaignProgressData* Game::campaign_data() const
{
    KOVRA_EXPECT(m_campaign_data);
    return m_campaign_data;
}

bool Game::campaign_data_flag() const
{
    if (!KOVRA_EXPECT(m_campaign_data))
        return false;
    return m_campaign_data->fouls_left(0) != 0;
}

bool Game::use_item(PooledName name)
{
    CampaignProgressData* data = campaign_data();
    return data && data->remove_item(0, name);
}

void Game::add_item(PooledName name)
{
    if (CampaignProgressData* data = campaign_data())
        data->add_item(0, name);
}

PooledName Game::item_with_key(const std::string& key, bool report_missing_data) const
{
    const CampaignProgressData* data = campaign_data();
    if (!data || !KOVRA_EXPECT(m_objs_data))
        return {};
    KeysHolder keys;
    keys.add(key);
    // The first fit in the player's order wins. The key is sought in the presentations of the
    // item's object data, not in the item's name.
    for (const ProgressItem& item : data->items(0)) {
        const std::shared_ptr<ObjData> obj_data = m_objs_data->obj_data(item.name);
        if (!obj_data) {
            if (report_missing_data)
                report_expectation("obj_data");
            continue;
        }
        if (has_presentation_with_key(*m_objs_data, *obj_data, keys))
            return item.name;
    }
    return {};
}

bool Game::use_item_with_key(const std::string& key)
{
    // Missing object data is not reported here, unlike in has_item_with_key; an empty name means
    // that nothing fits and no item is spent.
    const PooledName item = item_with_key(key, false);
    return !item.empty() && use_item(item);
}

bool Game::has_item_with_key(const std::string& key) const
{
    return !item_with_key(key, true).empty();
}

math::Point2f Game::cursor_position() const
{
    return m_callbacks.cursor_position ? m_callbacks.cursor_position() : math::Point2f();
}

std::shared_ptr<Shape> Game::obj_shape(const MaterialObj& obj) const
{
    return m_callbacks.obj_shape ? m_callbacks.obj_shape(obj) : nullptr;
}

ObjDrawingImageParams Game::image_params(const std::string& presentation_name) const
{
    if (!m_callbacks.image_params) {
        report_expectation("m_image_params_func");
        return unknown_image_params;
    }
    return m_callbacks.image_params(presentation_name);
}

std::string Game::register_dyn_obj_data(const std::string& level_path, const std::string& element_path) const
{
    if (!KOVRA_EXPECT(m_callbacks.register_dyn_obj_data))
        return {};
    return m_callbacks.register_dyn_obj_data(level_path, element_path);
}

std::string Game::register_state_presentation(const std::string& obj_name, const std::string& level_path,
                                              const std::string& presentation_path) const
{
    if (!KOVRA_EXPECT(m_callbacks.register_state_presentation))
        return {};
    return m_callbacks.register_state_presentation(obj_name, level_path, presentation_path);
}

void Game::move_planes(float dx)
{
    scroll_planes(m_planes, dx);
}

bool Game::all_tasks_done() const
{
    // An empty list is not enough: at that same count update enables the necessary object, and the
    // level waits until its action is no longer present. Without a task list the answer is false.
    return m_tasks_list && m_tasks_list->num_elements_left() == 0 && !m_tasks_list->necessary_action().present();
}

}  // namespace kovra::game::logic
