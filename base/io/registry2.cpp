/*
 * Encodes class names for current streams, where a known name costs one word and a new one is
 * announced by 0. Ids are never stored beside a new name: writer and reader both count names in
 * stream order, so they agree only while both handle the same sequence. The first use of a
 * three-letter name travels as 0, 3 and its bytes, the next use as 1.
 */
#include "base/exception.h"
#include "base/log/io_log.h"
#include "base/io/istream.h"
#include "base/io/ostream.h"
#include "base/io/registry.h"
#include "base/io/stream_values.h"
#include "base/log/log.h"
#include "base/log/report.h"

#include <cstring>

namespace kovra::io {

bool Registry2::write_factory(OStream& out, const char* name)
{
    const std::uint32_t id = factory_id(name);
    if (is_known_name(name)) {
        write_u32(out, id);
        if (out.is_usable())
            return true;
        io_error_log << "Failed to write factory id." << std::endl;
        return false;
    }
    if (!name || !name[0]) {
        const Exception failure("Invalid attempt to store empty factory name.");
        report_exception(SourceLocation{"Registry2", 45, "kovra::io::Registry2::write_factory"}, failure);
        throw failure;
    }
    const auto length = static_cast<std::uint32_t>(std::strlen(name));
    // The 0 cannot be mistaken for an id because ids start at 1.
    if (out.is_usable())
        write_u32(out, 0);
    if (out.is_usable())
        write_u32(out, length);
    return write_factory_name(out, name, length);
}

AbstractFactory* Registry2::read_factory(IStream& in, bool log_missing)
{
    std::uint32_t word = 0;
    if (!in.read(&word, sizeof word))
        return nullptr;
    if (word != 0) {
        // Ids follow the order of reading, so one above the number of names read so far has no
        // entry for factory_at to fetch.
        if (word > factories_read()) {
            invalid_factory_id(in, word);
            return nullptr;
        }
        return factory_at(word);
    }
    std::uint32_t length = 0;
    if (!in.read(&length, sizeof length)) {
        io_error_log << "Failed to read factory name length." << std::endl;
        return nullptr;
    }
    return read_factory_name(in, length, log_missing);
}

}  // namespace kovra::io
