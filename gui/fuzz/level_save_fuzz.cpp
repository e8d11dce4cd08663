// Feeds arbitrary bytes to the reader of a level's saved game as the save file: the stream
// header, the blot flag, the level's files, then the game's whole state read as the saved-game
// peek reads it (a copy joined to no level), which is then written again. The stream throws on
// failure, as the player file reader has it. Damaged input must be refused, never crash, leak or
// allocate what it merely claims.

#include "gui/level/level_files.h"

#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "base/io/stream_values.h"
#include "base/fuzz/quiet_logs.h"
#include "logic/game/game.h"

#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios_base::in);
    kovra::game::LevelFiles files("forest");
    kovra::game::logic::Game game;
    try {
        kovra::io::IStream in(&buffer);
        in.set_exceptions(kovra::io::Stream::default_exceptions);
        in.read_header();
        std::uint8_t has_blot = 0;
        kovra::io::read_pod<1>(in, has_blot);
        files.load(in);
        game.load(in, false);
    } catch (const std::exception&) {
        return 0;  // refused: what was read goes with the game
    }
    kovra::io::MemBuf out_buffer;
    kovra::io::OStream out(&out_buffer);
    files.save(out);
    game.save(out);
    return 0;
}
