#pragma once
// A demo file as text, one line per record, so that a recorded play can be kept in the
// repository, read and compared line by line, and turned back into the very same demo file:
//
//   kovra demo                  first line
//   format 2                    the file's format version
//   seed 1234                   the random seed the recording started with
//   version 1.0                 the product version (the rest of the line)
//   marker 120 main menu        a named update count (the name is the rest of the line)
//   length 5321                 the update count at which the recording ended
//   at 12 key_down 32           the records, by their update count, in stream order
//
// Records: move_to X Y, move_by DX DY, button down|up B, activation 0|1, minimized 0|1,
// key_down K, key_up K, character C, character8 C, close, mouse_entered, mouse_left,
// loading_done, wheel N, display_mode WINDOWED REFRESH, registry_write 0|1,
// registry_read 0 | registry_read 1 TYPE HEX, file_read 0 | file_read 1 HEX, sync HEX,
// http ID RESULT HEX. HEX is the bytes in hexadecimal, "-" for none. Blank lines and lines
// starting with # are skipped. The fillers of long pauses are left out and made again.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kovra::game::testing {

// The demo file's bytes as a listing; throws std::runtime_error when they are no demo file.
[[nodiscard]] std::string demo_listing(const std::vector<std::uint8_t>& demo);
// The listing's demo file; throws std::runtime_error naming the first line it cannot read.
[[nodiscard]] std::vector<std::uint8_t> demo_from_listing(const std::string& listing);
// The listing's markers by name.
[[nodiscard]] std::map<std::string, std::int32_t> demo_listing_markers(const std::string& listing);
// The listing's play up to and including update `until`, then the lines of `more`, ending by a
// close at update `end` (a played demo waits for its next record, so the stream must not run dry
// before its end).
[[nodiscard]] std::string demo_listing_cut(const std::string& listing, std::int32_t until, const std::string& more,
                                           std::int32_t end);

}  // namespace kovra::game::testing
