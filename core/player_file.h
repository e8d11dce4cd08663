#pragma once
// Saving and loading the player's files (profiles, statistics, results) so that their data is
// never lost: a file is written whole to a temporary file beside it and renamed over the old
// one; a file that cannot be read is kept aside as "<file>.bad" and left for the player.

#include <functional>
#include <string>

namespace kovra::io {
class IStream;
class OStream;
}  // namespace kovra::io

namespace kovra::game::core {

enum class PlayerFileLoad {
    missing,  // no file: nothing was read
    loaded,   // read whole
    damaged,  // unreadable, truncated, of a newer version or with bytes after its content:
              // logged and renamed "<file>.bad"
};

// Writes an object stream file: the stream header, then what write_body writes (a stream
// failure throws out of it). Folders are created; false, logged with the reason, when the
// file could not be written, and the old file is then unchanged.
[[nodiscard]] bool write_player_file(const std::string& path, const std::function<void(io::OStream&)>& write_body);

// Reads an object stream file through read_body, with failures of the stream thrown (mask 13).
// The caller's data must be left as it was when the answer is not `loaded`; read_body should
// therefore read into new data and hand it over only at its end.
PlayerFileLoad read_player_file(const std::string& path, const std::function<void(io::IStream&)>& read_body);

// Ends a read_body that found the content damaged, saying why.
[[noreturn]] void throw_damaged(const std::string& why);

// The name a damaged file is kept under.
[[nodiscard]] std::string damaged_file_name(const std::string& path);

}  // namespace kovra::game::core
