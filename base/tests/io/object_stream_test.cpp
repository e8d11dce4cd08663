// Objects in streams: framing, identities, factory references of both encodings, skipped
// objects and damaged references.
#include "base/exception.h"
#include "base/objects/factory.h"
#include "base/objects/allocator.h"
#include "base/io/ifstream.h"
#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ofstream.h"
#include "base/io/registry.h"
#include "base/io/stream_values.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

using kovra::io::IStream;
using kovra::io::MemBuf;
using kovra::io::Object;
using kovra::io::OStream;
using kovra::io::Stream;

namespace {

// A value object; `Node` also points at another object (maybe itself).
struct Value : Object {
    std::uint32_t value = 0;
    void save(OStream& out) const override { kovra::io::write_u32(out, value); }
    void load(IStream& in) override { kovra::io::read_u32(in, value); }
};
// Saves nothing, so its stored body is empty and only the framing around it is left to compare.
struct Other : Object {
    void save(OStream&) const override {}
    void load(IStream&) override {}
};
struct Node : Object {
    // Does not own its target: nodes may point at each other or at themselves, so the test that
    // reads them decides who deletes what.
    Object* next = nullptr;
    // Writes the target inside this node's own body, so a whole chain is stored by writing its
    // first node.
    void save(OStream& out) const override { out.write_object(next); }
    void load(IStream& in) override { next = in.read_object<Object>(); }
};
// Reads fewer or more bytes than it wrote.
struct Sloppy : Object {
    // Static because load takes no such argument. Tests set it before reading, and the value stays
    // for whatever reads next. It must not exceed the 16 bytes of the local array in load.
    static inline int read_bytes = 4;
    void save(OStream& out) const override { out.write("1234567", 7); }
    void load(IStream& in) override
    {
        char bytes[16];
        in.read(bytes, static_cast<std::size_t>(read_bytes));
    }
};
// Fails in the middle of being written, after the stream has begun to handle the object.
struct Throwing : Object {
    void save(OStream&) const override { throw std::runtime_error("cannot save"); }
    void load(IStream&) override {}
};

// The text is the class name that goes into the stream, and reading looks the class up by it. A
// name resolves while its factory object exists, so these last for the whole run; some tests use
// local ones to limit that time.
const kovra::Factory<Value, 3> value_factory("class kovra::test::Value");
const kovra::Factory<Other, 3> other_factory("class kovra::test::Other");
const kovra::Factory<Node, 3> node_factory("class kovra::test::Node");
const kovra::Factory<Sloppy, 3> sloppy_factory("class kovra::test::Sloppy");
const kovra::Factory<Throwing, 3> throwing_factory("class kovra::test::Throwing");

// Gives the number's bytes in memory order, which matches the stream's layout on a little-endian
// machine.
std::string object_stream_le32(std::uint32_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
// Builds the current encoding of a class name met for the first time: a zero word, the length,
// then the characters without a terminator. "long" gives 0, 4, long.
std::string name_ref(const std::string& name)
{
    return object_stream_le32(0) + object_stream_le32(static_cast<std::uint32_t>(name.size())) + name;
}
// An empty buffer may have no storage, so a null pointer is replaced before the string is built.
std::string contents(const MemBuf& buffer)
{
    return std::string(buffer.data() ? buffer.data() : "", buffer.size());
}

// Output and input over one memory buffer, like the level editor's undo states.
struct MemoryStreams {
    // Declared first because the output stream takes its address; members are destroyed in
    // reverse, so both streams go before the buffer they use.
    MemBuf buffer;
    OStream out{&buffer};
    std::unique_ptr<IStream> in;
    // Starts a fresh input stream with no identities known yet. A second call destroys the
    // previous reader, so references to it must not be kept.
    IStream& reader(std::uint32_t mask = Stream::default_exceptions)
    {
        in = std::make_unique<IStream>(&buffer);
        // A memory buffer carries no file header, so the reader has to be told whether bodies have
        // a length in front.
        in->set_flags(out.flags());
        in->set_exceptions(mask);
        return *in;
    }
};

}  // namespace

TEST(ObjectStream, ObjectWrittenTwiceIsStoredOnce)
{
    MemoryStreams s;
    Value value;
    value.value = 42;
    s.out.write_object(&value);
    s.out.write_object(&value);
    s.out.write_object(nullptr);
    // The first object gets identity 2, followed by its class name, the body length 4 and the
    // value 42. The second write is just the identity 2, and null is the word 0.
    EXPECT_EQ(contents(s.buffer), object_stream_le32(2) + name_ref("class kovra::test::Value") + object_stream_le32(4) + object_stream_le32(42) + object_stream_le32(2) + object_stream_le32(0));

    IStream& in = s.reader();
    std::unique_ptr<Value> first(in.read_object<Value>());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value, 42u);
    // A repeated identity gives back the same pointer, so it must not go into a second owner,
    // which would delete it twice.
    EXPECT_EQ(in.read_object<Value>(), first.get());
    EXPECT_EQ(in.read_object<Value>(), nullptr);
    EXPECT_EQ(in.state(), 0u);
}

TEST(ObjectStream, CyclesResolveInsideTheBodies)
{
    MemoryStreams s;
    Node self, first, second;
    self.next = &self;
    first.next = &second;
    second.next = &first;
    s.out.write_object(&self);
    // Stores second as well, inside the body of first. There the pointer back to first is a bare
    // identity, which ends the recursion.
    s.out.write_object(&first);
    IStream& in = s.reader();
    std::unique_ptr<Node> read_self(in.read_object<Node>());
    std::unique_ptr<Node> read_first(in.read_object<Node>());
    ASSERT_TRUE(read_self && read_first);
    // The node's pointer to itself is resolved while its body is still loading, so the reader has
    // to record the new object before it calls load.
    EXPECT_EQ(read_self->next, read_self.get());
    auto* read_second = dynamic_cast<Node*>(read_first->next);
    ASSERT_NE(read_second, nullptr);
    EXPECT_EQ(read_second->next, read_first.get());
    // This node was created while first was loading and has no owner yet; the destructor of first
    // does not delete it.
    delete read_second;
}

TEST(ObjectStream, ObjectsOfTwoClassesInBothEncodings)
{
    struct Empty : Object {
        void save(OStream&) const override {}
        void load(IStream&) override {}
    };
    // Registers the local class for this test alone. Its name is 24 characters long, as is the
    // other one, which is the 24 in the legacy bytes.
    const kovra::Factory<Empty, 3> empty_factory("class kovra::test::Empty");
    const std::string a = "class kovra::test::Empty";
    const std::string b = "class kovra::test::Other";
    // Objects of classes A, B, A, B: each name once, then its id.
    const struct {
        const char* what;
        bool legacy;
        // Identities run from 2 to 5 in writing order, while class ids are counted apart from them
        // and start at 1. The third object therefore has identity 4 but class id 1.
        std::string expect;
    } cases[] = {
        {"current", false, object_stream_le32(2) + name_ref(a) + object_stream_le32(3) + name_ref(b) + object_stream_le32(4) + object_stream_le32(1) + object_stream_le32(5) + object_stream_le32(2)},
        {"legacy", true,
         object_stream_le32(2) + object_stream_le32(24) + a + object_stream_le32(3) + object_stream_le32(24) + b + object_stream_le32(4) + object_stream_le32(0) + object_stream_le32(1) + object_stream_le32(5) + object_stream_le32(0) + object_stream_le32(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemBuf buffer;
        OStream out(&buffer);
        out.set_flags(0);  // no body lengths: the references alone
        kovra::io::Registry1 legacy_writer;
        if (c.legacy)
            out.set_registry(&legacy_writer);
        Empty a1, a2;
        Other b1, b2;
        // The casts give the list a single element type, since pointers to the two classes would
        // not deduce one.
        for (const Object* object : {static_cast<const Object*>(&a1), static_cast<const Object*>(&b1),
                                     static_cast<const Object*>(&a2), static_cast<const Object*>(&b2)})
            out.write_object(object);
        EXPECT_EQ(contents(buffer), c.expect);

        IStream in(&buffer);
        // Must match the writer: a reader expecting body lengths would take the next identity for
        // one.
        in.set_flags(0);
        kovra::io::Registry1 legacy_reader;
        if (c.legacy)
            in.set_registry(&legacy_reader);
        std::unique_ptr<Empty> ra1(in.read_object<Empty>());
        std::unique_ptr<Other> rb1(in.read_object<Other>());
        std::unique_ptr<Empty> ra2(in.read_object<Empty>());
        std::unique_ptr<Other> rb2(in.read_object<Other>());
        EXPECT_TRUE(ra1 && rb1 && ra2 && rb2);
        EXPECT_EQ(in.state(), 0u);
    }
}

// The two encodings use the zero word in opposite ways. The current one puts it before a new name
// and writes a known id bare; the legacy one writes a new name with just its length and puts the
// zero before a known id. Reading one as the other would misplace every later field.
TEST(ObjectStream, FactoryReferenceBytesOfBothEncodings)
{
    const std::string a = "A-name";
    const std::string b = "B-name";
    const struct {
        bool legacy;
        std::string expect;
    } cases[] = {
        {false, object_stream_le32(0) + object_stream_le32(6) + a + object_stream_le32(0) + object_stream_le32(6) + b + object_stream_le32(1) + object_stream_le32(2)},
        {true, object_stream_le32(6) + a + object_stream_le32(6) + b + object_stream_le32(0) + object_stream_le32(1) + object_stream_le32(0) + object_stream_le32(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legacy);
        MemBuf buffer;
        OStream out(&buffer);
        std::unique_ptr<kovra::io::Registry> registry;
        if (c.legacy)
            registry = std::make_unique<kovra::io::Registry1>();
        else
            registry = std::make_unique<kovra::io::Registry2>();
        // Calls the registry without objects. These names have no factory here, so writing a
        // reference does not depend on one.
        for (const auto& name : {a, b, a, b})
            EXPECT_TRUE(registry->write_factory(out, name.c_str()));
        EXPECT_EQ(contents(buffer), c.expect);
    }
}

TEST(ObjectStream, UntrackedObjectIsWrittenInFullEveryTime)
{
    MemoryStreams s;
    s.out.set_flags(0);
    Other other;
    s.out.write_object(&other, true);
    s.out.write_object(&other, true);
    // Identity 1 marks an object that is not tracked. Its class name is still remembered: the
    // second record is 1 for the object and 1 for the class id.
    EXPECT_EQ(contents(s.buffer), object_stream_le32(1) + name_ref("class kovra::test::Other") + object_stream_le32(1) + object_stream_le32(1));
    IStream& in = s.reader();
    std::unique_ptr<Other> first(in.read_object<Other>());
    std::unique_ptr<Other> second(in.read_object<Other>());
    // No identity links the two records, so each read creates an object of its own and both may
    // have an owner.
    EXPECT_TRUE(first && second && first != second);
}

TEST(ObjectStream, ObjectWithoutFactoryIsSkippedAndLaterReferencesGiveNull)
{
    struct Gone : Object {
        std::uint32_t a = 1, b = 2;
        void save(OStream& out) const override
        {
            kovra::io::write_u32(out, a);
            kovra::io::write_u32(out, b);
        }
        void load(IStream&) override {}
    };
    MemoryStreams s;
    Gone gone, gone2;
    Value value;
    value.value = 9;
    {
        // Lives just for the writing. When the block ends the name no longer resolves, so the
        // reader meets a class it cannot create.
        const kovra::Factory<Gone, 3> gone_factory("class kovra::test::Gone");
        s.out.write_object(&gone);   // id 2, name 1
        s.out.write_object(&value);  // id 3, name 2
        s.out.write_object(&gone2);  // id 4, name id 1
        s.out.write_object(&gone);   // back-reference 2
        s.out.write_object(&value);  // back-reference 3
    }
    IStream& in = s.reader();
    // The stored body length, 8 for two numbers, lets the reader jump to the next record. The
    // skipped object still uses up identity 2 and its name class id 1, or the later references
    // would point at the wrong entries.
    EXPECT_EQ(in.read_object(), nullptr);
    EXPECT_EQ(in.skipped_objects(), 1u);  // what a reader that needs every object asks
    std::unique_ptr<Value> read(in.read_object<Value>());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value, 9u);
    EXPECT_EQ(in.read_object(), nullptr);  // by factory id: still skipped
    EXPECT_EQ(in.read_object(), nullptr);  // a back-reference to the skipped one
    // Identity 3 still leads to the object read before, so skipping its neighbours did not shift
    // the numbering.
    EXPECT_EQ(in.read_object<Value>(), read.get());
    EXPECT_EQ(in.state(), 0u);
    EXPECT_EQ(in.skipped_objects(), 2u);  // two bodies passed over; the back-reference is none
    in.reset();
    EXPECT_EQ(in.skipped_objects(), 0u);  // a stream reused for another read starts its count anew
}

TEST(ObjectStream, WithoutBodyLengthsAMissingFactoryCannotBeSkipped)
{
    MemoryStreams s;
    s.out.set_flags(0);
    // Identity 2, a zero word, the length 7 and the name take 4 + 4 + 4 + 7 = 19 bytes. The count
    // is passed because the literal contains zeros.
    s.buffer.sputn("\x02\0\0\0\0\0\0\0\x07\0\0\0Unknown", 19);
    IStream& in = s.reader(0);
    EXPECT_EQ(in.read_object(), nullptr);
    // With no length the reader cannot tell where the next record starts, so the stream itself
    // fails, beyond the object being lost.
    EXPECT_EQ(in.state(), Stream::failed | Stream::object_lost);
}

TEST(ObjectStream, BodyLengthMismatchFailsTheStream)
{
    const struct {
        // The body has 7 bytes: reading 4 leaves three over, 7 fits, and 9 takes two bytes that
        // belong to what follows.
        int read_bytes;
        std::uint32_t state;
    } cases[] = {{4, Stream::bad | Stream::failed}, {7, 0u}, {9, Stream::bad | Stream::failed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read_bytes);
        MemoryStreams s;
        Sloppy sloppy;
        s.out.write_object(&sloppy);
        // Gives the 9-byte read enough data, 7 + 3 = 10, so it is the length check that reports
        // the error and not the end of the stream.
        s.out.write("pad", 3);
        Sloppy::read_bytes = c.read_bytes;
        IStream& in = s.reader(0);
        std::unique_ptr<Sloppy> read(in.read_object<Sloppy>());
        EXPECT_TRUE(read);  // still returned when nothing threw
        EXPECT_EQ(in.state(), c.state);
    }
    // The loop left 9 here; 4 is again a mismatch, this time under a mask that makes it throw.
    Sloppy::read_bytes = 4;
    MemoryStreams s;
    Sloppy sloppy;
    s.out.write_object(&sloppy);
    EXPECT_THROW(s.reader(13).read_object<Sloppy>(), kovra::io::Failure);
}

TEST(ObjectStream, ObjectOfAnotherClassThanExpectedIsSkippedNeverCast)
{
    MemoryStreams s;
    Other other;
    Value value;
    value.value = 5;
    s.out.write_object(&other);
    s.out.write_object(&other);
    s.out.write_object(&value);
    IStream& in = s.reader(0);
    EXPECT_EQ(in.read_object<Value>(), nullptr);
    // The object is lost but the stream has not failed: the stored body length takes the reader to
    // the next record, so the value further on can still be read.
    EXPECT_EQ(in.state(), Stream::object_lost);
    EXPECT_EQ(in.read_object<Value>(), nullptr);  // its back-reference too
    std::unique_ptr<Value> read(in.read_object<Value>());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value, 5u);
}

TEST(ObjectStream, SaveThatThrowsMarksTheStream)
{
    MemoryStreams s;
    Throwing throwing;
    // The exception from save reaches the caller with its own type, not turned into a stream
    // failure.
    EXPECT_THROW(s.out.write_object(&throwing), std::runtime_error);
    // The record may be half written by now, so the stream is marked and its contents cannot pass
    // for complete.
    EXPECT_EQ(s.out.state(), Stream::bad | Stream::failed);
}

TEST(ObjectStream, RawBlocksAreSharedByIdentity)
{
    MemoryStreams s;
    const std::uint32_t data[2] = {7, 8};
    s.out.write_block(data, 8, "long");
    s.out.write_block(data, 8, "long");
    s.out.write_block(nullptr, 8, "long");
    // A block is stored like an object: identity 2, a type name, the byte count 8, then the data.
    // Repeating it costs one word, and a null block is 0 whatever size was passed.
    EXPECT_EQ(contents(s.buffer), object_stream_le32(2) + name_ref("long") + object_stream_le32(8) + object_stream_le32(7) + object_stream_le32(8) + object_stream_le32(2) + object_stream_le32(0));
    IStream& in = s.reader();
    void* block = in.read_block();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, data, 8), 0);
    EXPECT_EQ(in.read_block(), block);
    EXPECT_EQ(in.read_block(), nullptr);
    // The block came from this allocator and goes back to it, not to delete. One call is enough,
    // because the second read returned the same pointer.
    kovra::Allocator::deallocate(block);
}

TEST(ObjectStream, DamagedReferencesFailWithoutCrashing)
{
    // The longest name that is accepted. One character more is refused, while this one is read in
    // full and merely matches no class.
    const std::string long_name(4096, 'n');
    const struct {
        const char* what;
        std::string bytes;
        // A state of 0 belongs to the one well-formed record, whose unknown class is skipped over
        // an empty body. The others cannot find the next record and so fail; running out of bytes
        // within the name also sets the end-of-data bit.
        std::uint32_t state;
    } cases[] = {
        // Without a class the object is passed over; on a failed stream that fails too.
        {"name length 0", object_stream_le32(2) + object_stream_le32(0) + object_stream_le32(0), Stream::failed | Stream::object_lost},
        {"name length 4097", object_stream_le32(2) + object_stream_le32(0) + object_stream_le32(4097) + std::string(4097, 'n'), Stream::failed | Stream::object_lost},
        {"name length 4096 of no class", object_stream_le32(2) + object_stream_le32(0) + object_stream_le32(4096) + long_name + object_stream_le32(0), 0},
        {"factory id never read", object_stream_le32(2) + object_stream_le32(3) + object_stream_le32(0), Stream::failed | Stream::object_lost},
        {"name longer than the stream", object_stream_le32(2) + object_stream_le32(0) + object_stream_le32(30) + "short",
         Stream::end_of_data | Stream::failed | Stream::object_lost},
        {"body length beyond the stream", object_stream_le32(2) + object_stream_le32(0) + object_stream_le32(7) + "Unknown" + object_stream_le32(1000) + "x",
         Stream::failed | Stream::object_lost},
        {"no length to skip", object_stream_le32(2) + object_stream_le32(0) + object_stream_le32(7) + "Unknown" + object_stream_le32(0xFFFFFFFF),
         Stream::failed | Stream::object_lost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::stringbuf buffer(c.bytes, std::ios_base::in);
        IStream in(&buffer);
        // With exceptions off, the damage shows in the state, which can then be compared exactly.
        in.set_exceptions(0);
        EXPECT_EQ(in.read_object(), nullptr);
        EXPECT_EQ(in.state(), c.state);
    }
}

TEST(ObjectStream, ErrorNamesTheInvalidFactoryId)
{
    // Identity 2 announces a new object, and class id 3 then refers to a name this stream has not
    // read, so the message counts 0 factories.
    std::stringbuf buffer(object_stream_le32(2) + object_stream_le32(3), std::ios_base::in);
    IStream in(&buffer);
    try {
        in.read_object();
        FAIL() << "no failure";
    } catch (const kovra::io::Failure& failure) {
        // A result of 0 means the text starts with these words; what follows the opening quote is
        // left open.
        EXPECT_EQ(std::string(failure.what()).find("Invalid factory id (3) while loading object. There are 0 factories "
                                                    "loaded at this time. ('"),
                  0u);
    }
}

TEST(ObjectStream, BlockReadAsObjectIsRefused)
{
    MemoryStreams s;
    const std::uint32_t data = 1;
    s.out.write_block(&data, 4, "long");
    // The block took identity 2, so this word is a valid back-reference, but to raw memory.
    // Handing that out as an object would make its bytes serve as a virtual table pointer.
    s.out.write("\x02\0\0\0", 4);  // the block's identity where an object is expected
    IStream& in = s.reader(0);
    void* block = in.read_block();
    EXPECT_EQ(in.read_object(), nullptr);
    EXPECT_EQ(in.state(), Stream::object_lost);
    // The refusal does not release the block; it still belongs to the caller.
    kovra::Allocator::deallocate(block);
}

TEST(ObjectStream, ReopeningAFileStreamStartsIdentitiesOver)
{
    platform::testing::TempDir dir;
    const std::string first = (dir / "first.dat").string();
    const std::string second = (dir / "second.dat").string();
    Value one, two;
    one.value = 1;
    two.value = 2;
    // A new output stream for each file numbers its object 2 again, and its destruction at the end
    // of the pass completes the file before it is read.
    for (const auto& [path, value] : {std::pair{first, &one}, std::pair{second, &two}}) {
        kovra::io::OFStream out(path.c_str());
        out.write_object(value);
    }
    kovra::io::IFStream in(first.c_str());
    std::unique_ptr<Value> a(in.read_object<Value>());
    // Opening has to forget the identities of the first file; otherwise the 2 in the second would
    // return the old object and its value 1.
    in.open(second.c_str());
    std::unique_ptr<Value> b(in.read_object<Value>());  // the same identity 2, a new object
    ASSERT_TRUE(a && b);
    // The first object is still alive, so the addresses cannot be equal through reuse of freed
    // memory.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(b->value, 2u);
}
