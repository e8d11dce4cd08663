/*
 * Checks how a presentation record is read from XML, written back and reported on when the input
 * is incomplete or unknown. Reading cases pair a small element with a function that turns a fresh
 * record into the expected one, plus the exact log text. Round trips then write a filled record
 * for each output type, read it again and compare, while a separate test fixes the attribute texts
 * themselves, which a round trip cannot do. Log captures are opened just before the calls whose
 * reports are checked.
 */
#include "logic/objects_data/presentation_data.h"
#include "logic/testing/text_helpers.h"

#include "base/testing/log_capture.h"
#include "logic/objects_data/presentation_data_xml.h"
#include "logic/testing/presentation_data_xml_testing.h"

#include <gtest/gtest.h>

#include <functional>

namespace kovra::game::logic {
namespace {

using namespace kovra::game::logic::testing;

using testing::reader_of;
using testing::WrittenDocument;

// Wraps the element in a root, since read_xml is given a path such as "p" to look up below it.
std::string document(const std::string& presentation_element)
{
    return "<doc>" + presentation_element + "</doc>";
}

TEST(PresentationData, ReadsEachKeyWithItsDefaultsAndReports)
{
    // Fields that a case's function does not touch are expected to keep the values of a fresh
    // record, so each case also checks the defaults of the keys it leaves out.
    const struct {
        const char* what;
        const char* element;
        std::function<void(PresentationData&)> expect;  // changes a fresh record into the expected one
        const char* reported;  // the expectation lines written, or null for none
    } cases[] = {
        {"file name only gives the id", R"(<p file_name="barrel.png"/>)",
         [](PresentationData& p) { p.id = std::string("barrel.png"), p.file_name = "barrel.png"; }, nullptr},
        {"id without file name", R"(<p id="barrel"/>)", [](PresentationData& p) { p.id = std::string("barrel"); },
         "xml_reader.exists(value_xml_path)"},
        {"old box flag overrides the region type",
         R"(<p id="a" file_name="a.png" take_by_box="true" taking_region_type="take_by_box"><taking_box center_shift="1;1" size="2;2"/></p>)",
         [](PresentationData& p) { p.id = std::string("a"), p.file_name = "a.png", p.taking_region_type = take_by_image_box; },
         nullptr},
        {"taking box from centre shift and size",
         R"(<p id="a" file_name="a.png" taking_region_type="take_by_box"><taking_box center_shift="10; 20" size="30; 40"/></p>)",
         [](PresentationData& p) {
             // The first pair is used as the box's starting corner and the size is added to it: 10
             // + 30 = 40 and 20 + 40 = 60. The record holds the two corners, not a corner and a
             // size.
             p.id = std::string("a"), p.file_name = "a.png", p.taking_region_type = take_by_box;
             p.taking_box = {10, 20, 40, 60};
         },
         nullptr},
        {"taking box missing", R"(<p id="a" file_name="a.png" taking_region_type="take_by_box"/>)",
         [](PresentationData& p) { p.id = std::string("a"), p.file_name = "a.png", p.taking_region_type = take_by_box; },
         "xml_reader.exists(center_shift_key) && xml_reader.exists(size_key)"},
        {"unknown region type", R"(<p id="a" file_name="a.png" taking_region_type="by_magic"/>)",
         [](PresentationData& p) { p.id = std::string("a"), p.file_name = "a.png"; }, "Not exists string = by_magic"},
        {"junction point is read as integers", R"(<p id="a" file_name="a.png" junction_point="12.7; 3"/>)",
         [](PresentationData& p) { p.id = std::string("a"), p.file_name = "a.png", p.junction_point = {12, 3}; },
         nullptr},
        {"plain values",
         R"(<p id="a" file_name="a.png" title_key="t_a" takeable="false" num_rows="4" animation_looped="false" animation_cycles_interval="0.5; 2" synchronize_animation_frames_with_obj="clock" additive="true" tip_progress="0.75" play_time="2.5"/>)",
         [](PresentationData& p) {
             // Each attribute here that has a visible default is given a different value, such as
             // num_rows 4 or takeable false, so a key that is skipped shows up as a difference.
             p.id = std::string("a"), p.file_name = "a.png", p.title_key = std::string("t_a"), p.takeable = false;
             p.num_rows = 4, p.animation_looped = false, p.animation_cycles_interval = {0.5f, 2};
             p.synchronize_animation_frames_with_obj = "clock", p.additive = true, p.tip_progress = 0.75f;
             p.play_time = 2.5f;
         },
         nullptr},
        {"keys up to the first gap", R"(<p id="a" file_name="a.png" key0="red" key2="blue"/>)",
         [](PresentationData& p) { p.id = std::string("a"), p.file_name = "a.png", p.keys = keys_of({"red"}); }, nullptr},
        {"light source with its defaults",
         R"(<p id="a" file_name="a.png"><light_source presentation_id="candle" fire_point="3.9;4"/></p>)",
         [](PresentationData& p) {
             // The fire point is cut to integers, 3.9 becoming 3 and not 4. The draw order and
             // switching fields keep what a new LightSource holds, and leaving them out is not
             // reported.
             p.id = std::string("a"), p.file_name = "a.png";
             p.light_source = std::make_shared<presentation_data::LightSource>();
             p.light_source->presentation_id = std::string("candle"), p.light_source->fire_point = {3, 4};
         },
         nullptr},
        {"light source draw order not in the table",
         R"(<p id="a" file_name="a.png"><light_source presentation_id="candle" draw_order="sideways" turn_on_obj_key="match" turn_off_available="true"/></p>)",
         [](PresentationData& p) {
             // Two problems are reported in reading order: first the missing fire point, then the
             // unknown draw order, which falls back to above_obj. The values that follow are still
             // read. The expected text spells out the second "EXPECT: " itself, because the loop
             // below adds the prefix once.
             p.id = std::string("a"), p.file_name = "a.png";
             p.light_source = std::make_shared<presentation_data::LightSource>();
             p.light_source->presentation_id = std::string("candle"), p.light_source->draw_order = above_obj;
             p.light_source->turn_on_obj_key = "match", p.light_source->turn_off_available = true;
         },
         "xml_reader.exists(fire_point_key)\nEXPECT: Not exists string = sideways"},
        {"rain without darkening speed or raining interval",
         R"(<p id="a" file_name="a.png" out_type="rain"><rain_data drop_image_path="d.png" speed_interval="1;2" angle_interval="-5;5" num_per_sec="30" drop_landing_animation_center="3;4" between_rainings_time_interval="6;7"><darkening_animation_data><key_0 time="1" value="0.5"/></darkening_animation_data></rain_data></p>)",
         [](PresentationData& p) {
             // The two omitted rain values keep their defaults without a report, unlike a missing
             // fire point. Key 0 of the darkening animation becomes the pair of time 1 and value
             // 0.5.
             p.id = std::string("a"), p.file_name = "a.png", p.out_type = out_rain;
             p.rain_data.drop_image_path = "d.png", p.rain_data.speed_interval = {1, 2};
             p.rain_data.angle_interval = {-5, 5}, p.rain_data.num_per_sec = 30;
             p.rain_data.drop_landing_animation_center = {3, 4}, p.rain_data.between_rainings_time_interval = {6, 7};
             p.rain_data.darkening_animation_data.keys = {{1, 0.5f}};
         },
         nullptr},
        {"cyclic output", R"(<p id="a" file_name="a.png" out_type="cyclic"><cyclic_out_data cycle_time="1.5" output_size="64;32"/></p>)",
         [](PresentationData& p) {
             // The record stores the output size before the cycle time, the reverse of the
             // attribute order in the element.
             p.id = std::string("a"), p.file_name = "a.png", p.out_type = out_cyclic;
             p.cyclic_out_data = {{64, 32}, 1.5f};
         },
         nullptr},
        {"compound part without shift ends the parts",
         R"(<p id="a" file_name="a.png" out_type="compound"><compound_out_data install_parts_in_order="true"><part_0 file_name="p0.png" shift="1.5;2"/><part_1 file_name="p1.png"/><part_2 file_name="p2.png" shift="0;0"/></compound_out_data></p>)",
         [](PresentationData& p) {
             // Reading stops at part_1, which has no shift, so the complete part_2 is dropped too
             // and one part remains. The end of the list is silent: nothing is reported.
             p.id = std::string("a"), p.file_name = "a.png", p.out_type = out_compound;
             p.compound_out_data = {{{"p0.png", {1.5f, 2}}}, true};
         },
         nullptr},
        {"3d animation reads nothing more",
         R"(<p id="a" file_name="a.png" out_type="animation_3d"><cyclic_out_data cycle_time="9" output_size="1;1"/></p>)",
         [](PresentationData& p) { p.id = std::string("a"), p.file_name = "a.png", p.out_type = out_animation_3d; },
         nullptr},
        {"unknown output type", R"(<p id="a" file_name="a.png" out_type="Rain"/>)",
         [](PresentationData& p) { p.id = std::string("a"), p.file_name = "a.png"; },
         "Not exists OutType for string = Rain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The text is parsed before the log capture opens, so the captured text belongs to
        // read_xml alone.
        const auto reader = reader_of(document(c.element));
        const kovra::testing::LogCapture log;
        PresentationData read;
        // Fatal for the case if nothing could be read, since comparing a fresh record would then
        // just add noise.
        ASSERT_TRUE(read.read_xml(reader, "p"));
        PresentationData expected;
        c.expect(expected);
        // The two records own separate LightSource objects, so this passes only if equality
        // compares the light sources by content and not by pointer.
        EXPECT_EQ(read, expected);
        // Compares the whole log, so an additional report fails as surely as a missing one. Cases
        // marked null require silence.
        EXPECT_EQ(log.text(), c.reported ? std::string("EXPECT: ") + c.reported + "\n" : "");
    }
}

TEST(PresentationData, WithoutIdOrFileNameNothingIsRead)
{
    // Title and row count are present here, yet with neither id nor file name the call must return
    // false before storing either of them. It logs nothing, so callers have the return value alone
    // to go by.
    const auto reader = reader_of(document(R"(<p title_key="t" num_rows="3"/>)"));
    const kovra::testing::LogCapture log;
    PresentationData read;
    EXPECT_FALSE(read.read_xml(reader, "p"));
    EXPECT_EQ(read, PresentationData());
    EXPECT_EQ(log.text(), "");
}

TEST(PresentationData, ReadingAgainReplacesLightSourceKeysAndPartsButNotOmittedValues)
{
    PresentationData p;
    ASSERT_TRUE(p.read_xml(
        reader_of(document(R"(<p id="a" file_name="a.png" num_rows="3" key0="old" out_type="compound"><light_source presentation_id="l1" fire_point="1;1"/><compound_out_data><part_0 file_name="o.png" shift="1;1"/></compound_out_data></p>)")),
        "p"));
    // Holding the first light source keeps its memory in use, so the new one cannot land at the
    // same address and make the pointer comparison below misleading.
    const auto first_light = p.light_source;
    ASSERT_TRUE(p.read_xml(
        reader_of(document(R"(<p id="a" file_name="a.png" key0="new" out_type="compound"><light_source presentation_id="l2" fire_point="2;2"/><compound_out_data><part_0 file_name="n.png" shift="2;2"/></compound_out_data></p>)")),
        "p"));
    EXPECT_EQ(p.keys, keys_of({"new"}));
    // The parts are replaced, not appended to: a second read that kept the old list would give
    // o.png and n.png.
    EXPECT_EQ(p.compound_out_data.parts, (std::vector<CompoundPart>{{"n.png", {2, 2}}}));
    ASSERT_TRUE(p.light_source);
    // The reader must allocate a new light source instead of overwriting the shared one, or other
    // holders of the old pointer would see it change.
    EXPECT_NE(p.light_source, first_light);
    EXPECT_EQ(p.light_source->presentation_id, BasicStrDup<char>(std::string("l2")));
    EXPECT_EQ(p.num_rows, 3);  // a key left out keeps what was read before
}

// Builds a record whose values stand apart from a fresh one's, such as num_rows 2 against 1,
// play_time 0.4 against 1 and takeable false against true. A field that is not written or not read
// then breaks the round trip. A new field of the record should be given such a value here as well.
PresentationData full_record(OutType type)
{
    PresentationData p;
    p.id = std::string("rec");
    p.file_name = "objects/rec.png";
    p.junction_point = {12, -3};
    p.additive = true;
    p.num_rows = 2;
    p.play_time = 0.4f;
    p.animation_looped = false;
    p.animation_cycles_interval = {1.25f, 3};
    p.synchronize_animation_frames_with_obj = "clock";
    p.title_key = std::string("t_rec");
    p.takeable = false;
    p.tip_progress = 0.125f;
    p.taking_region_type = take_by_box;
    // Negative and positive coordinates together exercise the conversion both ways: the box is
    // written as corner (-5, 6) with size (30, 40) and must come back as the same two corners.
    p.taking_box = {-5, 6, 25, 46};
    p.keys = keys_of({"b", "a", "c"});
    p.light_source = std::make_shared<presentation_data::LightSource>(
        presentation_data::LightSource{std::string("candle"), {7, 8}, above_obj, "match", true});
    p.out_type = type;
    // Fills the data of the chosen output alone. Data set for another output would not survive the
    // trip when the reader skips it, as it does for a 3d animation, and the comparison would fail.
    switch (type) {
    case out_cyclic:
        p.cyclic_out_data = {{64, 48}, 2.5f};
        break;
    case out_rain:
        p.rain_data = {"drop.png", "land.png", {1, 2}, {-0.5f, 0.5f}, 40, 9.75f, 0.3f, {4, 5}, {1, 10}, {2, 20},
                       "dark.png", {}, 0.5f};
        // The keys are set after the aggregate assignment above, which resets the whole rain data
        // and would wipe them.
        p.rain_data.darkening_animation_data.keys = {{0, 0}, {1, 0.75f}};
        break;
    case out_compound:
        p.compound_out_data = {{{"p0.png", {1.5f, -2}}, {"p1.png", {0, 3}}}, true};
        break;
    // These two outputs have no data of their own to fill. They are listed so that the switch
    // names each output type.
    case out_usual:
    case out_animation_3d:
        break;
    }
    return p;
}

TEST(PresentationData, WrittenRecordsReadBackTheSameForEveryOutput)
{
    for (const OutType type : {out_usual, out_cyclic, out_rain, out_animation_3d, out_compound}) {
        SCOPED_TRACE(out_type_to_str(type));
        const PresentationData written = full_record(type);
        WrittenDocument doc;
        // The record is written several levels deep, and the same path is used to read it back, so
        // writer and reader have to agree on how nested paths are resolved.
        written.write_xml(presentation_xml::node_at(*doc.root, "obj0/state_0/presentation"));
        // Must follow write_xml, since the reader is made from the document as it stands at this
        // moment.
        const auto reader = doc.reread();
        const kovra::testing::LogCapture log;
        PresentationData back;
        ASSERT_TRUE(back.read_xml(reader, "obj0/state_0/presentation"));
        EXPECT_EQ(back, written);
        // A record written by this code must also read back without reports, so each key the
        // reader insists on has to be among those written.
        EXPECT_EQ(log.text(), "");
    }
}

TEST(PresentationData, WritesTheFileForms)
{
    PresentationData p;
    p.id = std::string("a");
    p.file_name = "a.png";
    p.tip_progress = 0.25f;
    p.taking_region_type = take_by_box;
    // Corners (10, 20) and (40, 60), which the file form checked below turns into a corner and a
    // size.
    p.taking_box = {10, 20, 40, 60};
    p.out_type = out_animation_3d;
    corvel::xml::Node node("presentation");
    p.write_xml(node);

    const struct {
        const char* name;
        const char16_t* value;
    } attributes[] = {
        {"id", u"a"},          {"file_name", u"a.png"},           {"title_key", u""},
        {"takeable", u"true"}, {"taking_region_type", u"take_by_box"}, {"junction_point", u"0; 0"},
        {"num_rows", u"1"},    {"animation_looped", u"true"},     {"animation_cycles_interval", u"0; 0"},
        {"additive", u"false"}, {"tip_progress", u"0.25"},        {"play_time", u"1"},
        {"out_type", u"animation_3d"}, {"synchronize_animation_frames_with_obj", u""},
    };
    // The count catches an attribute that is written but not listed above. Defaults and empty
    // texts are expected as well, so a key is not left out for having nothing special to say.
    EXPECT_EQ(node.attributes().size(), std::size(attributes));
    for (const auto& a : attributes) {
        SCOPED_TRACE(a.name);
        // Stops before the dereference below if the attribute is missing.
        ASSERT_NE(node.find_attribute(a.name), nullptr);
        EXPECT_EQ(node.find_attribute(a.name)->value(), a.value);
    }
    ASSERT_EQ(node.children().size(), 1u);  // no output data for a 3d animation
    const auto& box = *node.children()[0];
    EXPECT_EQ(box.name(), "taking_box");
    // Despite its name, center_shift carries the box's first corner, the same reading as on input.
    EXPECT_EQ(box.find_attribute("center_shift")->value(), u"10; 20");
    // The size is the difference of the corners: 40 - 10 = 30 and 60 - 20 = 40.
    EXPECT_EQ(box.find_attribute("size")->value(), u"30; 40");
}

TEST(PresentationData, EnumerationTexts)
{
    // Each pair is checked in both directions, so a text changed on one side alone fails. These
    // texts are stored in files, and altering one stops existing files from being understood.
    const struct {
        OutType type;
        const char* text;
    } out_types[] = {{out_usual, "usual"}, {out_cyclic, "cyclic"}, {out_rain, "rain"},
                     {out_animation_3d, "animation_3d"}, {out_compound, "compound"}};
    for (const auto& c : out_types) {
        EXPECT_EQ(out_type_to_str(c.type), c.text);
        EXPECT_EQ(out_type_from_str(c.text), c.type);
    }
    // Opened after the valid conversions, so the count below concerns the bad value.
    const kovra::testing::LogCapture log;
    // 7 matches no output type. The conversion must answer with an empty text and a report naming
    // the number, instead of reading past a table.
    EXPECT_EQ(out_type_to_str(static_cast<OutType>(7)), "");
    EXPECT_EQ(log.count("Not exists string for OutType = 7"), 1);
    EXPECT_EQ(taking_region_type_to_str(take_by_image_box), "take_by_image_box");
    EXPECT_EQ(taking_region_type_from_str("take_by_box"), take_by_box);
    EXPECT_EQ(draw_order_to_str(below_obj), "below_obj");
    // A negative value must be caught like one that is too large, and gives the empty text too.
    EXPECT_EQ(draw_order_to_str(static_cast<DrawOrder>(-1)), "");
}

}  // namespace
}  // namespace kovra::game::logic
