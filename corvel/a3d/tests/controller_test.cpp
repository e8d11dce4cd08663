// Controllers: local time (clamp, loop, ping-pong, speed and offset), the stored record in
// its three forms, the controller list (order, expiry, copies) and the float controllers.

#include "corvel/a3d/controller.h"

#include "base/io/ptr_ref_io.h"
#include "corvel/a3d/a3d_types.h"
#include "corvel/a3d/controlled_obj.h"
#include "corvel/a3d/material.h"
#include "corvel/a3d/tests/a3d_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using kovra::PtrRef;
using kovra::corvel::a3d::AlphaController;
using kovra::corvel::a3d::Material;
using kovra::corvel::a3d::testing::Bytes;
using kovra::corvel::a3d::testing::QuietReader;
using kovra::corvel::a3d::testing::saved_bytes;
using kovra::g::Controller;

namespace {

// The end of a new controller's range: by default time runs on without a limit.
constexpr float inf = std::numeric_limits<float>::infinity();

// Remembers the times it was updated at; its target is whatever list it stands in.
class Probe final : public Controller {
public:
    // Without a log the probe only keeps the last time; the log, when given, is shared by several
    // probes and records the order in which they ran.
    explicit Probe(std::vector<std::string>* log = nullptr, std::string name = "") : m_log(log), m_name(std::move(name)) {}
    void update(float time) override
    {
        if (m_log)
            m_log->push_back(m_name);
        last = time;
    }
    float last = -1;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

}  // namespace

TEST(Controller, LocalTime)
{
    // The range 2 to 5 is 3 long. Looping at 6 is 4 past the begin, remainder 1, so 3; at 1 it is
    // -1, which wraps to 2, so 4. Ping-pong counts passes: at 6 it is 1 into pass 1, which runs
    // back, so 5 - 1 = 4; at 1 it is 2 into pass -1, so 5 - 2 = 3. Speed comes before offset: 3 *
    // 2 + 1 = 7, not (3 + 1) * 2 = 8.
    const struct {
        const char* what;
        std::uint32_t mode;
        float begin, end, speed, offset, t, expect;
    } cases[] = {
        {"default, positive time", Controller::loop, 0, inf, 1, 0, 3.5f, 3.5f},
        {"default, negative time clamps at the begin", Controller::loop, 0, inf, 1, 0, -2, 0},
        {"loop past the end", Controller::loop, 2, 5, 1, 0, 6, 3},
        {"loop on the end", Controller::loop, 2, 5, 1, 0, 5, 2},
        {"loop before the begin", Controller::loop, 2, 5, 1, 0, 1, 4},
        {"ping-pong second pass runs back", Controller::ping_pong, 2, 5, 1, 0, 6, 4},
        {"ping-pong third pass runs forward", Controller::ping_pong, 2, 5, 1, 0, 8, 2},
        {"ping-pong pass -1 runs back", Controller::ping_pong, 2, 5, 1, 0, 1, 3},
        {"any other mode is ping-pong", 7, 2, 5, 1, 0, 6, 4},
        {"clamp after the end", Controller::clamp, 2, 5, 1, 0, 7, 5},
        {"clamp before the begin", Controller::clamp, 2, 5, 1, 0, 1, 2},
        {"a range of no length", Controller::loop, 3, 3, 1, 0, 17, 3},
        {"a range ending before it begins", Controller::ping_pong, 3, 1, 1, 0, 17, 3},
        {"speed and offset", Controller::clamp, 0, 10, 2, 1, 3, 7},
        {"a huge time still loops", Controller::ping_pong, 0, 1, 1, 0, 3e30f, 0},
    };
    // The last case has a pass count far beyond a 64-bit integer, so whether a pass is odd or even
    // cannot be found by converting it to one. A float that large is an even whole number, hence a
    // forward pass at its start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Probe probe;
        probe.set_loop_mode(c.mode);
        probe.set_time_begin(c.begin);
        probe.set_time_end(c.end);
        probe.set_speed(c.speed);
        probe.set_time_offset(c.offset);
        EXPECT_FLOAT_EQ(probe.calc_local_time(c.t), c.expect);
        // The result is also stored, and that stored value is what a disabled controller goes on
        // returning.
        EXPECT_FLOAT_EQ(probe.local_time(), c.expect);
    }
}

TEST(Controller, DisabledKeepsItsLocalTimeAndFixedTimeWins)
{
    Probe probe;
    EXPECT_EQ(probe.calc_local_time(4), 4);
    probe.set_enabled(false);
    // Time 9 is ignored while disabled: the answer is still the 4 worked out by the last enabled
    // call.
    EXPECT_EQ(probe.calc_local_time(9), 4);
    probe.set_enabled(true);
    probe.set_fixed_time(true, 1.5f);
    // A fixed time replaces the time passed in, for as long as it is set.
    EXPECT_EQ(probe.calc_local_time(9), 1.5f);
}

TEST(Controller, RecordForms)
{
    // The fields after the target: begin 1, end 4, offset 0.5, speed 2. The forms that carry them
    // share this tail and differ only in the bytes before it.
    const auto tail = Bytes().u32(0).floats({1, 4, 0.5f, 2}).text();  // loop mode clamp, range, offset, speed
    // The two oldest forms carry no timing at all, so those cases expect the defaults of a new
    // controller: loop, from 0 without end.
    const struct {
        const char* what;
        std::string bytes;
        bool enabled, expired;
        std::uint32_t mode;
        float begin, end;
    } cases[] = {
        {"current", Bytes().u16(0xFF02).u8(1).u8(1).u32(0).bytes(tail).text(), true, true, 0, 1, 4},
        {"later versions read as the current", Bytes().u16(0xFF09).u8(0).u8(0).u32(0).bytes(tail).text(), false,
         false, 0, 1, 4},
        {"0xFF01 has no expired byte", Bytes().u16(0xFF01).u8(1).u32(0).bytes(tail).text(), true, false, 0, 1, 4},
        {"0xFF00: an enabled word and the target", Bytes().u16(0xFF00).u32(0).u32(0).text(), false, false,
         Controller::loop, 0, inf},
        {"no version: the enabled word 1 and the target", Bytes().u32(1).u32(0).text(), true, false, Controller::loop,
         0, inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Probe probe;
        QuietReader reader(c.bytes);
        probe.load(reader.in);
        EXPECT_TRUE(reader.in);
        // The record must be used up exactly. Stopping short or reading too far would shift
        // whatever follows it in a file, even if the fields here came out right.
        EXPECT_EQ(reader.in.tellg(), static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(probe.enabled(), c.enabled);
        EXPECT_EQ(probe.expired(), c.expired);
        EXPECT_EQ(probe.loop_mode(), c.mode);
        EXPECT_EQ(probe.time_begin(), c.begin);
        EXPECT_EQ(probe.time_end(), c.end);
    }
}

TEST(Controller, WritesTheCurrentRecord)
{
    Probe probe;
    // Flags, mode and end are moved off their defaults, so that each is seen to reach its place in
    // the record.
    probe.set_expired(true);
    probe.set_loop_mode(Controller::ping_pong);
    probe.set_time_end(4);
    // In order: version, enabled, expired, an empty target, mode 2 for ping-pong, then begin 0,
    // end 4, offset 0 and speed 1.
    EXPECT_EQ(saved_bytes([&](auto& out) { probe.save(out); }),
              Bytes().u16(0xFF02).u8(1).u8(1).u32(0).u32(2).floats({0, 4, 0, 1}).text());
}

TEST(ControllerList, OrderExpiryAndCopies)
{
    std::vector<std::string> log;
    Material material;
    // Kept as a plain pointer so that this controller can be marked as expired while the list
    // holds it.
    auto* a = new Probe(&log, "A");
    material.add_controller(PtrRef<Controller>(new Probe(&log, "B")));
    material.add_controller(PtrRef<Controller>(a));
    material.add_controller(PtrRef<Controller>(new Probe(&log, "C")));  // to the front: C, A, B
    material.update(1);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A", "B"}));
    for (const auto& entry : material.controllers())
        EXPECT_EQ(entry->target(), &material);

    log.clear();
    // Expiry takes effect at the next update: the controller is taken out without running again,
    // so A is missing from the log and two entries are left.
    a->set_expired(true);
    material.update(2);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(material.controllers().size(), 2u);
}

TEST(ControllerList, CopyClonesInReverseOrderForTheNewOwner)
{
    Material material;
    auto* first = new AlphaController;
    first->set_value(0.25f);
    auto* second = new AlphaController;
    second->set_value(0.75f);
    material.add_controller(PtrRef<Controller>(second));
    material.add_controller(PtrRef<Controller>(first));  // first, second
    // The copy comes out as if each clone were put at the front in turn: the values 0.25, 0.75
    // become 0.75, 0.25.
    const Material copy(material);
    ASSERT_EQ(copy.controllers().size(), 2u);
    const auto* c0 = dynamic_cast<const AlphaController*>(copy.controllers().front().get());
    const auto* c1 = dynamic_cast<const AlphaController*>(copy.controllers().back().get());
    ASSERT_TRUE(c0 && c1);
    EXPECT_EQ(c0->value(), 0.75f);
    EXPECT_EQ(c1->value(), 0.25f);
    EXPECT_NE(c0, second);
    // A clone still aimed at the original would change the wrong material when the copy is
    // updated.
    EXPECT_EQ(c0->target(), &copy);
    // Of two controllers on one value, the one first in the list acts first and the last wins.
    Material& changed = const_cast<Material&>(copy);
    changed.update(0);
    // The reversal has an effect: 0.25 is now last and wins, while in the original order 0.75
    // would.
    EXPECT_EQ(changed.alpha(), 0.25f);
}

TEST(LinearController, ConstantValueAndRangeAfterLoading)
{
    Material material;
    auto* alpha = new AlphaController;
    alpha->set_value(0.4f);
    material.add_controller(PtrRef<Controller>(alpha));
    // With no track the constant value applies at whatever time is asked for.
    material.update(3);
    EXPECT_FLOAT_EQ(material.alpha(), 0.4f);

    AlphaController back;
    QuietReader reader(saved_bytes([&](auto& out) { alpha->save(out); }));
    back.load(reader.in);
    ASSERT_TRUE(reader.in);
    EXPECT_EQ(back.value(), 0.4f);
    // Loading without a track leaves an inverted range, begin at the largest float and end at 0,
    // instead of the default 0 to infinity. Code that reads the range must cope with begin being
    // after end.
    EXPECT_EQ(back.time_begin(), std::numeric_limits<float>::max());
    EXPECT_EQ(back.time_end(), 0);
}

TEST(LinearController, TrackValuesAtTheLocalTimeAndDisabledLeavesTheTarget)
{
    Material material;
    material.set_alpha(0.9f);
    PtrRef<kovra::g::FloatTrack> track(new kovra::g::FloatTrack);
    // Keys are value first, then time: 0 at time 0 and 1 at time 2, so time 1 gives 0.5.
    track->insert({0, 0});
    track->insert({1, 2});
    auto* alpha = new AlphaController;
    alpha->set_track(track);
    alpha->set_enabled(false);
    material.add_controller(PtrRef<Controller>(alpha));
    material.update(1);
    // A disabled controller writes nothing, not even its last value, so the opacity set by hand
    // stays.
    EXPECT_FLOAT_EQ(material.alpha(), 0.9f);
    alpha->set_enabled(true);
    material.update(1);
    EXPECT_FLOAT_EQ(material.alpha(), 0.5f);
}

TEST(LinearController, TheSetterOfAnotherClassIsNeverCalled)
{
    // A morph-time controller put into a material's list (a damaged file) leaves the material alone.
    Material material;
    material.set_alpha(0.3f);
    // Its value of 0.8 differs from the opacity of 0.3, so a write to the wrong kind of target
    // would show.
    auto* wrong = new kovra::corvel::a3d::MorphTimeController;
    wrong->set_value(0.8f);
    material.add_controller(PtrRef<Controller>(wrong));
    material.update(1);
    EXPECT_FLOAT_EQ(material.alpha(), 0.3f);
}
