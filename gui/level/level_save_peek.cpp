/*
 * Counts the objects left to find in a level's save by loading it into a temporary game. The
 * stream is read in the order save_level writes it: flag byte, level files, game record.
 * PeekDesktop stands in for the play desktop, so SimpleGameCreator can build the objects while
 * their callbacks do nothing and their actions go to a private bus. A save that is absent,
 * incomplete or unreadable gives no count rather than a partial one.
 */
#include "gui/level/level_save_peek.h"

#include "base/io/ifstream.h"
#include "base/io/stream_values.h"
#include "base/log/report.h"
#include "core/session/session.h"
#include "gui/level/level_files.h"
#include "gui/level/simple_game_creator.h"
#include "logic/actions/game_action_catalogue.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/game/game.h"
#include "logic/game/mission.h"
#include "logic/geometry/obj_drawing_image_params.h"
#include "logic/geometry/shape.h"
#include "logic/tasks/tasks_list.h"
#include "platform/file_system.h"

#include <exception>

namespace kovra::game::gui {

namespace {

// Nothing of a peeked game is drawn or hit: its objects have no shape.
class UnmeasuredShape final : public logic::Shape {
public:
    bool is_ready() const override { return false; }
    math::Rect2<float> bounding_box() const override { return {}; }
    math::Rect2<float> visible_box() const override { return {}; }
    bool contains(math::Point2f) const override { return false; }
    math::Point2f image_to_level(math::Point2f point) const override { return point; }
    void release() override {}
};

// A desktop for a game nobody plays: callbacks go nowhere, actions to a bus nobody hears.
class PeekDesktop final : public GameCreatorDesktop {
public:
    // The session is held by reference and must outlive the desktop; the level files are the
    // desktop's own copy.
    PeekDesktop(core::Session& session, LevelFiles files) : m_session(session), m_files(std::move(files))
    {
        // The game's objects ask for the bus to hear; they get the quiet one too.
        logic::answer_sender_requests(m_quiet_bus);
    }

    void on_obj_added(const std::weak_ptr<logic::Obj>&) override {}
    void on_obj_changed(logic::Obj&) override {}
    logic::GamePacketSender* action_bus() override { return &m_quiet_bus; }
    math::Point2f mouse_position_f() const override { return {}; }
    std::shared_ptr<logic::Shape> obj_shape_function(const logic::MaterialObj&) override
    {
        return std::make_shared<UnmeasuredShape>();
    }
    logic::ObjDrawingImageParams presentation_image_params(const std::string&) override
    {
        return logic::ObjDrawingImageParams({0.0f, 0.0f}, {0.0f, 0.0f});
    }
    core::Session* session() const override { return &m_session; }
    const LevelFiles& level_files() const override { return m_files; }

private:
    core::Session& m_session;
    LevelFiles m_files;
    logic::GamePacketSender m_quiet_bus;
};

}  // namespace

std::optional<int> objects_left_in_level_save(core::Session& session, const std::string& level_id)
{
    if (!session.has_level_save(level_id))
        return std::nullopt;
    const std::string path = session.level_save_path(level_id);
    // A recorded save is not enough: the path must also name a regular file, so a folder or a file
    // that has gone gives no count.
    if (path.empty() || platform::file_kind(path) != platform::FileKind::regular)
        return std::nullopt;
    try {
        io::IFStream in(path.c_str(), 0, io::Stream::default_exceptions);
        if (in.is_legacy())
            return std::nullopt;
        // Read only to move the stream on to the level files. The blot record it announces comes
        // after the game, so it can stay unread.
        std::uint8_t has_blot = 0;
        io::read_pod<1>(in, has_blot);
        LevelFiles files;
        files.load(in);
        if (!in)
            return std::nullopt;
        // Locals are destroyed in reverse order, so the game goes before the creator and the
        // desktop it was started with; keep this order.
        PeekDesktop desktop(session, files);
        SimpleGameCreator creator(desktop, SimpleGameCreator::Progress::none);
        logic::Game game;
        game.start(creator, &in);
        // A skipped object leaves the stream good, so it is checked separately: the count would
        // otherwise come from an incomplete level.
        if (!in || in.skipped_objects() != 0 || !game.tasks_list())
            return std::nullopt;
        return static_cast<int>(logic::objs_left_to_find(*game.tasks_list()));
    } catch (const std::exception& failure) {
        // Exceptions end here, so a bad save costs the caller only the count; the earlier refusals
        // return without logging.
        info_log << "The saved game \"" << path << "\" cannot be looked into: " << failure.what() << std::endl;
        return std::nullopt;
    }
}

}  // namespace kovra::game::gui
