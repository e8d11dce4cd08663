// The shipped hidden-object levels started from their files in data/ in every play mode they
// offer, over many seeds: whatever objects the task draws, every place the filling picks gets
// an object that fits it. A level that runs short of spare objects for its places logs failed
// expectations at its start, which every program-level run then counts as an error.

#include "logic/game/game.h"

#include "base/testing/log_capture.h"
#include "core/player/profiles.h"
#include "core/session/session.h"
#include "logic/actions/game_packet_sender.h"
#include "logic/actions/session_game_actions.h"
#include "logic/geometry/shape.h"
#include "logic/level/level_marking.h"
#include "logic/objects/material_obj.h"
#include "logic/objects_data/objs_data_reader.h"
#include "logic/testing/game_fixture.h"
#include "logic/testing/level_files.h"
#include "logic/testing/level_load_fixture.h"
#include "logic/testing/marking_text.h"
#include "logic/testing/mask_text.h"
#include "platform/random.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kovra::game::logic {
namespace {

namespace fs = std::filesystem;

const fs::path kDataFolder = fs::path(KOVRA_SOURCE_DIR) / "data";

// Every object a square of 40 at its point: the filling does not look at shapes.
class SquareShape final : public Shape {
public:
    explicit SquareShape(const MaterialObj& obj) : m_obj(obj) {}
    bool is_ready() const override { return true; }
    math::Rect2f bounding_box() const override { return box(); }
    math::Rect2f visible_box() const override { return box(); }
    bool contains(math::Point2f p) const override { return box().contains(p); }
    math::Point2f image_to_level(math::Point2f p) const override { return p; }
    void release() override {}

private:
    math::Rect2f box() const { return math::Rect2f(m_obj.position.point(), 40.0f, 40.0f); }
    const MaterialObj& m_obj;
};

TEST(ShippedLevelsFilling, EveryPlaceTheFillingPicksGetsAnObjectInEveryModeAndSeed)
{
    const struct {
        const char* level;
        const char* modes[4];
    } levels[] = {
        {"forest", {"by_title", "search_pairs", "by_image", "by_keys"}},
        {"river", {"by_title", "search_pairs", "by_image", "by_keys"}},
        {"cave", {"by_title", "search_pairs", "by_image", "by_keys"}},
    };
    const platform::testing::TempDir dir;
    const testing::CurrentDir in_dir{dir.path()};
    fs::create_directories(dir.path() / "data");
    fs::copy(kDataFolder / "logic", dir.path() / "data" / "logic", fs::copy_options::recursive);
    // The masks' objects (the cave's tunnel shade) stand on places of their own, as in the game.
    ASSERT_TRUE(core::write_mask_data_file(core::kMaskDataPath, testing::masks_from_text("data/logic/objects/masks.txt")));
    for (const auto& l : levels) {
        const std::string level = std::string("data/logic/levels/") + l.level;
        testing::write_marking_from_text(level + "_marking.txt", level + ".dat");
        for (const char* mode : l.modes) {
            SCOPED_TRACE(std::string(l.level) + " " + mode);
            testing::configure_level_play(mode);
            core::Profiles profiles;
            auto actions = std::make_unique<SessionGameActions>();
            GamePacketSender* bus = &actions->sender();
            core::SingleSession session(profiles, (dir.path() / "home").string() + "/", std::move(actions),
                                        std::make_shared<core::ObjsDataReader>());
            answer_sender_requests(*bus);
            session.objs_data_reader()->read_common_objs(true);
            session.objs_data_reader()->read_objs_files(LevelMarking::level_data_files(level));
            for (std::uint32_t seed = 1; seed <= 60; ++seed) {
                kovra::testing::LogCapture log;
                Game game;
                testing::LoadingCreator creator(*bus, *session.objs_data_reader());
                creator.path = level;
                creator.obj_shape = [](const MaterialObj& obj) { return std::make_shared<SquareShape>(obj); };
                platform::srand(seed);
                game.start(creator);
                EXPECT_EQ(log.count("EXPECT: "), 0) << "seed " << seed << "\n" << log.text();
                if (log.count("EXPECT: ") > 0)
                    break;  // one seed tells it
            }
        }
    }
    testing::configure_level_play("");
}

}  // namespace
}  // namespace kovra::game::logic
