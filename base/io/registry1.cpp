/*
 * Encodes class names for legacy streams, where the first word decides the form: nonzero is the
 * length of a new name whose bytes follow, 0 announces the id of a name already sent.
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

bool Registry1::write_factory(OStream& out, const char* name)
{
    const std::uint32_t id = factory_id(name);
    if (is_known_name(name)) {
        // The first name written gets id 1, so its second use goes out as the words 0, 1.
        const std::uint32_t words[2] = {0, id};
        out.write(words, sizeof words);
        if (out.is_usable())
            return true;
        io_error_log << "Failed to write factory id." << std::endl;
        return false;
    }
    // An empty name would be written as length 0, which a reader takes for the mark of a known id.
    if (!name || !name[0]) {
        const Failure failure("Invalid attempt to store empty factory name.");
        report_exception(SourceLocation{"Registry1", 43, "kovra::io::Registry1::write_factory"}, failure);
        throw failure;
    }
    const auto length = static_cast<std::uint32_t>(std::strlen(name));
    if (out.is_usable())
        write_u32(out, length);
    return write_factory_name(out, name, length);
}

AbstractFactory* Registry1::read_factory(IStream& in, bool log_missing)
{
    std::uint32_t word = 0;
    if (!in.read(&word, sizeof word))
        return nullptr;
    if (word != 0)
        return read_factory_name(in, word, log_missing);
    std::uint32_t id = 0;
    if (!in.read(&id, sizeof id)) {
        io_error_log << "Failed to read factory id." << std::endl;
        return nullptr;
    }
    // factory_at indexes with id - 1 and has no check of its own. After three names read, ids 1 to
    // 3 pass, while 0 and 4 are refused here.
    if (id == 0 || id > factories_read()) {
        invalid_factory_id(in, id);
        return nullptr;
    }
    return factory_at(id);
}

}  // namespace kovra::io
