// libFuzzer target over the object stream reader: the header probe, then reads chosen by
// the input's own bytes (values, strings, containers, objects with counted handles and shared
// pointers, raw blocks) until the stream fails. Damaged input must fail the stream, never
// crash, leak or allocate what it merely claims.
#include "base/objects/allocator.h"
#include "base/objects/factory.h"
#include "base/io/istream.h"
#include "base/io/ptr_ref_io.h"
#include "base/io/stream_values.h"
#include "base/fuzz/quiet_logs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The object that the handles and pointers of a node lead to. load must read the fields in the
// order save writes them, value then text.
struct FuzzLeaf : kovra::io::Object {
    std::uint32_t value = 0;
    std::string text;
    void save(kovra::io::OStream& out) const override
    {
        kovra::io::write_u32(out, value);
        kovra::io::write_string(out, text);
    }
    void load(kovra::io::IStream& in) override
    {
        kovra::io::read_u32(in, value);
        in.read_string(text);
    }
};

// Holds leaves only, so no stream can make a cycle of handles.
struct FuzzNode : kovra::io::Object {
    kovra::PtrRef<FuzzLeaf> leaf;
    std::shared_ptr<FuzzLeaf> shared;
    std::weak_ptr<FuzzLeaf> weak;
    std::vector<kovra::PtrRef<FuzzLeaf>> list;
    void save(kovra::io::OStream&) const override {}
    void load(kovra::io::IStream& in) override
    {
        kovra::io::read_ptr_ref(in, leaf);
        kovra::io::read_shared(in, shared);
        kovra::io::read_weak(in, weak);
        kovra::io::read_container(in, list, [](kovra::io::IStream& i) {
            kovra::PtrRef<FuzzLeaf> item;
            kovra::io::read_ptr_ref(i, item);
            return item;
        }, 8);
    }
};

// Nothing below uses these by name; constructing them is what counts, once for all inputs rather
// than once a run.
const kovra::Factory<FuzzLeaf, 3> leaf_factory("class kovra::fuzz::Leaf");
const kovra::Factory<FuzzNode, 3> node_factory("class kovra::fuzz::Node");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Holds a copy of the input and stands outside the inner block, so it outlives the stream that
    // reads from it.
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios_base::in);
    // Results are kept past the stream's end, so that the stream is destroyed while handles to its
    // objects are still held.
    std::vector<kovra::PtrRef<FuzzNode>> nodes;
    std::vector<std::shared_ptr<FuzzLeaf>> shared;
    // A set, because a block returned twice must be freed once.
    std::set<void*> blocks;
    {
        kovra::io::IStream in(&buffer);
        // With no exception bits set, a failure shows in the stream's state, which the loop tests
        // before each step.
        in.set_exceptions(0);
        in.read_header();
        // The limit of 256 steps bounds the time a long input can take.
        for (int step = 0; step < 256 && in; ++step) {
            std::uint8_t choice = 0;
            kovra::io::read_pod<1>(in, choice);
            // The byte's remainder picks the read: 13 gives 4, a skip, and 17 gives 8, the
            // default.
            switch (choice % 9) {
            case 0: {
                std::string text;
                in.read_string(text);
                break;
            }
            case 1: {
                std::u16string text;
                in.read_wstring(text);
                break;
            }
            case 2: {
                std::vector<std::string> names;
                kovra::io::read_container(in, names, [](kovra::io::IStream& i) {
                    std::string text;
                    i.read_string(text);
                    return text;
                }, 4);
                break;
            }
            case 3: {
                double value = 0;
                kovra::io::read_pod<8>(in, value);
                break;
            }
            case 4:
                kovra::io::read_pod<1>(in, choice);
                // choice now holds a distance of 0 to 255, so the skip never goes backwards.
                in.seekg(choice, std::ios_base::cur);
                break;
            case 5:
                nodes.emplace_back();
                // Read into an element already in the vector, so whatever a failing read leaves
                // there is still released at the end.
                kovra::io::read_ptr_ref(in, nodes.back());
                break;
            case 6:
                shared.emplace_back();
                kovra::io::read_shared(in, shared.back());
                break;
            case 7:
                if (void* block = in.read_block())
                    blocks.insert(block);
                break;
            default: {
                // Tries the count check by itself: nothing is allocated here from the number read.
                std::uint32_t count = 0;
                in.read_count(count, 1);
                break;
            }
            }
        }
    }
    // The blocks belong to this function once read_block has returned them, so they are freed
    // here, after the stream has gone.
    for (void* block : blocks)
        kovra::Allocator::deallocate(block);
    return 0;
}
