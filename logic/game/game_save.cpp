// The game's record in an object stream: the whole state of a level in play.

#include "base/error_info.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/objects/dynamic_obj.h"
#include "logic/game/game.h"
#include "logic/game/game_impl.h"
#include "logic/geometry/level_windows.h"
#include "logic/game/mission.h"
#include "logic/objects/obj.h"
#include "logic/geometry/planes.h"
#include "logic/tasks/tasks_list.h"

namespace kovra::game::logic {

namespace {

// Raise this when a field is added and guard its read in load by version: the play mode is read
// from version 1 on, the completion check flag from version 2 on.
constexpr std::uint8_t game_version = 2;
constexpr std::size_t smallest_obj_reference = 8;  // a null object word and a null block word

}  // namespace

// The order and width of the writes are the format itself; load must read the same fields in the
// same sequence.
void Game::save(io::OStream& out)
{
    // Objects marked for removal are dropped first, so they neither enter the count nor come back
    // on load.
    remove_marked_objs();
    io::write_pod<1>(out, game_version);
    io::write_pod<1>(out, m_started);
    io::write_pod<4>(out, m_play_time);
    io::write_pod<4>(out, m_spare_time);
    io::write_pod<1>(out, m_notice);
    io::write_pod<4>(out, m_lives);
    io::write_pod<4>(out, m_points);
    io::write_shared(out, m_mission);
    io::write_pod<4>(out, static_cast<std::int32_t>(m_objects.size()));
    for (const std::shared_ptr<Obj>& obj : m_objects)
        io::write_shared(out, obj);
    m_hit_map.save(out);
    save_windows(out, m_windows);
    save_planes(out, m_planes);
    io::write_pod<4>(out, m_editor_mode);
    io::write_pod<1>(out, std::uint8_t{0});  // the item access keeps nothing but its version
    io::write_shared(out, m_tasks_list);
    io::write_pod<4>(out, static_cast<std::int32_t>(m_play_mode));
    m_play_mode_clicks.save(out);
    m_bad_clicks.save(out);
    io::write_pod<4>(out, m_cursor_kind);
    // An expired reference locks to null, so a null reference is written when no object is shown.
    io::write_shared(out, m_dyn_obj_in_separate_window.lock());
    io::write_pod<4>(out, m_tip_charge);
    io::write_pod<4>(out, m_tips_used);
    m_play_params.save(out);
    io::write_pod<1>(out, m_impl->check_done);
}

// Reads the fields in the order save wrote them, then, if attach is set and the stream is still
// good, ties the mission, tasks and objects to this game. Without attach the data is restored but
// nothing is connected or announced.
void Game::load(io::IStream& in, bool attach)
{
    // Pauses are not part of the record, so a loaded game starts with none pending.
    m_pause_count = 0;
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    if (in && version > game_version) {
        // A later program's record: what it holds past the fields known here cannot be told.
        in.fail_with(TextualErrorInfo(("a game record of version " + std::to_string(version) + ", newer than " +
                                       std::to_string(game_version))
                                          .c_str()));
        return;
    }
    io::read_pod<1>(in, m_started);
    io::read_pod<4>(in, m_play_time);
    io::read_pod<4>(in, m_spare_time);
    io::read_pod<1>(in, m_notice);
    io::read_pod<4>(in, m_lives);
    io::read_pod<4>(in, m_points);
    io::read_shared(in, m_mission);
    std::int32_t count = 0;
    io::read_pod<4>(in, count);
    m_objects.clear();
    // Each reference takes at least 8 bytes, so a count of 1000 needs 8000 readable bytes. The
    // sign is tested first because a negative count would turn into a huge unsigned one.
    if (count < 0 || !in.can_read(static_cast<std::uint64_t>(count) * smallest_obj_reference)) {
        in.fail_with(TextualErrorInfo("an object count the record cannot hold"));
        return;
    }
    for (std::int32_t i = 0; i < count && in; ++i) {
        std::shared_ptr<Obj> obj;
        io::read_shared(in, obj);
        // Null references are skipped, so the attaching loop below can use each entry without a
        // test.
        if (obj)
            m_objects.push_back(std::move(obj));
    }
    m_hit_map.load(in);
    load_windows(in, m_windows);
    load_planes(in, m_planes);
    io::read_pod<4>(in, m_editor_mode);
    std::uint8_t item_access_version = 0;
    // The value is not used, but the byte must be consumed to keep the following reads aligned.
    io::read_pod<1>(in, item_access_version);
    io::read_shared(in, m_tasks_list);
    if (version >= 1) {
        std::int32_t mode = static_cast<std::int32_t>(PlayMode::none);
        io::read_pod<4>(in, mode);
        m_play_mode = static_cast<PlayMode>(mode);
    } else {
        // Version 0 records hold no mode, so it is derived from the task list's type, which is why
        // the list has to be read before this point.
        m_play_mode = m_tasks_list ? play_mode_of_task_list_type(static_cast<std::int64_t>(m_tasks_list->type()))
                                   : PlayMode::none;
    }
    m_play_mode_clicks.load(in);
    m_bad_clicks.load(in);
    io::read_pod<4>(in, m_cursor_kind);
    io::read_weak(in, m_dyn_obj_in_separate_window);
    io::read_pod<4>(in, m_tip_charge);
    io::read_pod<4>(in, m_tips_used);
    m_play_params.load(in);
    // Older records end before this flag, which then keeps the value it already had.
    if (version >= 2)
        io::read_pod<1>(in, m_impl->check_done);
    if (!attach || !in)
        return;

    // Mission::load clears its game pointer, so it has to be set again here before the mission can
    // update.
    if (m_mission)
        m_mission->set_game(this);
    if (m_tasks_list)
        m_tasks_list->attach(*this);
    // By index: an object attached may add further objects, which are attached as they come.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        // A copy of the pointer, not a reference: attaching may grow m_objects and move its
        // storage.
        const std::shared_ptr<Obj> obj = m_objects[i];
        obj->attach_loaded(*this);
        if (m_callbacks.obj_added)
            m_callbacks.obj_added(obj);
        obj->attach(*this);
    }
    if (m_notice)
        post_action(GameAction(GameActionId::obj_pointed));
    // Posted last, when the objects have all been attached, so receivers find the level complete.
    post_action(GameAction::with<GameActionId::level_objs_created>(std::make_shared<GameActionData>()));
}

}  // namespace kovra::game::logic
