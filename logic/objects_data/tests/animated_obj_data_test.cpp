/*
 * Checks how animated object data is read from XML, stepped through, listed, written and stored in
 * a stream. Most XML cases go through read_data, which wraps a fragment in an object element,
 * while state builds the expected records that expect_same compares. The stream cases put the
 * expected bytes together by hand, so they hold the layout fixed as well as the round trip. The
 * damaged streams at the end fix what is left in the object when loading fails.
 */
#include "logic/objects_data/animated_obj_data.h"

#include "base/exception.h"
#include "logic/testing/byte_streams.h"
#include "logic/testing/obj_data_xml_files.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kovra::game::logic {
namespace {

using testing::XmlFile;

// Serves as the presentation callback of read_xml: the id attribute itself becomes the name, and
// nothing is registered.
BasicStrDup<char> presentation_id(const corvel::XmlAttributesReader& reader, const std::string& path)
{
    return BasicStrDup<char>(reader.value(path + "/@id"));
}

// Keys leave the document element out, so the fragment inside objects/o is read with the path "o".
AnimatedObjData read_data(const std::string& xml)
{
    XmlFile file;
    AnimatedObjData data;
    data.read_xml(file.read("<objects><o>" + xml + "</o></objects>"), "o", presentation_id);
    return data;
}

AnimatedObjStateData state(const char* presentation, const char* animation, float time, const char* obj_new,
                           float dx, float dy, ObjNewLimitation limitation)
{
    AnimatedObjStateData s;
    s.presentation_name = BasicStrDup<char>(std::string(presentation));
    s.animation_file_name = animation;
    s.animation_time = time;
    s.obj_new_name = BasicStrDup<char>(std::string(obj_new));
    s.obj_new_position_delta = {dx, dy};
    s.obj_new_limitation = limitation;
    return s;
}

// Compares field by field rather than as a whole, so that a failure names the field that differs.
void expect_same(const AnimatedObjStateData& got, const AnimatedObjStateData& expected)
{
    EXPECT_EQ(got.presentation_name, expected.presentation_name);
    EXPECT_EQ(got.animation_file_name, expected.animation_file_name);
    EXPECT_EQ(got.animation_time, expected.animation_time);
    EXPECT_EQ(got.obj_new_name, expected.obj_new_name);
    EXPECT_EQ(got.obj_new_position_delta, expected.obj_new_position_delta);
    EXPECT_EQ(got.obj_new_limitation, expected.obj_new_limitation);
}

TEST(AnimatedObjData, ReadsTheStatesUpToTheFirstWithoutPresentation)
{
    // The base states sit in state_0 and the animated ones in AnimatedObj/state0. state1 has an
    // animation but no presentation, so it ends the list and the complete state2 is not taken. The
    // delta "3.9;-2" is expected as 3 and -2: the fraction is dropped, not rounded.
    const AnimatedObjData data = read_data(
        "<state_0><presentation id=\"base\"/></state_0>"
        "<AnimatedObj>"
        "<state0 animation_time=\"1.5\" obj_new_name=\"bird\" obj_new_position_delta=\"3.9;-2\""
        " obj_new_limitation=\"disable_parent\"><presentation file_name=\"tree\"/><animation file_name=\"shake.a3d\"/>"
        "</state0>"
        "<state1 animation_time=\"2\"><animation file_name=\"fall.a3d\"/></state1>"
        "<state2><presentation file_name=\"late\"/></state2>"
        "</AnimatedObj>");
    EXPECT_EQ(data.kind, ObjData::animated_kind);
    ASSERT_EQ(data.animated_states.states.size(), 1u);
    expect_same(data.animated_states.states[0],
                state("tree", "shake.a3d", 1.5f, "bird", 3, -2, ObjNewLimitation::disable_parent));
    EXPECT_EQ(data.animated_states.index, 0);
}

TEST(AnimatedObjData, WithoutAnimatedStatesTheIndexStillStartsAtZero)
{
    AnimatedObjData fresh;
    // An index of -1 marks a record that was not read yet; reading sets it to 0 even when it finds
    // no state, so an index of 0 does not prove that there is a state.
    EXPECT_EQ(fresh.animated_states.index, -1);
    const AnimatedObjData data = read_data("<name value=\"x\"/>");
    EXPECT_TRUE(data.animated_states.states.empty());
    EXPECT_EQ(data.animated_states.index, 0);

    // A state with nothing but a presentation is complete: the texts stay empty, the numbers are 0
    // and the limitation is none.
    AnimatedObjStates defaults;
    XmlFile file;
    EXPECT_TRUE(defaults.read_xml(file.read("<r><a><state0><presentation file_name=\"p\"/></state0></a></r>"), "a"));
    expect_same(defaults.states.at(0), state("p", "", 0, "", 0, 0, ObjNewLimitation::none));
}

TEST(AnimatedObjData, UnknownLimitationIsFatal)
{
    // The match is exact, in letter case and in punctuation. An attribute that is present but
    // empty is an error too, unlike an absent one, which reads as none.
    for (const char* text : {"None", "disable-parent", ""}) {
        SCOPED_TRACE(text);
        try {
            read_data(std::string("<AnimatedObj><state0 obj_new_limitation=\"") + text
                      + "\"><presentation file_name=\"p\"/></state0></AnimatedObj>");
            // Reached only when read_data returns normally, so a value that is silently accepted
            // fails the test.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Wrong limitation: ") + text);
        }
    }
}

TEST(AnimatedObjData, NextWrapsAfterTheLastState)
{
    // With three states, 2 goes back to 0 and 0 goes on to 1. The unread index -1 steps to the
    // first state, and a single state follows itself.
    const struct {
        std::size_t states;
        std::int32_t from, to;
    } cases[] = {{3, 2, 0}, {3, 0, 1}, {3, -1, 0}, {1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.states) + " from " + std::to_string(c.from));
        AnimatedObjStates states;
        states.states.resize(c.states);
        states.index = c.from;
        states.next();
        EXPECT_EQ(states.index, c.to);
    }
}

TEST(AnimatedObjData, PresentationsNamesAddTheAnimatedOnesOnce)
{
    // The base state gives "a" first. The animated states then offer b, a, b and c, of which the
    // second "a" and the second "b" are dropped.
    const AnimatedObjData data = read_data(
        "<state_0><presentation id=\"a\"/></state_0>"
        "<AnimatedObj><state0><presentation file_name=\"b\"/></state0><state1><presentation file_name=\"a\"/></state1>"
        "<state2><presentation file_name=\"b\"/></state2><state3><presentation file_name=\"c\"/></state3>"
        "</AnimatedObj>");
    std::vector<std::string> names;
    for (BasicStrDup<char> name : data.presentations_names())
        names.push_back(name.str());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(AnimatedObjData, WritingXmlIsNotAvailable)
{
    AnimatedObjData data;
    data.name = BasicStrDup<char>(std::string("tree"));
    XmlFile file;
    try {
        // The exception comes after the base part is written, so a caller that catches it is left
        // with a partly filled tree.
        data.write_xml(file.root(), "o", nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "NOT IMPLEMENTED");
    }
    EXPECT_EQ(testing::attribute_at(file.root(), "o/name", "value"), "tree");  // the base part came first
}

TEST(AnimatedObjStates, StreamRecord)
{
    AnimatedObjStates states;
    states.states = {state("tree", "shake.a3d", 1.5f, "bird", 3, -2, ObjNewLimitation::disable_parent),
                     state("", "", 0, "", 0, 0, ObjNewLimitation::none)};
    states.index = 1;
    testing::BytesOut out;
    states.save(out.stream());
    const std::string bytes = out.bytes();

    testing::Bytes first;
    // One state: a zero byte, three texts each with its u32 length in front, the time after the
    // second text, the delta as two floats, and the limitation as a u32, where disable_parent is
    // 1.
    first.u8(0).u32(4).text("tree").u32(9).text("shake.a3d").f32(1.5f).u32(4).text("bird").f32(3).f32(-2).u32(1);
    testing::Bytes second;
    second.u8(0).u32(0).u32(0).f32(0).u32(0).f32(0).f32(0).u32(0);
    testing::Bytes expected;
    // Around the states stand a zero byte and the u32 count in front and the i32 index behind.
    expected.u8(0).u32(2).text(first.str()).text(second.str()).i32(1);
    EXPECT_EQ(bytes, expected.str());
    // With these samples the sum is 1 + 4 + 46 + 29 + 4 = 84 bytes.
    EXPECT_EQ(bytes.size(), 1 + 4 + first.size() + second.size() + 4);

    // The count may come escaped: 0xFFFFFFFE, then the real count.
    testing::Bytes escaped;
    escaped.u8(0).u32(0xFFFFFFFEu).u32(2).text(first.str()).text(second.str()).i32(1);
    for (const std::string& stored : {bytes, escaped.str()}) {
        testing::BytesIn in(stored);
        AnimatedObjStates back;
        back.states.resize(5);  // replaced, not appended to
        back.load(in.stream());
        EXPECT_TRUE(in.stream());
        ASSERT_EQ(back.states.size(), 2u);
        expect_same(back.states[0], states.states[0]);
        expect_same(back.states[1], states.states[1]);
        EXPECT_EQ(back.index, 1);
    }
}

TEST(AnimatedObjStates, DamagedStreamKeepsTheWholeStatesRead)
{
    testing::BytesOut out;
    AnimatedObjStates states;
    states.states = {state("a", "x", 1, "", 0, 0, ObjNewLimitation::none),
                     state("b", "a_long_animation_name.a3d", 2, "", 0, 0, ObjNewLimitation::none)};
    states.index = 0;
    states.save(out.stream());
    const std::string bytes = out.bytes();

    // The 20 bytes are the index (4), the second state's limitation (4), its delta (8) and the
    // length of its empty obj_new_name (4). The first state is still whole and is kept; the second
    // is dropped rather than kept half filled.
    testing::BytesIn cut(bytes.substr(0, bytes.size() - 20));  // into the second state's texts
    AnimatedObjStates back;
    back.load(cut.stream());
    EXPECT_FALSE(cut.stream());
    ASSERT_EQ(back.states.size(), 1u);
    expect_same(back.states[0], states.states[0]);

    testing::Bytes huge;  // a count the bytes left cannot hold
    huge.u8(0).u32(100000000).u8(0);
    testing::BytesIn claimed(huge.str());
    // back still holds the state from the load above, so the empty list at the end shows that a
    // refused count also clears what was there.
    back.load(claimed.stream());
    EXPECT_FALSE(claimed.stream());
    EXPECT_TRUE(back.states.empty());
}

}  // namespace
}  // namespace kovra::game::logic
