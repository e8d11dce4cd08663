/*
 * Writes small manifests to temporary files, reads them through a ResourceManager and compares the
 * records, error texts and load counts with what is expected. The manifest tests cover parsing
 * alone for the most part, while the group tests go on to load and release what was declared. Each
 * test that reads a file builds its own ResourceRig, because defaults, tables and the first error
 * stay in a manager from one file to the next. Sounds need a real wave file on disk; image paths
 * beginning with "!" are served by the memory host.
 */
#include "framework/resources/resource_manager.h"

#include "framework/image/memory_image.h"
#include "framework/resources/memory_resource_host.h"
#include "framework/sound/tests/sound_test_rig.h"

#include <gtest/gtest.h>

namespace {

using namespace Tulo;
using namespace Tulo::testing;

// A manager over a memory host and a headless sound manager, with files in a temporary folder.
struct ResourceRig : SoundRig {
    // The order of members matters: the sound manager in the base exists before the host that is
    // given it, and the host outlives the resource manager that points to it.
    MemoryResourceHost host{manager.get()};
    std::unique_ptr<ResourceManager> resources = std::make_unique<ResourceManager>(&host);

    // Writes the manifest and reads it; the result of the read.
    bool Read(const std::string& name, const std::string& text) { return resources->ParseManifestFile(Write(name, text)); }
    // A short wave file, for sounds that load.
    void WriteSound(const std::string& name) { Write(name + ".wav", Riff(FmtChunk(1, 22050, 16) + DataChunk(Samples16(100, 1000)))); }
    // An undeclared id makes at() throw instead of adding an empty record. The cast holds because
    // each table takes records of one kind only.
    ImageRes& Image(const std::string& id) { return static_cast<ImageRes&>(*resources->Images().at(id)); }
    SoundRes& Sound(const std::string& id) { return static_cast<SoundRes&>(*resources->Sounds().at(id)); }
    FontRes& Font(const std::string& id) { return static_cast<FontRes&>(*resources->Fonts().at(id)); }
};

std::string Manifest(const std::string& body)
{
    return "<ResourceManifest>\n" + body + "</ResourceManifest>\n";
}

TEST(ResourceManifest, EveryErrorNamesItsLineAndFile)
{
    const struct { const char* what; std::string text; const char* error; int line; } cases[] = {
        {"empty file", "", "Expecting ResourceManifest tag", 1},
        {"only a comment", "<!-- nothing -->\n", "Expecting ResourceManifest tag", 2},  // the reader stands after the line feed
        {"another root", "<Manifest/>\n", "Expecting ResourceManifest tag", 1},
        {"a section other than Resources", Manifest("<Group id=\"a\"/>\n"), "Invalid Section 'Group'", 2},
        {"text in the root", Manifest("hello\n"), "Element Not Expected 'hello'", 3},
        {"a group without id", Manifest("<Resources>\n</Resources>\n"), "No id specified.", 2},
        {"a group with an empty id", Manifest("<Resources id=\"\">\n</Resources>\n"), "No id specified.", 2},
        {"an unknown declaration", Manifest("<Resources id=\"g\">\n<Music path=\"m\"/>\n</Resources>\n"), "Invalid Section 'Music'", 3},
        {"text in a group", Manifest("<Resources id=\"g\">\nword\n</Resources>\n"), "Element Not Expected 'word'", 4},
        {"no path", Manifest("<Resources id=\"g\">\n<Image id=\"a\"/>\n</Resources>\n"), "No path specified.", 3},
        {"an empty path", Manifest("<Resources id=\"g\">\n<Sound path=\"\"/>\n</Resources>\n"), "No path specified.", 3},
        {"text inside a declaration",
         Manifest("<Resources id=\"g\">\n<Image path=\"a.png\">\nwords\n</Image>\n</Resources>\n"), "Unexpected element found.", 5},  // the text ends where the next tag starts
        {"an id declared twice",
         Manifest("<Resources id=\"g\">\n<Image path=\"a.png\"/>\n<Image path=\"x/a.jpg\"/>\n</Resources>\n"), "Resource already defined.", 4},
        {"an unknown animation", Manifest("<Resources id=\"g\">\n<Image path=\"a.png\" anim=\"spin\"/>\n</Resources>\n"),
         "Invalid animation type.", 3},
        {"a system font without size", Manifest("<Resources id=\"g\">\n<Font path=\"!sys:Arial\"/>\n</Resources>\n"),
         "SysFont needs point size", 3},
        {"a system font of size 0", Manifest("<Resources id=\"g\">\n<Font path=\"!sys:Arial\" size=\"0\"/>\n</Resources>\n"),
         "SysFont needs point size", 3},
        // A file cut off inside a group keeps what it declared but is not a success.
        {"cut off in a group", "<ResourceManifest>\n<Resources id=\"g\">\n<Image path=\"a.png\">", "Unexpected end of file.", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh rig for each case, since a manager that has failed once would go on reporting
        // the first case's error.
        ResourceRig rig;
        const std::string file = rig.Write("manifest.xml", c.text);
        EXPECT_FALSE(rig.resources->ParseManifestFile(file));
        EXPECT_TRUE(rig.resources->HasError());
        std::string expect = c.error;
        if (c.line > 0)
            expect += " on Line " + std::to_string(c.line);
        expect += " in File '" + file + "'";
        // Comparing the whole text also shows that no later, more general error replaced the first
        // one.
        EXPECT_EQ(rig.resources->GetLastErrorText(), expect);
    }
}

TEST(ResourceManifest, MissingAndMalformedFiles)
{
    ResourceRig rig;
    const std::string missing = rig.Path("none.xml");
    EXPECT_FALSE(rig.resources->ParseManifestFile(missing));
    // The bare text is expected: with no file opened, the reader gives neither a line nor a source
    // name to append.
    EXPECT_EQ(rig.resources->GetLastErrorText(), "Resource file not found: " + missing);

    ResourceRig bad;
    EXPECT_FALSE(bad.Read("bad.xml", Manifest("<Resources id=\"g\">\n<Image path=\"a.png\"\n")));
    // The wording of a syntax error belongs to the XML parser, so only the file name in it is
    // checked.
    EXPECT_NE(bad.resources->GetLastErrorText().find("bad.xml"), std::string::npos) << bad.resources->GetLastErrorText();
}

TEST(ResourceManifest, DeclarationsIdsAndDefaults)
{
    ResourceRig rig;
    ASSERT_TRUE(rig.Read("first.xml", Manifest(R"(<Resources id="Init">
  <SetDefaults path="img\" idprefix="IMAGE_"/>
  <Image path="hero.big.png"/>
  <Image path="door" id="DOOR" nopal="false" anim="PingPong" rows="2" cols="3" framedelay="4"></Image>
  <Image path="fire" anim="LOOP" cols="3" framemap="2,,1"/>
  <Image path="!program"/>
  <Sound path="click" volume="0.5" pan="-300"/>
  <Sound path="hero" volume="loud"/>
  <Font path="!sys:Arial" size="12" bold="no"/>
</Resources>
<Resources id="Later">
  <Image path="sky.jpg" rows="x" alphaimage="sky_a.png"/>
</Resources>
<Resources id="Init">
  <Image path="!blank" variant="v"/>
</Resources>
)")));
    // Only the last extension is cut, so the inner dot stays in the id.
    const ImageRes& hero = rig.Image("IMAGE_hero.big");
    EXPECT_EQ(hero.path, "img/hero.big.png");
    EXPECT_EQ(hero.group, "Init");
    EXPECT_TRUE(hero.palettise);
    EXPECT_EQ(hero.animation.mAnimType, AnimInfo::None);

    // The explicit id gets the prefix too. This element is written with a separate end tag and
    // must read the same as the self-closing ones.
    const ImageRes& door = rig.Image("IMAGE_DOOR");
    EXPECT_FALSE(door.palettise);  // a presence flag, whatever its value
    EXPECT_EQ(door.animation.mAnimType, AnimInfo::PingPong);
    EXPECT_EQ(door.rows, 2);
    EXPECT_EQ(door.columns, 3);
    EXPECT_EQ(door.animation.mFrameDelay, 4);
    EXPECT_EQ(door.animation.mFrameMap, (std::vector<int>{0, 1, 2, 1}));  // ping-pong over max(rows, cols) cels
    EXPECT_EQ(rig.Image("IMAGE_fire").animation.mAnimType, AnimInfo::Loop);
    // The empty entry in "2,,1" counts as 0, and a map that is given is kept in place of the plain
    // order 0, 1, 2.
    EXPECT_EQ(rig.Image("IMAGE_fire").animation.mFrameMap, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(door.attributes.at(u"nopal"), u"false");

    // The id comes from the path with its "!" still in place.
    EXPECT_TRUE(rig.Image("IMAGE_!program").programSupplied);
    EXPECT_EQ(rig.Image("IMAGE_!blank").path, "!blank");  // "!" paths take no default path
    EXPECT_EQ(rig.Image("IMAGE_!blank").variant, "v");

    // An image and a sound may share an id; each kind has its own table.
    EXPECT_EQ(rig.Sound("IMAGE_hero").path, "img/hero");
    EXPECT_EQ(rig.Sound("IMAGE_hero").volume, -1.0);  // no number: not given
    EXPECT_EQ(rig.Sound("IMAGE_click").volume, 0.5);
    EXPECT_EQ(rig.Sound("IMAGE_click").pan, -300);

    // The id keeps "!sys:" although the path has lost it, and bold="no" still means bold, being a
    // presence flag.
    const FontRes& arial = rig.Font("IMAGE_!sys:Arial");
    EXPECT_TRUE(arial.sysFont);
    EXPECT_EQ(arial.path, "Arial");
    EXPECT_EQ(arial.size, 12);
    EXPECT_TRUE(arial.bold);

    // This image is in the group "Later", yet it takes the prefix and path set inside "Init".
    const ImageRes& sky = rig.Image("IMAGE_sky");
    EXPECT_EQ(sky.rows, 1);  // "x" reads as 0, and fewer than one row counts as one
    EXPECT_EQ(sky.alphaImagePath, "img/sky_a.png");

    // Groups of the same id join in reading order.
    const auto* init = rig.resources->GroupList("Init");
    ASSERT_NE(init, nullptr);
    // The first "Init" block declares four images, two sounds and one font, and the second adds
    // "!blank": 7 + 1 = 8. SetDefaults makes no record.
    ASSERT_EQ(init->size(), 8u);
    EXPECT_EQ(init->front()->id, "IMAGE_hero.big");
    EXPECT_EQ(init->back()->id, "IMAGE_!blank");

    // The defaults hold in the next file too.
    ASSERT_TRUE(rig.Read("second.xml", Manifest("<Resources id=\"More\"><Image path=\"tree.png\"/></Resources>")));
    EXPECT_EQ(rig.Image("IMAGE_tree").path, "img/tree.png");
}

TEST(ResourceManifest, TheFirstErrorStaysUntilAGroupLoad)
{
    ResourceRig rig;
    // The wrong root leaves an error behind, which makes the next read return false although that
    // file is good.
    EXPECT_FALSE(rig.Read("bad.xml", "<Other/>"));
    const std::string first = rig.resources->GetLastErrorText();
    EXPECT_FALSE(rig.Read("good.xml", Manifest("<Resources id=\"g\"><Image path=\"!a\" id=\"a\"/></Resources>")));
    EXPECT_EQ(rig.resources->GetLastErrorText(), first);
    EXPECT_EQ(rig.resources->Images().size(), 1u);  // the good file was still read

    // A strict lookup throws with its own text; the manager keeps the first error.
    try {
        (void)rig.resources->RequireImage("a");
        ADD_FAILURE() << "no exception";
    } catch (const ResourceManagerException& e) {
        EXPECT_EQ(e.message, "Image resource not found: a");
    }
    EXPECT_EQ(rig.resources->GetLastErrorText(), first);

    // Starting a group load clears the old error, so the manager can report success again.
    EXPECT_TRUE(rig.resources->LoadGroup("g"));
    EXPECT_FALSE(rig.resources->HasError());
    EXPECT_NE(rig.resources->RequireImage("a").GetImage(), nullptr);
}

TEST(ResourceGroups, StepsCountsAndReleases)
{
    ResourceRig rig;
    rig.WriteSound("click");
    ASSERT_TRUE(rig.Read("m.xml", Manifest(R"(<Resources id="g">
  <Image path="!one" id="one"/>
  <Image path="!two" id="two"/>
  <Image path="!program" id="program"/>
  <Sound path=")" + rig.Path("click") + R"(" volume="0" pan="200"/>
</Resources>
)")));
    ResourceManager& r = *rig.resources;
    // Group "g" declares three images and a sound. Leaving out "!program" gives 2 images and, with
    // the sound, 3 resources.
    EXPECT_EQ(r.CountGroupImages("g"), 2);   // the program's own is not counted in a group
    EXPECT_EQ(r.CountGroupImages(""), 3);    // but is in the whole table
    EXPECT_EQ(r.CountGroupResources("g"), 3);

    // A record fetched before costs no step.
    ASSERT_NE(r.FetchImage("two").GetImage(), nullptr);
    // Fetching one record on its own does not mark its group as loaded.
    EXPECT_FALSE(r.IsGroupLoaded("g"));
    r.BeginGroupLoad("g");
    int steps = 0;
    while (r.LoadPendingStep())
        ++steps;
    EXPECT_FALSE(r.HasError()) << r.GetLastErrorText();
    // Of the four records "two" is already loaded and "program" is never loaded, which leaves
    // "one" and the sound: 2 steps.
    EXPECT_EQ(steps, 2);
    // Loading step by step does not count as a load until the group is marked; LoadGroup below
    // does both in one call.
    r.MarkGroupLoaded(r.GetCurrentGroup());
    EXPECT_TRUE(r.IsGroupLoaded("g"));

    const int sound = r.RequireSound("click");
    EXPECT_GE(sound, 0);
    // A stored volume of -1 stands for not given, so 0 must reach the sound manager as a real
    // setting.
    EXPECT_EQ(rig.manager->defaultVolumes[sound], 0.0);  // volume 0 is a volume
    EXPECT_EQ(rig.manager->defaultPans[sound], 200);
    EXPECT_THROW((void)r.RequireImage("program"), ResourceManagerException);  // never loaded
    // Fetching gives an empty handle where the strict lookup throws.
    EXPECT_EQ(r.FetchImage("program").GetImage(), nullptr);

    // Two loads need two releases.
    EXPECT_TRUE(r.LoadGroup("g"));
    // One count comes from MarkGroupLoaded and one from LoadGroup. The first release brings it to
    // 1 and keeps the objects; the second brings it to 0 and frees them.
    EXPECT_EQ(r.GetLoadCount("g"), 2);
    r.ReleaseGroup("g");
    EXPECT_NE(r.LookupImage("one").GetImage(), nullptr);
    r.ReleaseGroup("g");
    EXPECT_EQ(r.LookupImage("one").GetImage(), nullptr);
    // The record is still declared after the release; only its sound id is reset.
    EXPECT_EQ(rig.Sound("click").soundId, -1);
    EXPECT_EQ(rig.manager->CountLoadedSounds(), 0);
    EXPECT_FALSE(r.IsGroupLoaded("g"));

    // Releases beyond the loads are not counted: the next load and release still free.
    r.ReleaseGroup("g");
    EXPECT_TRUE(r.LoadGroup("g"));
    r.ReleaseGroup("g");
    EXPECT_EQ(r.LookupImage("one").GetImage(), nullptr);

    // A group no manifest declares loads as empty and is marked.
    EXPECT_TRUE(r.LoadGroup("nothing"));
    EXPECT_TRUE(r.IsGroupLoaded("nothing"));
}

TEST(ResourceGroups, AFailedRecordStopsTheLoadAndIsTriedAgain)
{
    ResourceRig rig;
    // The order of the records matters: an image that loads, a sound whose file is not written
    // yet, then an image that stays missing. The load must stop at the sound and never report the
    // image.
    ASSERT_TRUE(rig.Read("m.xml", Manifest(R"(<Resources id="g">
  <Image path="!first" id="first"/>
  <Sound path=")" + rig.Path("late") + R"("/>
  <Image path=")" + rig.Path("missing.png") + R"("/>
</Resources>
)")));
    ResourceManager& r = *rig.resources;
    EXPECT_FALSE(r.LoadGroup("g"));
    EXPECT_EQ(r.GetLastErrorText(), "Failed to load sound: " + rig.Path("late"));
    // What was loaded before the failure stays loaded, though the group is not marked.
    EXPECT_NE(r.LookupImage("first").GetImage(), nullptr);
    EXPECT_FALSE(r.IsGroupLoaded("g"));
    EXPECT_THROW((void)r.RequireSound("late"), ResourceManagerException);

    rig.WriteSound("late");
    EXPECT_FALSE(r.LoadGroup("g"));  // the sound loads now; the image is still missing
    EXPECT_GE(rig.Sound("late").soundId, 0);
    // The new text shows that the second load dropped the first error and got past the sound this
    // time.
    EXPECT_EQ(r.GetLastErrorText(), "Failed to load image: " + rig.Path("missing.png"));
}

TEST(ResourceGroups, OutOfFreeSoundIds)
{
    ResourceRig rig;
    rig.WriteSound("click");
    // Takes every id from 0 to kMaxSounds - 1. The wave file itself is good, so the load below can
    // fail only for want of an id.
    for (int id = 0; id < DSoundManager::kMaxSounds; ++id)
        ASSERT_TRUE(rig.manager->LoadSoundInto(id, rig.Path("click")));
    ASSERT_TRUE(rig.Read("m.xml", Manifest("<Resources id=\"g\"><Sound path=\"" + rig.Path("click") + "\"/></Resources>")));
    EXPECT_FALSE(rig.resources->LoadGroup("g"));
    EXPECT_EQ(rig.resources->GetLastErrorText(), "Out of free sound ids");
}

TEST(ResourceGroups, FontsByReference)
{
    ResourceRig rig;
    // "copy" refers to a font that is declared after it and whose file is never written, so no
    // loaded font stands behind the reference.
    ASSERT_TRUE(rig.Read("m.xml", Manifest(R"(<Resources id="g">
  <Font path="!ref:later" id="copy"/>
  <Font path=")" + rig.Path("none.txt") + R"(" id="later"/>
</Resources>
)")));
    EXPECT_FALSE(rig.resources->LoadGroup("g"));
    EXPECT_EQ(rig.resources->GetLastErrorText(), "Ref font not found: later");
    // A single fetch, unlike a group load, does not clear the error, so its own failure leaves the
    // earlier text in place.
    EXPECT_EQ(rig.resources->FetchFont("later"), nullptr);
    EXPECT_EQ(rig.resources->GetLastErrorText(), "Ref font not found: later");  // the first error stays
}

TEST(ResourceManifest, IntLists)
{
    // The cases cover an empty entry, an empty text, a sign with a blank after the comma, and an
    // entry that is no number.
    const struct { const char16_t* text; std::vector<int> values; } cases[] = {
        {u"5,,7", {5, 0, 7}}, {u"", {0}}, {u"-3, 4", {-3, 4}}, {u"x,2", {0, 2}},
    };
    for (const auto& c : cases) {
        // The 99 must be gone afterwards, which shows that the list is replaced and not extended.
        std::vector<int> out{99};
        ResourceManager::ParseIntList(c.text, out);
        EXPECT_EQ(out, c.values);
    }
}

}  // namespace
