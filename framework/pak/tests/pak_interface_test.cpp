/*
 * Exercises the pack layer end to end: packs are made with PakWriter or byte by byte, written to a
 * temporary folder, added with AddPack and read back through the entry operations. Most tests
 * start from PakFixture, whose names lie partly in the pack, partly on disk and, for shared.txt,
 * in both, so the bytes read tell which source answered. Packs built by hand cover names and
 * damage that the writer does not produce. The later tests pin the writer's exact layout and the
 * registration that ReadWholeFile relies on.
 */
#include "framework/pak/pak_interface.h"

#include "framework/util/buffer.h"
#include "framework/pak/pak_format.h"
#include "framework/pak/pak_writer.h"
#include "framework/pak/whole_file.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::testing::TempDir;

// A data folder with "main.pak" (written by the pack writer) and a few loose files.
struct PakFixture {
    // Each entry gets a time of its own, so a search result can be matched to its entry:
    // images/a.png carries 44.
    PakFixture()
    {
        Tulo::PakWriter writer;
        writer.Add("images/Button.png", "button", 11);
        writer.Add("images/sub/b.png", "bb", 22);
        writer.Add("images/sub/c.png", "ccc", 33);
        writer.Add("images/a.png", "aaaa", 44);
        writer.Add("text/ten.bin", "0123456789", 55);
        writer.Add("text/lines.txt", "ab\r\ncd", 66);
        // The length is passed because the bytes contain zeros: three 16-bit units (A, 13, B) and
        // an odd byte, Z.
        writer.Add("text/wide.bin", std::string("A\0\r\0B\0Z", 7), 77);
        writer.Add("shared.txt", "from the pack", 88);
        data.write("main.pak", writer.Build());
        // The same name as a pack entry, with other content, to show which of the two is read.
        data.write("shared.txt", "from the disk");
        data.write("loose/Only On Disk.txt", "loose bytes");
        data.write("images/zz_loose.png", "z");
    }

    // Tests declare the fixture before the layer, so the layer is destroyed first and this folder
    // object after it.
    TempDir data;
};

// Reads from the current position in chunks of 3, so longer entries take several calls: ten bytes
// come as 3, 3, 3 and 1, then 0 ends the loop. The element size of 1 matters, since only whole
// elements are counted and a short last chunk would otherwise be lost.
std::string read_all(Tulo::PakInterface& pak, kovra::PakFile* file)
{
    std::string out;
    char chunk[3];
    while (const std::size_t n = pak.ReadEntry(chunk, 1, sizeof chunk, file))
        out.append(chunk, n);
    return out;
}

std::string read_file(Tulo::PakInterface& pak, const std::string& name)
{
    kovra::PakFile* file = pak.OpenEntry(name.c_str(), "rb");
    if (!file)
        return "<none>";
    std::string bytes = read_all(pak, file);
    pak.CloseEntry(file);
    return bytes;
}

}  // namespace

// Names are compared as keys, so case and separators do not matter. The folder "other" exists
// nowhere: ".." is resolved in the text of the name, without asking the disk. The last case lies
// in neither source and must give null.
TEST(PakInterface, FindsEntriesHoweverNamed)
{
    PakFixture f;
    Tulo::PakInterface pak(f.data.path().string());
    // A relative pack path is looked for in the data folder, where the fixture wrote the file.
    ASSERT_TRUE(pak.AddPack("main.pak"));
    const struct { std::string name; const char* bytes; } cases[] = {
        {"images/Button.PNG", "button"},
        {"IMAGES//button.png", "button"},
        {"images\\sub\\..\\button.png", "button"},
        {"other/../images/button.png", "button"},
        {(f.data / "Images/BUTTON.png").string(), "button"},  // the data folder's prefix is dropped
        {"shared.txt", "from the pack"},                     // the pack before the disk
        {"loose\\only on disk.TXT", "loose bytes"},          // disk: any separator, any case
        {"images/missing.png", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_file(pak, c.name), c.bytes);
    }
}

// No pack is needed, as the key comes from the text and the data folder alone. A ".." with no
// folder before it stays in the key, so "a/../../c" gives "..\C" instead of losing the climb. Only
// a component that is exactly ".." climbs, which is why "a/..b" is kept, and "a/b/.." leaves its
// trailing separator.
TEST(PakInterface, NameNormalisation)
{
    PakFixture f;
    Tulo::PakInterface pak(f.data.path().string());
    const struct { const char* name; const char* key; } cases[] = {
        {"images/Button.PNG", "IMAGES\\BUTTON.PNG"}, {"a//b\\\\c", "A\\B\\C"}, {"a/b/../c", "A\\C"},
        {"a/../../c", "..\\C"}, {"../x", "..\\X"}, {"a/..b", "A\\..B"}, {"a/b/..", "A\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pak.NormaliseName(c.name), c.key) << c.name;
}

// Modes other than "r", "rb" and "rt" pass the pack by, so "wb" reaches the loose file although an
// entry has the same name.
TEST(PakInterface, WriteModesGoToTheDisk)
{
    PakFixture f;
    Tulo::PakInterface pak(f.data.path().string());
    ASSERT_TRUE(pak.AddPack("main.pak"));
    kovra::PakFile* file = pak.OpenEntry("shared.txt", "wb");
    ASSERT_NE(file, nullptr);
    pak.CloseEntry(file);
    EXPECT_EQ(TempDir::read(f.data / "shared.txt"), "");  // the loose file was truncated
    // The entry still hides the loose file when reading, so what is written under an entry's name
    // is not what a later read gives.
    EXPECT_EQ(read_file(pak, "shared.txt"), "from the pack");
}

// The ten-byte entry is opened once and the steps build on each other: 4 from the start, then 3
// from the current position gives 7, and -100 from there stops at 0.
TEST(PakInterface, SeekClampsToTheEntry)
{
    PakFixture f;
    Tulo::PakInterface pak(f.data.path().string());
    ASSERT_TRUE(pak.AddPack("main.pak"));
    kovra::PakFile* file = pak.OpenEntry("text/ten.bin", "r");
    ASSERT_NE(file, nullptr);
    const struct { std::int64_t offset; int origin; std::int64_t position; } steps[] = {
        {-4, 2, 6}, {5, 2, 10}, {-3, 0, 0}, {4, 0, 4}, {3, 1, 7}, {-100, 1, 0}, {100, 1, 10}, {0, 2, 10},
    };
    for (const auto& s : steps) {
        // A clamped seek also answers 0, so only TellEntry shows where it ended.
        EXPECT_EQ(pak.SeekEntry(file, s.offset, s.origin), 0);
        EXPECT_EQ(pak.TellEntry(file), s.position) << s.offset << " from " << s.origin;
    }
    // The last step left the position at 10, the size. For an entry that alone is the end; no read
    // has to fail first, as it must with the C runtime's feof.
    EXPECT_TRUE(pak.IsEntryAtEnd(file));
    ASSERT_EQ(pak.SeekEntry(file, 6, 0), 0);
    EXPECT_FALSE(pak.IsEntryAtEnd(file));
    char buffer[12] = {};
    EXPECT_EQ(pak.ReadEntry(buffer, 3, 4, file), 1u);  // four bytes left: one whole element
    // The bytes of the incomplete second element are copied too, and the position moves past them,
    // though they are not counted.
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(pak.TellEntry(file), 10);
    EXPECT_EQ(pak.ReadEntry(buffer, 0, 4, file), 0u);
    pak.CloseEntry(file);
}

// Goes through "ab\r\ncd" by character and by line, then through the odd-sized entry in 16-bit
// units. The calls share one position, so their order matters.
TEST(PakInterface, CharactersAndLines)
{
    PakFixture f;
    Tulo::PakInterface pak(f.data.path().string());
    ASSERT_TRUE(pak.AddPack("main.pak"));
    kovra::PakFile* file = pak.OpenEntry("text/lines.txt", "rt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(pak.GetEntryChar(file), 'a');
    EXPECT_EQ(pak.UngetEntryChar('a', file), 'a');
    EXPECT_EQ(pak.TellEntry(file), 0);
    EXPECT_EQ(pak.UngetEntryChar('a', file), 'a');  // not below the start
    EXPECT_EQ(pak.TellEntry(file), 0);
    // Room for three bytes and the terminator: "ab" and its line feed fit only because the
    // carriage return takes no place.
    char line[4];
    ASSERT_NE(pak.GetEntryLine(line, 4, file), nullptr);
    EXPECT_STREQ(line, "ab\n");  // the carriage return is dropped
    // The last line has no line feed and stops at the end of the entry. Only the call after it
    // gives null, so a loop until null loses nothing.
    ASSERT_NE(pak.GetEntryLine(line, 4, file), nullptr);
    EXPECT_STREQ(line, "cd");
    EXPECT_EQ(pak.GetEntryLine(line, 4, file), nullptr);
    EXPECT_EQ(pak.GetEntryChar(file), -1);
    EXPECT_EQ(pak.UngetEntryChar(-1, file), -1);  // the end is not pushed back
    EXPECT_EQ(pak.GetEntryChar(file), -1);
    // Offset 1 is 'b'; the two bytes after it are 13 and 10.
    ASSERT_EQ(pak.SeekEntry(file, 1, 0), 0);
    EXPECT_EQ(pak.GetEntryChar(file), 'b');
    EXPECT_EQ(pak.GetEntryChar(file), '\n');  // the carriage return is skipped
    pak.CloseEntry(file);

    // Low byte first, the units are 41 00, 0D 00 and 42 00, with a single 5A left over.
    file = pak.OpenEntry("text/wide.bin", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(pak.GetEntryWideChar(file), u'A');
    EXPECT_EQ(pak.GetEntryWideChar(file), u'B');  // a unit of 13 is skipped
    EXPECT_EQ(pak.GetEntryWideChar(file), 0xFFFF);  // one byte left counts as the end
    pak.CloseEntry(file);
}

// The same calls on a file from the disk, with no pack added, since callers cannot tell the two
// kinds apart. "LOOSE" has to find the folder "loose" even where the file system minds case.
TEST(PakInterface, LooseFilesReadAlike)
{
    PakFixture f;
    f.data.write("loose/lines.txt", "ab\r\ncd");
    Tulo::PakInterface pak(f.data.path().string());
    kovra::PakFile* file = pak.OpenEntry("LOOSE/lines.txt", "r");
    ASSERT_NE(file, nullptr);
    char line[8];
    ASSERT_NE(pak.GetEntryLine(line, 8, file), nullptr);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(pak.GetEntryChar(file), 'c');
    EXPECT_EQ(pak.UngetEntryChar('c', file), 'c');
    EXPECT_EQ(pak.GetEntryChar(file), 'c');
    EXPECT_EQ(pak.SeekEntry(file, 0, 2), 0);
    // Positions count the bytes as stored, so the carriage return is one of the six; only
    // character and line reads drop it.
    EXPECT_EQ(pak.TellEntry(file), 6);
    EXPECT_EQ(pak.GetEntryChar(file), -1);
    EXPECT_TRUE(pak.IsEntryAtEnd(file));
    pak.CloseEntry(file);
    EXPECT_EQ(pak.OpenEntry("loose", "rb"), nullptr);  // a folder is not a file
}

// The data folder here is the fixture's subfolder "sub". The files one level up really exist, so a
// false answer for "../shared.txt" means refused and not merely missing.
TEST(PakInterface, LooseFilesStayInsideTheDataFolder)
{
    PakFixture f;
    const TempDir outside;
    const auto secret = outside.write("secret.txt", "secret");
    f.data.write("sub/inner.txt", "inner");
    Tulo::PakInterface pak((f.data / "sub").string());
    const struct { std::string name; bool reachable; } cases[] = {
        {"inner.txt", true},
        {"./x/../INNER.txt", true},
        {"../shared.txt", false},
        {"..\\..\\etc\\passwd", false},
        {"x/../../shared.txt", false},
        {secret.string(), false},
        {(f.data / "sub/inner.txt").string(), true},
        {(f.data / "sub/../shared.txt").string(), false},
        {"C:\\Windows\\win.ini", false},
        {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The existence check, reading and writing must agree on each name, or one of them would
        // be a way around the other two.
        EXPECT_EQ(pak.EntryExists(c.name.c_str()), c.reachable);
        kovra::PakFile* file = pak.OpenEntry(c.name.c_str(), "rb");
        EXPECT_EQ(file != nullptr, c.reachable);
        // For a refused name this passes null, so CloseEntry has to accept it.
        pak.CloseEntry(file);
        // Append mode creates a missing file but keeps the bytes of an existing one, so the
        // earlier cases do not spoil the later ones.
        file = pak.OpenEntry(c.name.c_str(), "ab");  // nor written
        EXPECT_EQ(file != nullptr, c.reachable);
        pak.CloseEntry(file);
    }
    EXPECT_EQ(TempDir::read(secret), "secret");
    // What counts is the folder and not the absolute form: the very name refused above is
    // reachable once its folder is allowed.
    pak.AllowFolder(outside.path().string());
    EXPECT_TRUE(pak.EntryExists(secret.string().c_str()));
}

// The first name lies only in the pack, the second only on disk, so both sources are asked.
TEST(PakInterface, ExistsAsksThePackThenTheDisk)
{
    PakFixture f;
    Tulo::PakInterface pak(f.data.path().string());
    ASSERT_TRUE(pak.AddPack("main.pak"));
    EXPECT_TRUE(pak.EntryExists("Images/Sub/C.png"));
    EXPECT_TRUE(pak.EntryExists("loose/only on disk.txt"));
    // A folder counts as existing, though OpenEntry gives null for one. A true answer is therefore
    // no promise that the name can be opened.
    EXPECT_TRUE(pak.EntryExists("loose"));
    EXPECT_FALSE(pak.EntryExists("images/sub/d.png"));
    EXPECT_FALSE(pak.EntryExists(nullptr));
}

// Pack results come upper-cased and in name order, disk results in their own spelling. A subfolder
// of the pack is reported once however many entries it holds: SUB stands for two. As in Windows
// searches, "*.*" also matches names without a dot, such as SUB.
TEST(PakInterface, SearchReportsThePackThenTheDisk)
{
    PakFixture f;
    Tulo::PakInterface pak(f.data.path().string());
    ASSERT_TRUE(pak.AddPack("main.pak"));
    const struct { const char* pattern; std::vector<std::string> found; } cases[] = {
        {"images/*.*", {"A.PNG", "BUTTON.PNG", "SUB/", "zz_loose.png", "./", "../"}},
        {"images/*.png", {"A.PNG", "BUTTON.PNG", "zz_loose.png"}},
        {"IMAGES\\SUB\\*", {"B.PNG", "C.PNG"}},
        {"images/a.png", {}},              // no '*': only the disk, which has no such file
        {"images/zz_loose.png", {"zz_loose.png"}},
        {"nothing/*", {}},
        {"../*", {}},                      // the disk search stays inside the data folder too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<std::string> found;
        Tulo::PakFindData data;
        Tulo::PakFindHandle* search = pak.FindFirstEntry(c.pattern, &data);
        EXPECT_EQ(search != nullptr, !c.found.empty());
        if (!search)
            continue;
        // FindFirstEntry has already filled in the first result, so it is recorded before the
        // search is asked for the next.
        do
            found.push_back(data.fileName + ((data.attributes & Tulo::kFileAttributeDirectory) ? "/" : ""));
        while (pak.FindNextEntry(search, &data));
        EXPECT_TRUE(pak.CloseEntryFind(search));
        std::vector<std::string> expected = c.found;
        // The disk lists "." and ".." among its names in name order.
        std::sort(found.begin() + std::min<std::size_t>(found.size(), 3), found.end());
        std::sort(expected.begin() + std::min<std::size_t>(expected.size(), 3), expected.end());
        EXPECT_EQ(found, expected);
    }
    Tulo::PakFindData data;
    Tulo::PakFindHandle* search = pak.FindFirstEntry("images/*.png", &data);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(data.fileSizeLow, 4u);  // A.PNG, with its recorded time
    EXPECT_EQ(data.lastWriteTime, 44u);
    // A pack stores one time for each entry, and the search reports it as the creation time too.
    EXPECT_EQ(data.creationTime, 44u);
    pak.CloseEntryFind(search);
}

// Adding a pack also makes an entry under the pack file's own name, which gives the whole file
// unscrambled. The loose main.pak holds the scrambled bytes, so equality here shows that the pack
// layer's entry answered and not the disk.
TEST(PakInterface, ThePackFileItselfIsAnEntry)
{
    PakFixture f;
    Tulo::PakInterface pak(f.data.path().string());
    ASSERT_TRUE(pak.AddPack("main.pak"));
    std::string stored = TempDir::read(f.data / "main.pak");
    // XOR with the same key a second time restores the plain bytes.
    for (char& c : stored)
        c = static_cast<char>(c ^ Tulo::kPakKey);
    EXPECT_EQ(read_file(pak, "main.pak"), stored);
}

// A damaged pack must add nothing at all. Each case changes or cuts one part of a small good pack,
// and the good one is run as well to show that the damage is what causes the refusal.
TEST(PakInterface, DamagedPacksAreRefusedWhole)
{
    // Takes the plain bytes and scrambles them as Build does, so the cases can be written
    // readably.
    auto pack = [](std::vector<std::uint8_t> plain) {
        std::string bytes;
        for (std::uint8_t b : plain)
            bytes.push_back(static_cast<char>(b ^ Tulo::kPakKey));
        return bytes;
    };
    // Four bytes of signature and four of version, low byte first; the version is 0.
    const std::vector<std::uint8_t> header = {0xC0, 0x4A, 0xC0, 0xBA, 0, 0, 0, 0};
    auto with_header = [&](std::vector<std::uint8_t> rest) {
        std::vector<std::uint8_t> all = header;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    // One entry "A" of 2 bytes, time 0: flags, length, name, size, time.
    const std::vector<std::uint8_t> entry_a = {0, 1, 'A', 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // 26 bytes in all: 8 of header, 15 of entry, the end mark and 2 of data.
    std::vector<std::uint8_t> good = with_header(entry_a);
    good.insert(good.end(), {0x80, 'h', 'i'});
    // "unscrambled" holds the good bytes without the XOR, "name cut" announces 5 bytes but has 2,
    // and the last case claims 0xFFFFFFFF bytes of data where none follow the end mark.
    const struct { const char* what; std::string bytes; bool ok; } cases[] = {
        {"good", pack(good), true},
        {"empty", "", false},
        {"short", pack({0xC0, 0x4A, 0xC0}), false},
        {"unscrambled", std::string(good.begin(), good.end()), false},
        {"version 1", pack({0xC0, 0x4A, 0xC0, 0xBA, 1, 0, 0, 0, 0x80}), false},
        {"no end of directory", pack(with_header(entry_a)), false},
        {"name cut", pack(with_header({0, 5, 'A', 'B'})), false},
        {"size cut", pack(with_header({0, 1, 'A', 2, 0})), false},
        {"data cut", pack([&] { auto v = good; v.pop_back(); return v; }()), false},
        {"size beyond the file", pack(with_header({0, 1, 'A', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x80})), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder and layer for each case, so that an entry from the good pack cannot
        // answer for a damaged one.
        const TempDir data;
        data.write("test.pak", c.bytes);
        Tulo::PakInterface pak(data.path().string());
        EXPECT_EQ(pak.AddPack("test.pak"), c.ok);
        // Nothing of a refused pack is reachable, not even the entries before the damage.
        EXPECT_EQ(read_file(pak, "a"), c.ok ? "hi" : "<none>");
    }
    const TempDir data;
    Tulo::PakInterface pak(data.path().string());
    EXPECT_FALSE(pak.AddPack("missing.pak"));
}

// A pack whose entries are given as they are stored, unchecked by the writer.
std::string raw_pack(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The length is given because the literal contains zeros, which would otherwise end the string
    // after the signature.
    std::string plain("\xC0\x4A\xC0\xBA\0\0\0\0", 8);
    for (const auto& [name, bytes] : entries) {
        plain += '\0';
        // One byte, unchecked here, so the names passed in must stay below 256 bytes.
        plain += static_cast<char>(name.size());
        plain += name;
        for (int shift = 0; shift < 32; shift += 8)
            plain += static_cast<char>(bytes.size() >> shift);
        plain.append(8, '\0');
    }
    plain += '\x80';
    for (const auto& entry : entries)
        plain += entry.second;
    for (char& c : plain)
        c = static_cast<char>(c ^ Tulo::kPakKey);
    return plain;
}

// Unlike damage, a bad name costs only its own entry: AddPack still gives true, and the entries
// around it stay readable.
TEST(PakInterface, EntriesNamedOutsideTheDataFolderOrTwiceAreLeftOut)
{
    const struct {
        std::string name;
        const char* why;  // null: kept
    } entries[] = {
        {"GOOD", nullptr},
        {"..\\OUTSIDE.TXT", "a \"..\" folder"},
        {"SUB\\..\\..\\UP.TXT", "a \"..\" folder"},
        {"/ETC/PASSWD", "an absolute name"},
        {"\\ETC\\PASSWD", "an absolute name"},
        {"C:\\WIN\\X", "a drive letter"},
        {"", "an empty name"},
        {"good", "a name an earlier entry has"},
        {"SUB/LAST.TXT", nullptr},  // its data still lies after every refused entry's
    };
    std::vector<std::pair<std::string, std::string>> stored;
    // The data repeats the entry's name, so a read from a wrong offset shows up as another entry's
    // text.
    for (const auto& e : entries)
        stored.emplace_back(e.name, "data of " + e.name);
    const TempDir data;
    data.write("odd.pak", raw_pack(stored));
    // The test writes nothing into "inside", so the disk has no file to offer for these names. The
    // pack lies outside that folder and is given by its absolute path.
    Tulo::PakInterface pak((data / "inside").string());
    ASSERT_TRUE(pak.AddPack(data.path().string() + "/odd.pak"));

    std::vector<std::string> refused;
    for (const auto& e : entries)
        if (e.why)
            refused.push_back(data.path().string() + "/odd.pak: " + e.name + ": " + e.why);
    // The list follows the pack's order and keeps names as stored: "good" appears in lower case
    // although it clashes with "GOOD".
    EXPECT_EQ(pak.RefusedEntries(), refused);
    EXPECT_EQ(read_file(pak, "good"), "data of GOOD");  // the first of the two stays
    EXPECT_EQ(read_file(pak, "sub\\last.txt"), "data of SUB/LAST.TXT");
    // The names as a caller would ask for them. "SUB\..\..\UP.TXT" normalises to "..\UP.TXT",
    // hence the second one.
    for (const char* name : {"../outside.txt", "..\\up.txt", "/etc/passwd", "C:\\WIN\\X"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_file(pak, name), "<none>");
        EXPECT_FALSE(pak.EntryExists(name));
    }
}

// Compares the output byte for byte, because a layout change made in writer and reader together
// would pass the round trips above. The 29 bytes are 8 of header, 2 for flag and name length, 5 of
// name, 4 of size, 8 of time, the end mark and 1 of data.
TEST(PakInterface, WriterLayout)
{
    Tulo::PakWriter writer;
    // All eight bytes of the time differ, so a wrong byte order cannot go unnoticed.
    ASSERT_TRUE(writer.Add("dir/x", "Z", 0x0102030405060708));
    EXPECT_FALSE(writer.Add("DIR\\X", "again", 0));  // the same key
    // One byte more than the length byte can hold.
    EXPECT_FALSE(writer.Add(std::string(256, 'n'), "", 0));
    std::string bytes = writer.Build();
    for (char& c : bytes)
        c = static_cast<char>(c ^ Tulo::kPakKey);
    const std::string expected("\xC0\x4A\xC0\xBA\0\0\0\0"
                               "\0\x05"
                               "DIR\\X"
                               "\x01\0\0\0"
                               "\x08\x07\x06\x05\x04\x03\x02\x01"
                               "\x80"
                               "Z",
                               29);
    EXPECT_EQ(bytes, expected);
}

TEST(PakInterface, RegistersForTheFoundation)
{
    PakFixture f;
    {
        Tulo::PakInterface pak(f.data.path().string());
        ASSERT_TRUE(pak.AddPack("main.pak"));
        EXPECT_EQ(kovra::registered_pak_interface(), &pak);
        Tulo::PakInterface second(f.data.path().string());  // the first one stays registered
        EXPECT_EQ(kovra::registered_pak_interface(), &pak);

        // ReadWholeFile is given no layer and uses the registered one; the first read is served by
        // the pack, the second by the disk.
        Tulo::Buffer buffer;
        ASSERT_TRUE(Tulo::ReadWholeFile("images/a.png", buffer));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.ByteLength()), "aaaa");
        ASSERT_TRUE(Tulo::ReadWholeFile("loose/only on disk.txt", buffer));
        EXPECT_EQ(buffer.ByteLength(), 11);
        // The buffer still holds 11 bytes from the read before, so a length of 0 shows that a
        // failed read empties it.
        EXPECT_FALSE(Tulo::ReadWholeFile("images/none.png", buffer));
        EXPECT_EQ(buffer.ByteLength(), 0);
    }
    // Leaving the block destroyed the second layer and then the registered one, which takes its
    // registration with it.
    EXPECT_EQ(kovra::registered_pak_interface(), nullptr);
}
