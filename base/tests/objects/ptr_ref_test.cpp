// Counted handles and shared pointers, alone and through object streams.
#include "base/objects/factory.h"
#include "base/io/mem_buf.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/objects/ptr_ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kovra::PtrRef;
using kovra::io::IStream;
using kovra::io::MemBuf;
using kovra::io::Object;
using kovra::io::OStream;
using kovra::io::Stream;

namespace {

// Counts its own instances. Both constructors raise alive, because a copy that went uncounted
// would drive it below zero on destruction. destroyed only grows, so tests set it to 0 before the
// step they measure.
struct Counted : Object {
    static inline int alive = 0;
    static inline int destroyed = 0;
    std::uint32_t value = 0;
    Counted() { ++alive; }
    Counted(const Counted& other) : Object(other), value(other.value) { ++alive; }
    ~Counted() override
    {
        --alive;
        ++destroyed;
    }
    void save(OStream& out) const override { kovra::io::write_u32(out, value); }
    void load(IStream& in) override { kovra::io::read_u32(in, value); }
};

// Holds two handles and a shared pointer; may point back at itself through `self`.
struct Holder : Object {
    PtrRef<Counted> first, second;
    std::shared_ptr<Counted> shared_a, shared_b;
    std::weak_ptr<Counted> weak;
    // load must read in exactly this order. The weak pointer is written through lock(), so it
    // looks like a third shared pointer to the same object, and an expired one is written as null.
    void save(OStream& out) const override
    {
        kovra::io::write_ptr_ref(out, first);
        kovra::io::write_ptr_ref(out, second);
        kovra::io::write_shared(out, shared_a);
        kovra::io::write_shared(out, shared_b);
        kovra::io::write_shared(out, weak.lock());
    }
    void load(IStream& in) override
    {
        kovra::io::read_ptr_ref(in, first);
        kovra::io::read_ptr_ref(in, second);
        kovra::io::read_shared(in, shared_a);
        kovra::io::read_shared(in, shared_b);
        kovra::io::read_weak(in, weak);
    }
};

const kovra::Factory<Counted, 3> counted_factory("class kovra::test::Counted");
const kovra::Factory<Holder, 3> holder_factory("class kovra::test::Holder");

// Copies the bytes as they lie in memory, which is little-endian order only on a little-endian
// machine.
std::string ptr_ref_le32(std::uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

class PtrRefTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::destroyed = 0; }
    // Runs after the locals of the test body are destroyed, so handles still held at the end of a
    // test are not taken for leaks.
    void TearDown() override { EXPECT_EQ(Counted::alive, 0); }
};

TEST_F(PtrRefTest, LastReleaseDestroysTheObjectOnce)
{
    auto* object = new Counted;
    PtrRef<Counted> a(object);
    PtrRef<Counted> b = kovra::copy_ptr_refs_handle(a);
    EXPECT_EQ(a.use_count(), 2);
    a.assign(object);  // its own pointer: nothing changes
    EXPECT_EQ(a.use_count(), 2);
    // release returns the number of handles left: 2 becomes 1 and the object stays, 1 becomes 0
    // and it is destroyed. A further call on the emptied handle returns 0 and destroys nothing.
    EXPECT_EQ(a.release(), 1);
    EXPECT_EQ(Counted::destroyed, 0);
    EXPECT_EQ(b.release(), 0);
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_EQ(b.release(), 0);  // empty
}

TEST_F(PtrRefTest, EmptyHandleWritesTwoNullWords)
{
    MemBuf buffer;
    OStream out(&buffer);
    kovra::io::write_ptr_ref(out, PtrRef<Counted>());
    // A handle takes two references in the stream, first the object and then its counting block.
    // Both are 0 when it is empty, which makes 8 bytes.
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), ptr_ref_le32(0) + ptr_ref_le32(0));
}

TEST_F(PtrRefTest, WrittenCountIsZeroAndRestored)
{
    PtrRef<Counted> a(new Counted), b(a), c(a);
    MemBuf buffer;
    OStream out(&buffer);
    kovra::io::write_ptr_ref(out, a);
    EXPECT_EQ(a.use_count(), 3);
    const std::string bytes(buffer.data(), buffer.size());
    // The count is the last thing written for a handle, so it fills the final four bytes: 0 there,
    // although three handles share the object.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), ptr_ref_le32(0));
    EXPECT_NE(bytes.find(ptr_ref_le32(4) + ptr_ref_le32(0)), std::string::npos);  // "long", 4 bytes: 0
}

TEST_F(PtrRefTest, SharingSurvivesARoundTrip)
{
    MemBuf buffer;
    {
        Holder holder;
        holder.first.assign(new Counted);
        holder.first->value = 5;
        holder.second = holder.first;
        holder.shared_a = std::make_shared<Counted>();
        holder.shared_b = holder.shared_a;
        holder.weak = holder.shared_a;
        OStream out(&buffer);
        out.write_object(&holder);
        ASSERT_TRUE(out);
    }
    // The writer's objects must be gone before reading starts. Otherwise the count of 2 further
    // down could include them.
    EXPECT_EQ(Counted::alive, 0);
    std::unique_ptr<Holder> read;
    std::weak_ptr<Counted> watch;
    {
        IStream in(&buffer);
        read.reset(in.read_object<Holder>());
        ASSERT_TRUE(read);
        EXPECT_EQ(in.state(), 0u);
        EXPECT_EQ(read->first.get(), read->second.get());
        EXPECT_EQ(read->first.refs(), read->second.refs());
        EXPECT_EQ(read->first.use_count(), 2);
        EXPECT_EQ(read->first->value, 5u);
        EXPECT_EQ(read->shared_a, read->shared_b);
        EXPECT_EQ(read->weak.lock(), read->shared_a);
        watch = read->shared_a;
    }
    // One object is behind the two handles and one behind the shared pointers. The stream is gone
    // by now, so the holder alone keeps them alive, and watch expires as soon as it is reset.
    EXPECT_EQ(Counted::alive, 2);
    read.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(PtrRefTest, WeakOnlyObjectLivesAsLongAsTheStream)
{
    MemBuf buffer;
    {
        Holder holder;
        auto only = std::make_shared<Counted>();
        // only has to live until write_object returns, because save obtains the object through
        // lock().
        holder.weak = only;
        OStream out(&buffer);
        out.write_object(&holder);
    }
    std::unique_ptr<Holder> read;
    {
        IStream in(&buffer);
        read.reset(in.read_object<Holder>());
        ASSERT_TRUE(read);
        // While it exists, the stream keeps an owning reference to an object it read for a weak
        // pointer. Code that wants the object for longer must lock the weak pointer before the
        // stream is destroyed.
        EXPECT_FALSE(read->weak.expired());
    }
    EXPECT_TRUE(read->weak.expired());
}

TEST_F(PtrRefTest, CountingBlockOfAnotherObjectIsRefused)
{
    // Two handles to different objects that name one counting block: never shared.
    MemBuf buffer;
    {
        PtrRef<Counted> a(new Counted), b(new Counted);
        OStream out(&buffer);
        kovra::io::write_ptr_ref(out, a);
        kovra::io::write_ptr_ref(out, b);
    }
    std::string bytes(buffer.data(), buffer.size());
    // The second block's reference word: after the first block (id 3) comes object 4 and block 5.
    const auto at = bytes.rfind(ptr_ref_le32(5));
    ASSERT_NE(at, std::string::npos);
    // Everything from the second block on is cut off and replaced by the id 3. The second handle
    // then reads object 4 together with block 3, which already counts the first object. Accepting
    // that would let one count decide the life of two different objects.
    bytes = bytes.substr(0, at) + ptr_ref_le32(3);
    std::stringbuf damaged(bytes, std::ios_base::in);
    IStream in(&damaged);
    // With exceptions switched off, the damage shows up in state() and in the empty handle, so the
    // checks below can run.
    in.set_exceptions(0);
    PtrRef<Counted> a, b;
    kovra::io::read_ptr_ref(in, a);
    kovra::io::read_ptr_ref(in, b);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(in.state(), Stream::object_lost);
    EXPECT_EQ(Counted::alive, 1);  // the refused object was destroyed, the first one is kept
}

TEST_F(PtrRefTest, StoredCountIsIgnoredWhenRead)
{
    MemBuf buffer;
    {
        PtrRef<Counted> a(new Counted);
        OStream out(&buffer);
        kovra::io::write_ptr_ref(out, a);
    }
    std::string bytes(buffer.data(), buffer.size());
    bytes.replace(bytes.size() - 4, 4, ptr_ref_le32(0xFFFFFFFF));  // a damaged count of -1
    std::stringbuf damaged(bytes, std::ios_base::in);
    Counted::destroyed = 0;
    PtrRef<Counted> a;
    {
        IStream in(&damaged);
        kovra::io::read_ptr_ref(in, a);
    }
    PtrRef<Counted> b(a);
    // The count comes from the live handles: 1 for a, then 2 with b. Had the stored -1 been used
    // as the start, two handles would give 1, and a.release() would destroy the object while b
    // still points at it.
    EXPECT_EQ(a.use_count(), 2);
    a.release();
    EXPECT_EQ(Counted::destroyed, 0);
}

// Found by fuzzing: damaged blocks must never give one object a second owner, nor leave
// identities that point at destroyed objects.
TEST_F(PtrRefTest, HandleWhoseBlockCannotBeReadTakesNoOwnership)
{
    MemBuf buffer;
    {
        PtrRef<Counted> a(new Counted);
        OStream out(&buffer);
        kovra::io::write_ptr_ref(out, a);
        // Object and block are already in the stream, so the second write adds just their two
        // references. The last four bytes are therefore the reference to the block, which is what
        // gets replaced below.
        kovra::io::write_ptr_ref(out, a);
    }
    std::string bytes(buffer.data(), buffer.size());
    bytes.replace(bytes.size() - 4, 4, ptr_ref_le32(9) + ptr_ref_le32(7));  // a new block with a factory id never read
    std::stringbuf damaged(bytes, std::ios_base::in);
    IStream in(&damaged);
    in.set_exceptions(0);
    PtrRef<Counted> first, second;
    kovra::io::read_ptr_ref(in, first);
    kovra::io::read_ptr_ref(in, second);
    EXPECT_TRUE(first);
    // The object itself is known from the first handle, but without its block the second one
    // cannot join the count. Starting a new count would destroy the object twice, so the handle
    // stays empty and first remains the only owner.
    EXPECT_FALSE(second);
    EXPECT_EQ(first.use_count(), 1);
    Counted::destroyed = 0;
    first.release();
    EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(PtrRefTest, RefusedObjectTakesWhatItOwnedWithIt)
{
    MemBuf buffer;
    {
        PtrRef<Holder> holder(new Holder);
        holder->first.assign(new Counted);
        holder->second = holder->first;
        // Keeps the Counted alive outside the holder and writes it after the holder, so the stream
        // ends with two plain references to things first met inside the holder.
        PtrRef<Counted> leaf = holder->first;
        OStream out(&buffer);
        kovra::io::write_ptr_ref(out, holder);
        kovra::io::write_ptr_ref(out, leaf);
    }
    std::string bytes(buffer.data(), buffer.size());
    // The holder's block (id 5, name id 3, 4 bytes of 0) becomes a reference to the leaf's block.
    const std::string tail = ptr_ref_le32(5) + ptr_ref_le32(3) + ptr_ref_le32(4) + ptr_ref_le32(0) + ptr_ref_le32(3) + ptr_ref_le32(4);
    // Makes sure the layout is the expected one before it is edited, so a changed format stops the
    // test here and not in a misleading check later.
    ASSERT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    // Six words become three. The first 4 makes the holder use the leaf's block, and the remaining
    // 3 and 4 are still the leaf handle's object and block.
    bytes.replace(bytes.size() - tail.size(), tail.size(), ptr_ref_le32(4) + ptr_ref_le32(3) + ptr_ref_le32(4));
    std::stringbuf damaged(bytes, std::ios_base::in);
    IStream in(&damaged);
    in.set_exceptions(0);
    PtrRef<Holder> holder;
    PtrRef<Counted> leaf;
    // Block 4 already counts the leaf, so the holder is refused and destroyed. Its two handles go
    // with it and take the leaf's count to zero, which leaves the references read next naming
    // objects that no longer exist.
    kovra::io::read_ptr_ref(in, holder);
    kovra::io::read_ptr_ref(in, leaf);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(leaf);  // its identity no longer names the destroyed leaf
    EXPECT_EQ(in.state(), Stream::object_lost);
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
