// libFuzzer target over the object stream reader: the header probe, then reads chosen by
// the input's own bytes, until the stream fails. Damaged input must fail the stream, never
// crash or allocate what it merely claims.
#include "base/io/istream.h"
#include "base/io/stream_values.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios_base::in);
    kovra::io::IStream in(&buffer);
    in.set_exceptions(0);
    in.read_header();
    for (int step = 0; step < 256 && in; ++step) {
        std::uint8_t choice = 0;
        kovra::io::read_pod<1>(in, choice);
        switch (choice % 6) {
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
        case 4: {
            kovra::io::read_pod<1>(in, choice);
            in.seekg(choice, std::ios_base::cur);
            break;
        }
        default: {
            std::uint32_t count = 0;
            in.read_count(count, 1);
            break;
        }
        }
    }
    return 0;
}
