// Profiles and their file: the store's operations, the file's layout and round trip, and
// what an unreadable file leaves behind.
#include "core/player/profiles.h"

#include "base/objects/factory.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "core/results/game_score_result.h"
#include "core/tests/bytes.h"
#include "core/tests/damage.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::core {
namespace testing {

// A property some part of the game might keep for a player.
class Badge final : public ProfileProperty {
public:
    std::uint32_t level = 0;
    void save(io::OStream& out) const override { io::write_u32(out, level); }
    void load(io::IStream& in) override { io::read_u32(in, level); }
};
// Another one, never registered under Badge's name.
class Medal final : public ProfileProperty {
public:
    // Writes nothing, so a stored medal has a body of zero bytes; the hand-built file below gives
    // its size as 0.
    void save(io::OStream&) const override {}
    void load(io::IStream&) override {}
};

}  // namespace testing

namespace {

using platform::testing::TempDir;
using testing::Badge;
using testing::Bytes;

// Serves both as the factory's registered name and as the key the profile files the property
// under, so it has to match the class name exactly.
constexpr char kBadgeName[] = "class kovra::game::core::testing::Badge";
// Built at namespace scope, so the class is registered before any test here loads a file naming
// it.
const Factory<Badge, 3> badge_factory(kBadgeName);
const Factory<testing::Medal, 3> medal_factory("class kovra::game::core::testing::Medal");

std::shared_ptr<Profile> with_badge(const std::string& name, std::uint32_t level)
{
    auto profile = std::make_shared<Profile>(name);
    auto badge = std::make_shared<Badge>();
    badge->level = level;
    profile->set_property(badge);
    return profile;
}

std::vector<std::string> names(const Profiles& store)
{
    std::vector<std::string> list;
    for (std::uint32_t i = 0; i < store.count(); ++i)
        list.push_back(store.at(i)->name());
    return list;
}

class ProfilesTest : public ::testing::Test {
protected:
    TempDir m_dir;
    // Initialised from m_dir, which must therefore stay declared before it. The tests never create
    // the "saves" folder for a store's first save.
    std::string m_path = (m_dir / "saves" / "profiles.dat").string();
};

TEST_F(ProfilesTest, FindsByExactNameAndRemovesByMovingTheLast)
{
    Profiles store;
    for (const char* name : {"Ann", "Bob", "Cid"})
        store.add(std::make_shared<Profile>(name));
    store.add(std::make_shared<Profile>("Bob"));  // present already: nothing
    EXPECT_EQ(names(store), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(store.index_of("Bob"), 1u);
    // Matching is case-sensitive, and a name not found gives count(), here 3, rather than a
    // negative value.
    EXPECT_EQ(store.index_of("bob"), 3u);
    EXPECT_FALSE(store.contains("ann"));
    EXPECT_EQ(store.find("Cid"), store.at(2));
    EXPECT_EQ(store.find("Dan"), nullptr);
    EXPECT_EQ(store.at(3), nullptr);

    // The last profile fills the gap: Ann leaves slot 0, Cid moves there from slot 2 and Bob stays
    // at 1. Indexes held across a removal may thus point to another profile.
    store.remove(0);
    EXPECT_EQ(names(store), (std::vector<std::string>{"Cid", "Bob"}));
    store.remove(7);  // refused
    EXPECT_EQ(store.count(), 2u);
}

TEST_F(ProfilesTest, PropertiesAreKeptUnderTheirClassName)
{
    const auto profile = with_badge("Ann", 3);
    ASSERT_EQ(profile->properties().count(kBadgeName), 1u);
    EXPECT_TRUE(profile->has_property<Badge>());
    EXPECT_EQ(profile->property<Badge>()->level, 3u);
    EXPECT_EQ(profile->property<testing::Medal>(), nullptr);

    // The copy holds the same property objects, so changing the badge through one profile shows in
    // the other.
    const Profile copy = *profile;  // shares its properties
    EXPECT_EQ(copy.property<Badge>(), profile->property<Badge>());
}

TEST_F(ProfilesTest, MissingFileGivesAnEmptyStoreWrittenAtTheEnd)
{
    {
        // The inner block matters: the file is written by the store's destructor, as nothing here
        // calls save().
        Profiles store;
        store.load(m_path);
        EXPECT_EQ(store.count(), 0u);
    }
    EXPECT_EQ(TempDir::read(m_path), Bytes().header().u32(0).u32(0).data);
}

TEST_F(ProfilesTest, FileLayoutAndRoundTrip)
{
    {
        Profiles store;
        store.load(m_path);
        store.add(with_badge("Ann", 3));
        store.add(with_badge("Bob", 4));
        ASSERT_TRUE(store.save());
    }
    // Factory names get ids in order of first use: Profile 1, Badge 2, "long" 3.
    const Bytes ann_body = Bytes()
                               .u32(0).text("Ann").u32(1).text(kBadgeName)
                               .u32(3).new_name(kBadgeName).u32(4).u32(3)   // the badge, level 3
                               .new_block(4, Bytes().new_name("long"));     // its counting block
    // Only the start of the file is spelled out, up to the end of Ann's record; Bob's is checked
    // by reading the file back. The second number after the header is the profile count.
    Bytes expect;
    expect.header().u32(0).u32(2);
    // The body's byte size goes in front of it, so the body has to be built first to know its
    // length. The badge inside follows the same pattern: size 4, then its level 3.
    expect.u32(2).new_name("class kovra::game::core::Profile").u32(static_cast<std::uint32_t>(ann_body.data.size()))
        .raw(ann_body.data)
        .new_block(5, Bytes().u32(3));
    const std::string written = TempDir::read(m_path);
    EXPECT_EQ(written.substr(0, expect.data.size()), expect.data);

    Profiles read;
    read.load(m_path);
    EXPECT_EQ(names(read), (std::vector<std::string>{"Ann", "Bob"}));
    ASSERT_TRUE(read.at(1)->property<Badge>());
    EXPECT_EQ(read.at(1)->property<Badge>()->level, 4u);
    // Saving what was just loaded must give the same bytes, which catches any field, order or name
    // numbering lost on the way.
    ASSERT_TRUE(read.save());
    EXPECT_EQ(TempDir::read(m_path), written);
}

TEST_F(ProfilesTest, ObjectsOfAnotherClassAreRefused)
{
    // A medal stored under the badge's key is no badge.
    const Bytes body = Bytes()
                           .u32(0).text("Ann").u32(1).text(kBadgeName)
                           .u32(3).new_name("class kovra::game::core::testing::Medal").u32(0)
                           .new_block(4, Bytes().new_name("long"));
    // Same framing as a good file, so the only thing wrong is the class stored under the badge's
    // key.
    Bytes file;
    file.header().u32(0).u32(1);
    file.u32(2).new_name("class kovra::game::core::Profile").u32(static_cast<std::uint32_t>(body.data.size()))
        .raw(body.data).new_block(5, Bytes().u32(3));
    testing::write_file((m_dir / "medal.dat").string(), file.data);
    Profiles read;
    read.load((m_dir / "medal.dat").string());
    ASSERT_EQ(read.count(), 1u);
    // The two calls differ on purpose: the key is present, so has_property is true, but the object
    // under it is a Medal and the typed getter gives null. The profile itself still loads.
    EXPECT_TRUE(read.at(0)->has_property<Badge>());
    EXPECT_EQ(read.at(0)->property<Badge>(), nullptr);

    // A result where a profile should be: the file is refused whole and kept aside.
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    io::write_u32(out, 0);
    io::write_u32(out, 1);
    // Writes a validly framed object of a registered kind that is not a Profile, so the refusal
    // comes from its class and not from broken bytes.
    io::write_shared(out, std::shared_ptr<PlayResultI>(std::make_shared<GameScoreResult>(1)));
    testing::write_file(m_path, testing::contents(buffer));
    Profiles refused;
    refused.load(m_path);
    EXPECT_EQ(refused.count(), 0u);
    // The copy kept aside must match the refused file byte for byte.
    EXPECT_EQ(TempDir::read(damaged_file_name(m_path)), testing::contents(buffer));
}

TEST_F(ProfilesTest, UnreadableFileIsKeptAsideAndNotOverwrittenWithNothing)
{
    {
        Profiles store;
        store.load(m_path);
        store.add(with_badge("Ann", 3));
        store.add(with_badge("Bob", 4));
    }
    const std::string whole = TempDir::read(m_path);
    // This store lives to the end of the test and is reused for every damaged file, so each failed
    // read must also empty what an earlier one loaded.
    Profiles store;
    store.load(m_path);
    ASSERT_EQ(store.count(), 2u);
    // Both functions capture the store by reference: load re-reads the path given to load() above,
    // and is_empty looks at the same object afterwards.
    const testing::DamageProbe probe{[&] { return store.read(); }, [&] { return store.count() == 0; }};
    testing::expect_truncations_reported(m_path, whole, probe);
    // A flipped byte may still leave a readable file, for instance inside a name, so success is
    // allowed here as long as no damaged copy appears. Every truncation, in contrast, has to fail.
    testing::expect_flips_survived(m_path, whole, probe);

    // Destroying a store whose file could not be read writes nothing; a change is written.
    const std::string cut = whole.substr(0, 40);
    // Clears the copies left by the loops above, so this file is kept under the first damaged
    // name, the one read at the end.
    testing::write_damaged(m_path, cut);
    {
        Profiles unchanged;
        unchanged.load(m_path);
    }
    // Loading moved the damaged file away, and the destructor must not put an empty one in its
    // place. This differs from a missing file, where an empty store is written.
    EXPECT_FALSE(std::filesystem::exists(m_path));
    testing::write_damaged(m_path, cut);
    {
        Profiles changed;
        changed.load(m_path);
        changed.add(std::make_shared<Profile>("Cid"));
    }
    EXPECT_TRUE(std::filesystem::exists(m_path));
    // Saving the new profile must leave the damaged copy untouched, since it may be all that
    // remains of the player's data.
    EXPECT_EQ(TempDir::read(damaged_file_name(m_path)), cut);
}

}  // namespace
}  // namespace kovra::game::core
