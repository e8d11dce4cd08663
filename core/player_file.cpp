/*
 * Saves through memory and loads with a verdict. write_player_file lets write_body fill a buffer,
 * and only a finished buffer reaches replace_file, so a body that fails halfway does not touch the
 * file on disk. read_player_file passes an open stream to read_body and gathers the reason for a
 * refusal, its own or a thrown one, in one text that decides the answer.
 */
#include "core/player_file.h"

#include "base/exception.h"
#include "base/file_operations.h"
#include "base/io/ifstream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/log.h"
#include "base/replace_file.h"
#include "platform/file_system.h"
#include "platform/last_error.h"

#include <cerrno>
#include <exception>
#include <string_view>

namespace kovra::game::core {

void throw_damaged(const std::string& why)
{
    throw Exception(why.c_str());
}

std::string damaged_file_name(const std::string& path)
{
    return path + ".bad";
}

bool write_player_file(const std::string& path, const std::function<void(io::OStream&)>& write_body)
{
    io::MemBuf buffer;
    try {
        io::OStream out(&buffer);
        out.set_name(path);
        out.set_exceptions(io::Stream::default_exceptions);
        out.write_header();
        // FIXME: the stream drops its shared-owner table when it makes its registry, which
        // the first object written would do after write_shared took a counting block from
        // that table; making the registry first keeps the block alive.
        out.default_registry();
        write_body(out);
        // A stream that ended unusable without having thrown is made to throw here, so that it
        // shares the log line and the answer of the other failures.
        if (!out.is_usable())
            out.throw_failure_();
    } catch (const std::exception& failure) {
        error_log << "Cannot save \"" << path << "\": " << failure.what() << std::endl;
        return false;
    }
    // Cleared so that a code left by an earlier call is not reported as the reason; if it is still
    // 0 after a failure, the log says "write failed".
    errno = 0;
    if (!replace_file(path, std::string_view(buffer.data(), buffer.size()))) {
        const int code = errno;
        error_log << "Cannot save \"" << path << "\": "
                  << (code ? platform::error_text(static_cast<std::uint32_t>(code)) : std::string("write failed"))
                  << std::endl;
        return false;
    }
    return true;
}

PlayerFileLoad read_player_file(const std::string& path, const std::function<void(io::IStream&)>& read_body)
{
    if (!file_exists(path))
        return PlayerFileLoad::missing;
    if (platform::is_directory(path)) {  // nothing of ours to keep aside
        error_log << "Cannot load \"" << path << "\": a folder stands there" << std::endl;
        return PlayerFileLoad::damaged;
    }
    std::string why;
    try {
        io::IFStream in(path.c_str(), 0, io::Stream::default_exceptions);
        if (in.is_legacy()) {
            why = "no stream header";
        } else {
            read_body(in);
            // A single byte beyond what read_body consumed marks the file as damaged, even though
            // the content itself was read without an error.
            if (in.can_read(1))
                why = "bytes after its content";
        }
    } catch (const std::exception& failure) {
        why = failure.what();
    }
    if (why.empty())
        return PlayerFileLoad::loaded;

    // The stream's scope ended with the try block, so the file is moved only after the reading is
    // over.
    const std::string kept = damaged_file_name(path);
    if (move_file(path, kept))
        error_log << "Cannot load \"" << path << "\": " << why << "; kept as \"" << kept << "\"" << std::endl;
    else
        error_log << "Cannot load \"" << path << "\": " << why << "; cannot keep it as \"" << kept
                  << "\": " << platform::error_text(platform::last_error()) << std::endl;
    return PlayerFileLoad::damaged;
}

}  // namespace kovra::game::core
