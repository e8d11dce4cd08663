/*
 * Reads and writes developer files through callbacks that know the content, while the code here
 * handles opening, errors and logging. Reading sorts the outcome into three results; writing
 * builds the whole file in memory before touching the disk.
 */
#include "minigames/common/object_file.h"

#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/io/pak_ifstream.h"
#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "base/files/replace_file.h"

#include <stdexcept>

namespace kovra::minigames {

ObjectFileRead read_object_file(const std::string& path, const char* what,
                                const std::function<void(io::IStream&)>& read_body)
{
    if (!pak_interface().file_exists(path.c_str()))
        return ObjectFileRead::missing;
    std::string why;
    try {
        corvel::PakIFStream in(path.c_str());
        if (!in.is_open())
            return ObjectFileRead::missing;
        // The body may fail partway, and the log then says the old objects were kept, so it should
        // fill temporaries and hand them over only at the end.
        read_body(in);
        // Catches a stream that failed without throwing.
        if (!in)
            why = "it ends early";
    } catch (const std::exception& failure) {
        why = failure.what();
    }
    if (why.empty())
        return ObjectFileRead::read;
    error_log << "Cannot read " << what << " \"" << path << "\": " << why << "; they are kept as they were" << std::endl;
    return ObjectFileRead::damaged;
}

bool write_object_file(const std::string& path, const char* what, const std::function<void(io::OStream&)>& write_body)
{
    io::MemBuf buffer;
    try {
        io::OStream out(&buffer);
        out.set_name(path);
        // Set before the header is written, so that stream errors raised in the header or the body
        // reach the catch below.
        out.set_exceptions(io::Stream::default_exceptions);
        out.write_header();
        write_body(out);
    } catch (const std::exception& failure) {
        error_log << "Cannot save " << what << " \"" << path << "\": " << failure.what() << std::endl;
        return false;
    }
    // Reached only with a complete buffer, so a failed body leaves the existing file untouched.
    if (!replace_file(path, std::string_view(buffer.data(), buffer.size()))) {
        error_log << "Cannot save " << what << " \"" << path << "\": the file cannot be written" << std::endl;
        return false;
    }
    return true;
}

}  // namespace kovra::minigames
