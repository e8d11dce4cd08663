#pragma once
// The game of one hidden-object level: it owns the level's objects, windows and planes, the
// task list and the mission, holds the callbacks into the play screen and is the hub through
// which every level object posts game actions. Objects leave the game only through the
// removal pass, never while they are being updated.

#include "base/math/point2.h"
#include "core/campaign/campaign_progress_data.h"
#include "logic/actions/game_action.h"
#include "logic/actions/game_packet_client.h"
#include "logic/game/bad_clicks_meter.h"
#include "logic/game/game_context.h"
#include "logic/game/game_creator.h"
#include "logic/game/play_mode_clicks.h"
#include "logic/geometry/level_windows.h"
#include "logic/geometry/planes.h"
#include "logic/level/level_marking.h"
#include "logic/level/play_mode.h"
#include "logic/level/play_params.h"
#include "logic/objects/hit_map.h"
#include "base/base_fwd.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kovra::game::logic {

class BonusTaskManager;
class DynamicObj;
class MaterialObj;
class Mission;
class Obj;
class ObjsDataManager;
class Shape;
class TasksList;

class Game final : public GameContext {
public:
    // Reseeds the game's random generator (each level draws anew), then reset().
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Back to the start values of a level: no objects, no mission, no task list, play time 0,
    // full hint charge, the configured lives. Windows, planes, removal marks, the editor mode,
    // the campaign data and the shown dynamic object stay.
    void reset();

    // Starts a level: takes the callbacks, the bus, the object data, the campaign data and
    // (without a saved stream) the mission from the creator, asking in this order: obj_added,
    // obj_renderer, obj_removed, action_bus, cursor_position, obj_shape,
    // register_state_presentation, register_dyn_obj_data, image_params, objs_data_manager,
    // level_path, campaign_data, new_mission. The level's description and marking load from the
    // level path, and a new game takes the play parameters the marking chooses; a level that
    // cannot be loaded throws, naming its file. Then asks the bus for its registry
    // (game_packet_sender_request), subscribes to the marking's change actions (`marking_changed`,
    // `editor_params_applied`) and
    // marks the game started.
    void start(GameCreator& creator, io::IStream* saved = nullptr);
    // Writes the whole state of the level (taken objects leave first).
    void save(io::OStream& out);
    // Reads a saved state back (the pause counter starts at 0). attach: the objects, the task
    // list and the mission join this game and `level_objs_created` is posted; without it the game only
    // holds a copy to read from. A failed read leaves what was read so far.
    void load(io::IStream& in, bool attach);

    // Builds the windows, planes and dynamic objects of the marking anew and, outside the
    // editor, the objects and task list that the play parameters' generator makes, then posts
    // `level_objs_created`. Two generated objects at one position throw: the level cannot start.
    void create_level_objs();

    // Per-frame step, dt in seconds: play time, every object, the mission, the removal pass.
    // Nothing before start or while paused.
    void update(float dt);
    void pause() { ++m_pause_count; }
    void resume() { --m_pause_count; }
    [[nodiscard]] bool is_paused() const { return m_pause_count > 0; }
    [[nodiscard]] bool started() const { return m_started; }

    // Sends the action on the creator's bus, where the play screen reacts after the listeners.
    // Without a bus the action is dropped and "m_callbacks.action_sink" reported.
    void post_action(const std::shared_ptr<GameAction>& action);
    void post_action(GameAction action) override;
    // Whether the action is one this game is sending now (a screen shows only its own game's).
    [[nodiscard]] bool is_posting(const GameAction& action) const;

    // Appends the object, tells the play screen, then attaches it to this game.
    void add_obj(const std::shared_ptr<Obj>& obj) override;
    // Marks the object for the next removal pass; null is ignored.
    void remove_obj(const Obj* obj) override;
    // Detaches and drops every marked object of the list (telling the play screen), then
    // forgets the marks.
    void remove_marked_objs();
    // The game's shared pointer to the object; empty when it is not in the list.
    [[nodiscard]] std::shared_ptr<Obj> obj_shared_ptr(const Obj* obj) const override;
    [[nodiscard]] const Objs& objects() const override { return m_objects; }

    // Non-zero while the level editor drives the game; a new value re-creates the objects.
    void set_editor_mode(std::int32_t mode);
    [[nodiscard]] std::int32_t editor_mode() const override { return m_editor_mode; }

    // The last material object of that name in list order (each further match is reported as
    // "!res"); empty when none.
    [[nodiscard]] std::shared_ptr<MaterialObj> material_obj(BasicStrDup<char> name) const override;

    // A press of the select button at the level point p (where the play screen's pointer is): in
    // the pairs and differences modes their own rules decide; otherwise an object at p that the
    // task list wants (or an item) is taken, a click outside the dynamic object shown in a
    // separate window moves that object on, or the top object reacts. A click that finds nothing
    // is a bad click.
    void click(math::Point2f p);
    // The play screen's one call for a press on the playing field: `on_click` goes out first,
    // and the press reaches click(p) unless a handler cleared its proceed flag (a caught fairy;
    // the play screen, last, while its input is held or the press is on a panel).
    void press_on_field(math::Point2f p);
    // No dynamic object is shown in a separate window, or the object is that one or stands on it.
    [[nodiscard]] bool is_obj_accessible(const MaterialObj& obj) const override;
    [[nodiscard]] PlayModeClicks& play_mode_clicks() { return m_play_mode_clicks; }

    // The player takes the object: `before_take_obj` asks whether it may be taken, and unless a
    // listener clears its allowed flag, take_obj follows.
    void take(MaterialObj& obj) override;
    // Takes without asking: `take_obj` announces it (with the object data's item flag), and the
    // object leaves at the next removal pass.
    void take_obj(MaterialObj& obj) override;
    // A click that found nothing: `bad_click` lets listeners decide whether it counts; a counted
    // one that fills the meter is a foul.
    void bad_click();
    // Posts `foul`.
    void foul();
    [[nodiscard]] const BadClicksMeter& bad_clicks_meter() const { return m_bad_clicks; }
    // The index of the objects under a point, rebuilt every frame.
    [[nodiscard]] HitMap& hash_rangers_map() override { return m_hit_map; }
    [[nodiscard]] const HitMap& hash_rangers_map() const override { return m_hit_map; }

    // Installs the level's task list; the play mode follows its type, and `tasks_list_set` is posted.
    void set_tasks_list(const std::shared_ptr<TasksList>& list) override;

    // The dynamic object shown in a separate window.
    void open_dyn_obj_window(const std::weak_ptr<DynamicObj>& obj) override;
    void dyn_obj_window_closed(const DynamicObj* obj) override;
    [[nodiscard]] std::weak_ptr<DynamicObj> dyn_obj_in_separate_window() const override { return m_dyn_obj_in_separate_window; }

    // The current player's campaign progress; null is reported as "m_campaign_data".
    [[nodiscard]] CampaignProgressData* campaign_data() const override;
    // Points the game at the player's progress anew (restoring a snapshot replaces it); not owned.
    void set_campaign_data(CampaignProgressData* data) { m_campaign_data = data; }
    // False (and "m_campaign_data" reported) without campaign data; otherwise whether the
    // player has fouls left.
    [[nodiscard]] bool campaign_data_flag() const override;
    // One unit of the named item leaves the player's items; false when the player has none.
    bool use_item(PooledName name) override;
    // One unit of the named item joins the player's items.
    void add_item(PooledName name) override;
    // Uses one unit of the first item (in the player's order) whose object data has a
    // presentation carrying the key; false when no item fits.
    bool use_item_with_key(const std::string& key) override;
    // The player holds an item whose object data has a presentation carrying the key. An item
    // without object data is reported as "obj_data" and skipped.
    [[nodiscard]] bool has_item_with_key(const std::string& key) const override;

    // The callbacks of the play screen. Each answers a neutral value when the screen gave none.
    [[nodiscard]] math::Point2f cursor_position() const override;
    [[nodiscard]] std::shared_ptr<Shape> obj_shape(const MaterialObj& obj) const override;
    // Size and pivot of a presentation's image; without the callback "m_image_params_func" is
    // reported and the answer is 128 by 128 pixels with the pivot in the middle.
    [[nodiscard]] ObjDrawingImageParams image_params(const std::string& presentation_name) const override;
    std::string register_dyn_obj_data(const std::string& level_path, const std::string& element_path) const override;
    std::string register_state_presentation(const std::string& obj_name, const std::string& level_path,
                                            const std::string& presentation_path) const override;
    [[nodiscard]] const GameCallbacks& callbacks() const { return m_callbacks; }

    // The cursor kind objects ask for this frame (cleared at the start of every update).
    void set_cursor_kind(std::int32_t kind) override { m_cursor_kind = kind; }
    [[nodiscard]] std::int32_t cursor_kind() const override { return m_cursor_kind; }

    // Scrolls the planes sideways by the play screen's camera step.
    void move_planes(float dx);

    // True when the level's task list has no element left and no necessary action waits.
    [[nodiscard]] bool all_tasks_done() const override;

    [[nodiscard]] const std::shared_ptr<Mission>& mission() const override { return m_mission; }
    // The first bonus task manager among the objects; empty when there is none.
    [[nodiscard]] std::shared_ptr<BonusTaskManager> bonus_task_manager() const override;
    [[nodiscard]] const std::shared_ptr<TasksList>& tasks_list() const override { return m_tasks_list; }
    [[nodiscard]] PlayMode play_mode() const { return m_play_mode; }
    [[nodiscard]] const std::shared_ptr<ObjsDataManager>& objs_data_manager() const override { return m_objs_data; }
    [[nodiscard]] LevelMarking& marking() override { return m_marking; }
    [[nodiscard]] const LevelMarking& marking() const override { return m_marking; }
    // The play parameters of the level being played: a copy of the record the level chose.
    [[nodiscard]] PlayParams& play_params() override { return m_play_params; }
    [[nodiscard]] const PlayParams& play_params() const override { return m_play_params; }
    void set_play_params(const PlayParams& params) { m_play_params = params; }
    [[nodiscard]] LevelWindows& windows() override { return m_windows; }
    [[nodiscard]] const LevelWindows& windows() const override { return m_windows; }
    [[nodiscard]] Planes& planes() override { return m_planes; }
    [[nodiscard]] const Planes& planes() const override { return m_planes; }

    [[nodiscard]] float play_time() const override { return m_play_time; }
    [[nodiscard]] std::int32_t lives() const { return m_lives; }
    void set_lives(std::int32_t lives) { m_lives = lives; }
    [[nodiscard]] std::int32_t points() const { return m_points; }
    void set_points(std::int32_t points) { m_points = points; }
    [[nodiscard]] float tip_charge() const { return m_tip_charge; }
    [[nodiscard]] std::int32_t tips_used() const { return m_tips_used; }
    // The hint: with a full charge, the objects the task list points at (taken objects leave
    // first). A hint given counts as used, empties the charge (unless "debug/@tips_infinity")
    // and posts `tip_used`; without a full charge or anything to point at nothing changes.
    [[nodiscard]] std::vector<std::shared_ptr<MaterialObj>> use_tip();
    // Adds to the hint charge, which never exceeds 1.
    void add_tip_charge(float amount);
    // The price of the next hint bought.
    [[nodiscard]] std::int32_t tip_cost() const;

private:
    struct Impl;
    void on_marking_changed();
    // The bonus objects of a new level: the bonus task manager, its schedule, the good-clicks
    // bonus and the bonus for playing without hints.
    void add_bonus_objs();
    // The first item fitting the key; empty when none. report_missing_data: items without
    // object data are reported.
    [[nodiscard]] PooledName item_with_key(const std::string& key, bool report_missing_data) const;

    std::unique_ptr<Impl> m_impl;
    GamePacketClient m_client;
    std::int32_t m_pause_count = 0;
    bool m_started = false;
    float m_play_time = 0.0f;
    float m_spare_time;
    std::uint8_t m_notice = 0;
    std::int32_t m_lives = 0;
    std::int32_t m_points = 0;
    std::shared_ptr<Mission> m_mission;
    GameCallbacks m_callbacks;
    std::vector<const GameAction*> m_posting;  // the actions being sent, innermost last
    LevelWindows m_windows;
    Planes m_planes;
    Objs m_objects;
    LevelMarking m_marking;
    PlayParams m_play_params;
    std::int32_t m_editor_mode = 0;
    CampaignProgressData* m_campaign_data = nullptr;
    float m_tip_charge = 1.0f;
    std::int32_t m_tips_used = 0;
    std::set<const Obj*> m_removal_marks;
    std::shared_ptr<TasksList> m_tasks_list;
    PlayMode m_play_mode = PlayMode::none;
    std::shared_ptr<ObjsDataManager> m_objs_data;
    BadClicksMeter m_bad_clicks;
    HitMap m_hit_map;
    std::int32_t m_cursor_kind = 0;
    std::weak_ptr<DynamicObj> m_dyn_obj_in_separate_window;
    PlayModeClicks m_play_mode_clicks;
};

// The price of the n-th hint bought (from 0): the skin's "menu/game/tips/buy" "cost0",
// "cost1", ... read once per run; the last price repeats, and without prices a hint is free.
[[nodiscard]] std::int32_t tip_price(std::int32_t n);
// The skin's prices, and the price of the n-th hint among them.
[[nodiscard]] std::vector<int> read_tip_prices();
[[nodiscard]] std::int32_t tip_price(const std::vector<int>& prices, std::int32_t n);

}  // namespace kovra::game::logic
