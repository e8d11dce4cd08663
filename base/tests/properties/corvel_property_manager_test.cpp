/*
 * Checks a property manager that loads an XML layout into sets named by element path and writes
 * them back. open fills the sets, edits raise the modified flag, and flush or the destructor saves
 * while that flag is set. A save keeps the previous file as .bak, a damaged file is moved to a
 * .bad name on opening, and a failed save shows a message box and leaves the flag up. Since
 * destruction can write, the tests put managers in inner scopes to choose that moment and declare
 * the temporary folder first so that it outlives them.
 */
#include "base/properties/corvel_property_manager.h"
#include "base/properties/properties.h"
#include "base/properties/property.h"
#include "base/properties/property_holder.h"
#include "base/xml/xml_parser.h"

#include "platform/message_box.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using kovra::corvel::CorvelPropertyManager;
using kovra::properties::Properties;
using kovra::properties::Property;
using platform::testing::TempDir;

namespace {

// Every set as id -> (name -> value), for whole-manager comparisons.
using Snapshot = std::map<std::string, std::map<std::string, std::string>>;

// A set without properties leaves no entry, because out[id] is touched in the inner loop only.
// Comparing two snapshots therefore says nothing about empty sets.
Snapshot snapshot(const kovra::properties::PropertyManager& manager)
{
    Snapshot out;
    for (const auto& [id, set] : manager.sets())
        for (const auto& [name, property] : set->property_map())
            out[id][name] = property->value();
    return out;
}

void put(Properties& set, const std::string& name, const std::string& value)
{
    set.add_property(std::make_shared<Property>(name, value));
}

// Records the message boxes shown during a test.
class BoxRecorder {
public:
    // The handler holds a pointer to this object, so the recorder must outlive each manager that
    // may still show a box from its destructor. It answers OK at once and puts the earlier handler
    // back when it goes.
    BoxRecorder()
    {
        m_previous = platform::set_message_box_handler([this](const char* text, const char* caption, std::uint32_t style, void*) {
            boxes.push_back({text, caption, style});
            return int(platform::id_ok);
        });
    }
    ~BoxRecorder() { platform::set_message_box_handler(std::move(m_previous)); }
    struct Box {
        std::string text, caption;
        std::uint32_t style;
    };
    std::vector<Box> boxes;

private:
    platform::MessageBoxHandler m_previous;
};

// Covers the cases the loader has to tell apart: names ending in a dot, which get numbers, the
// same such name under two parents, attributes out of name order, and text bytes outside ASCII.
constexpr const char* kLayout =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
    "<root>\r\n"
    "  <menu>\r\n"
    "    <button x=\"10\" y=\"20\"/>\r\n"
    "    <item. text=\"first\"/>\r\n"
    "    <item. text=\"second\"/>\r\n"
    "    <panel color=\"255,0,0\">\r\n"
    "      <item. text=\"inner\"/>\r\n"
    "    </panel>\r\n"
    "  </menu>\r\n"
    "  <title b=\"2\" a=\"1\" caption=\"\xcf\xf0\xe8\xe2\xe5\xf2\"/>\r\n"  // "Привет" in Windows-1251
    "</root>\r\n";

}  // namespace

TEST(CorvelPropertyManager, LoadsOneSetPerElementWithAttributes)
{
    const TempDir dir;
    const auto file = dir.write("xml/properties.xml", kLayout).string();
    CorvelPropertyManager m;
    m.open(file);
    // A trailing dot is completed with a number that starts at 1 under each parent: the menu has
    // item.1 and item.2, and the item in the panel is item.1 again.
    const Snapshot expect = {
        {"root/menu/button", {{"x", "10"}, {"y", "20"}}},
        {"root/menu/item.1", {{"text", "first"}}},
        {"root/menu/item.2", {{"text", "second"}}},
        {"root/menu/panel", {{"color", "255,0,0"}}},
        {"root/menu/panel/item.1", {{"text", "inner"}}},  // counted per path
        {"root/title", {{"a", "1"}, {"b", "2"}, {"caption", "\xcf\xf0\xe8\xe2\xe5\xf2"}}},
    };
    EXPECT_EQ(snapshot(m), expect);
    // Loading must not count as an edit, or merely opening a file would rewrite it when the
    // manager goes.
    EXPECT_FALSE(m.modified());
    // Added in attribute-name order.
    const auto& order = m.find("root/title")->property_list();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front()->name(), "a");
}

TEST(CorvelPropertyManager, UnicodeFilesConvertToTheCodePage)
{
    // "<a v="й é"/>" in UTF-16: é (U+00E9) has no Windows-1251 byte; taken as the byte E9 it
    // would turn into й.
    const std::u16string text = u"\uFEFF<a v=\"\u0439 \u00E9\"/>";
    std::string bytes;
    // Puts the low byte first, which makes UTF-16LE: the leading U+FEFF becomes FF FE, the mark
    // that tells the byte order.
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    const TempDir dir;
    CorvelPropertyManager m;
    m.open(dir.write("utf16.xml", bytes).string());
    ASSERT_NE(m.find("a"), nullptr);
    EXPECT_EQ(m.find("a")->find_property("v")->value(), "\xE9 ?");
}

TEST(CorvelPropertyManager, MissingOrMalformedFilesGiveWhatCouldBeRead)
{
    const TempDir dir;
    CorvelPropertyManager m;
    // A file that does not exist is no error: the manager stays empty, and there is nothing to set
    // aside as .bad.
    m.open((dir / "absent.xml").string());
    EXPECT_TRUE(m.sets().empty());

    EXPECT_FALSE(std::filesystem::exists(dir / "absent.xml.bad"));

    const std::string broken = "<a x=\"1\"><b y=\"2\"/><c";
    // Elements that were complete before the break are kept, and the unfinished c is dropped.
    m.open(dir.write("broken.xml", broken).string());
    EXPECT_EQ(m.find("a/b")->find_property("y")->value(), "2");
    EXPECT_FALSE(m.modified());
    // The damaged file is kept aside, so saving what was read loses nothing of it.
    EXPECT_EQ(TempDir::read((dir / "broken.xml.bad").string()), broken);
    // This save writes broken.xml anew and must leave the copy set aside on opening as it was.
    m.find("a/b")->find_property("y")->set_value("3");
    m.flush();
    EXPECT_EQ(TempDir::read((dir / "broken.xml.bad").string()), broken);
}

// An earlier damaged copy stays: the next goes to the first free numbered name, by a rename,
// so a huge file is neither read nor copied.
TEST(CorvelPropertyManager, DamagedFilesGoToNumberedBadNames)
{
    const struct {
        const char* name;
        std::string text;
        std::uintmax_t size;
    } cases[] = {
        {"broken", "<a x=\"1\"><b y=\"2\"/><c", 0},
        {"huge", "<a x=\"1\"/>", std::uintmax_t{1} << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const auto file = dir.write("p.xml", c.text).string();
        // A size of 0 keeps the file as written. The other case starts with a well-formed document
        // and is stretched to 1 GiB, so it counts as damaged although its beginning can be read.
        if (c.size)
            std::filesystem::resize_file(file, c.size);
        dir.write("p.xml.bad", "earlier");
        CorvelPropertyManager m;
        m.open(file);
        // The damaged file has been renamed, so its old name is free until flush creates a new
        // file there.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(TempDir::read(file + ".bad"), "earlier");
        // "p.xml.bad" is taken, so the number goes before the ending: "p.xml.1.bad". Only sizes
        // are compared, which spares the test from reading 1 GiB.
        EXPECT_EQ(std::filesystem::file_size(file + ".1.bad"), c.size ? c.size : c.text.size());
        put(*m.create("z"), "x", "1");
        m.flush();
        EXPECT_FALSE(m.modified());
        EXPECT_EQ(std::filesystem::file_size(file + ".1.bad"), c.size ? c.size : c.text.size());
    }
}

// What stands in the file's place but cannot be read is left alone, and saving refuses to
// write over it, with the usual message.
TEST(CorvelPropertyManager, UnreadableFilesAreNeverWrittenOver)
{
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }},
        {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::string file = (dir / "p.xml").string();
        c.make(file);
        BoxRecorder recorder;
        {
            CorvelPropertyManager m;
            m.open(file);  // at once: opening the pipe would block
            EXPECT_TRUE(m.sets().empty());
            put(*m.create("a"), "x", "1");
            m.flush();
            EXPECT_TRUE(m.modified());
            // Without this the destructor would try the save again and show a second box, and the
            // count below would be 2.
            m.set_modified(false);
        }
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].text, "Properties was not saved: " + file);
        EXPECT_FALSE(std::filesystem::is_regular_file(file));
        EXPECT_FALSE(std::filesystem::exists(file + ".bad"));
        EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
    }
}

TEST(CorvelPropertyManager, WritesTheDocumentShape)
{
    CorvelPropertyManager m;
    put(*m.create("menu/button"), "y", "20");
    put(*m.find("menu/button"), "x", "10");
    put(*m.create("about"), "text", "a \"quoted\" <b> & c");
    m.create("empty");                                 // no properties: not written
    put(*m.create("list/item.2"), "v", "two");
    put(*m.create("list/item.10"), "v", "ten");        // byte order: before item.2
    put(*m.create("list/font.big"), "size", "3");       // a dot that is no number stays

    // Sets come out in byte order of their ids whatever the order of creation, and properties in
    // order of name. The number after a dot is dropped, so item.10 and item.2 both become "item.",
    // with ten first because '1' sorts before '2'. Lines end in CR LF, a blank line separates
    // top-level elements, and the last one has no line end.
    EXPECT_EQ(m.document_text(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "\r\n"
              "<about\r\n"
              "  text=\"a &quot;quoted&quot; &lt;b&gt; &amp; c\"\r\n"
              "/>\r\n"
              "\r\n"
              "<list>\r\n"
              "  <font.big\r\n"
              "    size=\"3\"\r\n"
              "  />\r\n"
              "  <item.\r\n"
              "    v=\"ten\"\r\n"
              "  />\r\n"
              "  <item.\r\n"
              "    v=\"two\"\r\n"
              "  />\r\n"
              "</list>\r\n"
              "\r\n"
              "<menu>\r\n"
              "  <button\r\n"
              "    x=\"10\"\r\n"
              "    y=\"20\"\r\n"
              "  />\r\n"
              "</menu>");
}

TEST(CorvelPropertyManager, SaveAndLoadRoundTrip)
{
    const TempDir dir;
    const auto file = dir.write("xml/properties.xml", kLayout).string();
    Snapshot before;
    {
        CorvelPropertyManager m;
        m.open(file);
        // The value holds quotes, an ampersand and a line break, which survive only if writing
        // escapes them and reading turns them back.
        put(*m.create("root/menu/panel/item.1/deep"), "quote", "say \"hi\" & go\nnext line");
        // Going past 9 is what makes byte order and number order differ, since item.10 then sorts
        // before item.2.
        for (int i = 3; i <= 11; ++i)
            put(*m.create("root/menu/item." + std::to_string(i)), "text", "n" + std::to_string(i));
        before = snapshot(m);
    }  // saved when it goes
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    // The temporary file must not be left behind, and the backup must match the original byte for
    // byte.
    EXPECT_TRUE(std::filesystem::exists(file + ".bak"));
    EXPECT_EQ(TempDir::read(file + ".bak"), kLayout);

    CorvelPropertyManager reread;
    reread.open(file);
    // Numbered elements come back numbered in the order they were written (by id bytes):
    // item.1, item.10, item.11, item.2, ... so their numbers change, their texts survive.
    std::vector<std::string> texts;
    for (int i = 1; i <= 11; ++i)
        texts.push_back(reread.find("root/menu/item." + std::to_string(i))->find_property("text")->value());
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "n10", "n11", "second", "n3", "n4", "n5", "n6", "n7", "n8", "n9"}));

    Snapshot after = snapshot(reread);
    // The numbered items of the menu were compared by text above and are taken out of both
    // snapshots, because their ids have moved. The ids are erased by exact match, so the lone item
    // in the panel stays in the comparison.
    for (int i = 1; i <= 11; ++i) {
        before.erase("root/menu/item." + std::to_string(i));
        after.erase("root/menu/item." + std::to_string(i));
    }
    EXPECT_EQ(after, before);
}

// A layout nested beyond the parser's limit gives the sets above the limit, and they are saved
// and read back whole; neither way follows the levels with calls of its own.
TEST(CorvelPropertyManager, DeepLayoutsStopAtTheParsersLimit)
{
    const TempDir dir;
    // Both depths have to exceed kMaxDepth, or the count of loaded sets below could not equal the
    // limit. The elements are never closed, so the text is also cut short.
    for (const int depth : {20000, 200000}) {
        SCOPED_TRACE(depth);
        std::string deep;
        for (int i = 0; i < depth; ++i)
            deep += "<e. x=\"" + std::to_string(i) + "\">";
        const auto file = dir.write("deep.xml", deep).string();
        Snapshot loaded;
        {
            CorvelPropertyManager m;
            m.open(file);
            loaded = snapshot(m);
            // Loading leaves the flag down, so it is raised by hand to make the destructor write
            // the file.
            m.set_modified(true);
        }  // saved when it goes
        ASSERT_EQ(loaded.size(), static_cast<std::size_t>(Tulo::XMLParser::kMaxDepth));
        // Each level has a single child, so each part of the path is "e.1". x counts levels from
        // 0: with a limit of 3 the deepest set would be "e.1/e.1/e.1" with x equal to 2.
        std::string deepest = "e.1";
        for (int i = 1; i < Tulo::XMLParser::kMaxDepth; ++i)
            deepest += "/e.1";
        EXPECT_EQ(loaded[deepest], (std::map<std::string, std::string>{{"x", std::to_string(Tulo::XMLParser::kMaxDepth - 1)}}));

        // The deep text starts with "<e. x", so these five characters show which file is in place.
        // Without the check, reading the deep file a second time would give the same sets and
        // pass.
        ASSERT_EQ(TempDir::read(file).substr(0, 5), "<?xml");  // the saved file, not the deep one
        CorvelPropertyManager reread;
        reread.open(file);
        EXPECT_EQ(snapshot(reread), loaded);
    }
}

TEST(CorvelPropertyManager, SavingTwiceKeepsOneBackupAndReadOnlyFilesAreSaved)
{
    const TempDir dir;
    const auto file = dir.write("p.xml", "<a x=\"1\"/>").string();
    // An ordinary user cannot write into a file with mode 0444, so the save has to put a new file
    // in its place.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    CorvelPropertyManager m;
    m.open(file);
    m.find("a")->find_property("x")->set_value("2");
    m.flush();
    EXPECT_FALSE(m.modified());
    EXPECT_EQ(TempDir::read(file + ".bak"), "<a x=\"1\"/>");
    // Has to be read before the next flush, which moves this text to the backup.
    const std::string second_version = TempDir::read(file);

    m.find("a")->find_property("x")->set_value("3");
    m.flush();
    // The backup goes back one save only: the original with x at 1 is gone and the version with x
    // at 2 has taken its place.
    EXPECT_EQ(TempDir::read(file + ".bak"), second_version);
    CorvelPropertyManager reread;
    reread.open(file);
    EXPECT_EQ(reread.find("a")->find_property("x")->value(), "3");
}

TEST(CorvelPropertyManager, CreatesMissingFolders)
{
    const TempDir dir;
    const auto file = (dir / "new/folder/p.xml").string();
    CorvelPropertyManager m;
    // Opening works although the folders are missing. They are created when saving, and no backup
    // appears because there was no earlier file.
    m.open(file);
    put(*m.create("a"), "x", "1");
    m.flush();
    EXPECT_FALSE(m.modified());
    EXPECT_EQ(TempDir::read(file), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n<a\r\n  x=\"1\"\r\n/>");
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
}

TEST(CorvelPropertyManager, FailedSaveKeepsTheEditsAndSaysSo)
{
    const TempDir dir;
    // A plain file stands where the path needs a folder, so the folder cannot be created and the
    // save has to fail.
    dir.write("blocker", "a file where a folder should be");
    const auto file = (dir / "blocker/p.xml").string();
    BoxRecorder recorder;
    {
        CorvelPropertyManager m;
        m.open(file);
        put(*m.create("a"), "x", "1");
        m.flush();
        EXPECT_TRUE(m.modified());  // still to be written
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].text, "Properties was not saved: " + file);
        EXPECT_EQ(recorder.boxes[0].caption, "Error");
        // The mask picks the icon bits out of the style, so the choice of buttons does not affect
        // the check.
        EXPECT_EQ(recorder.boxes[0].style & 0xF0u, std::uint32_t(platform::mb_iconinformation));
    }  // tried once more when it goes
    EXPECT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(TempDir::read(dir / "blocker"), "a file where a folder should be");
}

TEST(CorvelPropertyManager, HoldersReadLoadedValues)
{
    const TempDir dir;
    const auto file = dir.write("p.xml", kLayout).string();
    CorvelPropertyManager m;
    m.open(file);
    kovra::properties::PropertyHolder button(m, "root/menu/button");
    // The loaded 10 wins over the default. The missing w below returns its default of 64 and also
    // stores it, which is why a call that looks like a pure read raises the modified flag.
    EXPECT_EQ(button.get_value("x", "0"), "10");
    EXPECT_EQ(button.get_value("w", "64"), "64");  // a new default is a change to save
    EXPECT_TRUE(m.modified());
}
