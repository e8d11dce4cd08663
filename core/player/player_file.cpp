/*
 * Reads and writes one player file so that a failure on either side does not cost the player its
 * content. PlayerFile::read checks what stands at the path, runs the caller's read_body and turns
 * an exception into a reason text, after which the file is moved aside or left in place. A file
 * left in place sets m_write_refused, and write then turns down saves until set_path or a later
 * read clears the flag. write builds the whole content in memory before it touches the disk.
 */
#include "core/player/player_file.h"

#include "base/exception.h"
#include "base/io/ifstream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/log/log.h"
#include "base/files/replace_file.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/last_error.h"
#include "platform/message_box.h"
#include "platform/path_resolver.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <string_view>
#include <utility>

namespace kovra::game::core {

namespace {

// A path as the player finds it on disk (the game's names may use "\\").
std::string quoted(const std::string& path)
{
    return "\"" + platform::normalize_separators(path) + "\"";
}

// Must be called straight after the failing call, since a later system call may replace the stored
// code.
std::string system_reason()
{
    const std::uint32_t code = platform::last_error();
    return code ? platform::error_text(code) : std::string("unknown reason");
}

}  // namespace

void throw_damaged(const std::string& why)
{
    throw Exception(why.c_str());
}

void show_load_problems(const std::vector<std::string>& problems)
{
    std::string text;
    // Line breaks go only between the texts that are kept: "", "a" and "b" give "a", a line break
    // and "b".
    for (const std::string& problem : problems)
        if (!problem.empty())
            text += (text.empty() ? "" : "\n") + problem;
    if (!text.empty())
        (void)platform::message_box(("Some saved data could not be read.\n" + text).c_str(), "Error",
                                    platform::mb_ok | platform::mb_iconwarning);
}

void PlayerFile::set_path(std::string path)
{
    m_path = std::move(path);
    m_problem.clear();
    m_write_refused = false;
}

PlayerFileLoad PlayerFile::refuse(const std::string& why)
{
    m_problem = "Cannot load " + quoted(m_path) + ": " + why;
    m_write_refused = true;
    error_log << m_problem << std::endl;
    return PlayerFileLoad::refused;
}

PlayerFileLoad PlayerFile::read(const std::function<void(io::IStream&)>& read_body)
{
    // Cleared before any outcome is known, so reading again after the player has moved a refused
    // file away makes the path writable.
    m_problem.clear();
    m_write_refused = false;
    remove_stale_temporary(m_path);  // a run stopped while writing the file left it
    // Looked at before opening: a named pipe would block the open, and what is not a file of
    // ours is not damage to keep aside.
    switch (const platform::FileKind kind = platform::file_kind(m_path)) {
    case platform::FileKind::missing:
        return PlayerFileLoad::missing;
    case platform::FileKind::regular:
        break;
    case platform::FileKind::unknown:
        return refuse(system_reason() + "; it is left as it is and not written over");
    default:
        return refuse(std::string(platform::file_kind_text(kind)) + " stands there, not a file");
    }
    {
        // A file that cannot be opened (no permission) is not damaged: it stays as it is.
        platform::File probe;
        // An exception from an open that fails in the try block below would count as damage and
        // send the file to keep_damaged_file.
        if (!probe.open(m_path, platform::File::in | platform::File::binary))
            return refuse(system_reason() + "; it is left as it is and not written over");
    }
    std::string why;
    try {
        // The stream lives only inside the try block, so it is destroyed before the file may be
        // moved aside.
        io::IFStream in(m_path.c_str(), 0, io::Stream::default_exceptions);
        if (in.is_legacy()) {
            why = "no stream header";
        } else {
            read_body(in);
            // A read_body that succeeds but does not consume the whole content still makes the
            // file count as damaged.
            if (in.can_read(1))
                why = "bytes after its content";
        }
    } catch (const std::exception& failure) {
        why = failure.what();
    }
    if (why.empty())
        return PlayerFileLoad::loaded;

    const std::string kept = platform::keep_damaged_file(m_path);
    if (kept.empty())
        return refuse(why + "; it cannot be kept aside as " + quoted(damaged_file_name(m_path)) + " (" +
                      system_reason() + "), so it is left in place and not written over");
    // The path is free now, so m_write_refused stays false and the next write may create a new
    // file.
    m_problem = "Cannot load " + quoted(m_path) + ": " + why + "; kept as " + quoted(kept);
    error_log << m_problem << std::endl;
    return PlayerFileLoad::damaged;
}

bool PlayerFile::write(const std::function<void(io::OStream&)>& write_body)
{
    // The text stays out of m_problem, which keeps telling what the last read found.
    const auto fail = [this](const std::string& why) {
        const std::string problem = "Cannot save " + quoted(m_path) + ": " + why;
        error_log << problem << std::endl;
        tell_save_failure(problem);
        return false;
    };
    if (m_write_refused)
        return fail("the file there could not be read and would be lost; move it away first");
    io::MemBuf buffer;
    try {
        io::OStream out(&buffer);
        out.set_name(m_path);
        out.set_exceptions(io::Stream::default_exceptions);
        out.write_header();
        write_body(out);
        // A failure the stream recorded without throwing is raised here, so that the catch block
        // reports it and the file on disk is not replaced.
        if (!out.is_usable())
            out.throw_failure_();
    } catch (const std::exception& failure) {
        return fail(failure.what());
    }
    // Library calls do not reset errno on success, so an older code could otherwise be given as
    // the reason.
    errno = 0;
    if (!replace_file(m_path, std::string_view(buffer.data(), buffer.size()))) {
        // Copied at once, before building the message can change errno.
        const int code = errno;
        return fail(code ? platform::error_text(static_cast<std::uint32_t>(code)) : std::string("write failed"));
    }
    return true;
}

}  // namespace kovra::game::core
