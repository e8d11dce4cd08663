/*
 * Pins down the life cycle of an Obj: which overridable steps each transition runs, in what order,
 * and when the game pointer is set. RecordingObj notes each step as text with a suffix for whether
 * game() was non-null at that moment, so comparing one list of strings checks order and pointer
 * together. The last test fixes the stored form at a single version byte and shows that loading
 * detaches.
 */
#include "logic/objects/obj.h"

#include "logic/game/game.h"
#include "logic/testing/byte_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

// Records every virtual step with whether the game was set when it ran.
class RecordingObj : public Obj {
public:
    bool on_click() override { return note("click"), true; }
    // std::to_string prints six decimals, so 0.25 is noted as "update 0.250000".
    void on_update(float dt) override { note("update " + std::to_string(dt)); }
    void on_attach() override { note("attach"); }
    void on_detach() override { note("detach"); }
    void on_attach_loaded() override { note("attach_loaded"); }
    void on_attached() override { note("attached"); }

    std::vector<std::string> calls;

private:
    void note(const std::string& what) { calls.push_back(what + (game() ? " +game" : " -game")); }
};

// One game for all tests, built on first use. Being static, it outlives the objects attached to
// it, and its address can be compared.
Game& some_game()
{
    static Game game;
    return game;
}

TEST(Obj, TransitionsRunTheirStepsInOrder)
{
    using Steps = std::vector<std::string>;
    const struct {
        const char* name;
        void (*drive)(Obj&);
        Steps expect;
    } cases[] = {
        {"attach then detach",
         [](Obj& o) {
             o.attach(some_game());
             o.detach();
         },
         {"attach +game", "attached +game", "detach +game"}},
        {"loaded: attach_loaded then attach",
         [](Obj& o) {
             o.attach_loaded(some_game());
             // Attaches again without a detach in between: on_attached runs after both steps, and
             // on_detach does not run.
             o.attach(some_game());
         },
         {"attach_loaded +game", "attached +game", "attach +game", "attached +game"}},
        {"update passes dt", [](Obj& o) { o.update(0.25f); }, {"update 0.250000 -game"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingObj obj;
        c.drive(obj);
        EXPECT_EQ(obj.calls, c.expect);
    }
}

TEST(Obj, GameIsSetWhileAttachedAndClearedAfterDetach)
{
    RecordingObj obj;
    EXPECT_EQ(obj.game(), nullptr);
    obj.attach(some_game());
    EXPECT_EQ(obj.game(), &some_game());
    const RecordingObj copy = obj;  // a copy is a new, detached object
    EXPECT_EQ(copy.game(), nullptr);
    obj.detach();
    EXPECT_EQ(obj.game(), nullptr);
}

TEST(Obj, BaseStepsDoNothingAndRefuseTheClick)
{
    Obj obj;
    EXPECT_FALSE(obj.on_click());
    obj.attach(some_game());
    obj.update(1.0f);
    obj.detach();
    EXPECT_EQ(obj.game(), nullptr);
}

TEST(Obj, RecordIsOneVersionByteAndAnyVersionLoadsDetached)
{
    testing::BytesOut out;
    Obj().save(out.stream());
    EXPECT_EQ(out.bytes(), std::string(1, '\0'));

    for (std::uint8_t version : {0, 1, 5, 255}) {
        SCOPED_TRACE(int(version));
        Obj obj;
        // Attached first, so that the null game after load shows that load itself cleared it.
        obj.attach(some_game());
        // 0x77 is a marker behind the record; reading it next proves that load took the version
        // byte and nothing more.
        testing::BytesIn in(testing::Bytes().u8(version).u8(0x77).str());
        obj.load(in.stream());
        EXPECT_TRUE(in.stream());
        EXPECT_EQ(obj.game(), nullptr);
        std::uint8_t next = 0;
        EXPECT_TRUE(in.stream().read(&next, 1));  // exactly one byte was taken
        EXPECT_EQ(next, 0x77);
    }
}

}  // namespace
}  // namespace kovra::game::logic
