// Feeds arbitrary bytes to the music playlist as its playlist file (read through the pack
// layer), then plays it in both orders as the shell does. Without an application no track is
// loaded; what is read must neither crash nor leak.

#include "corvel/shell/music_playlist.h"

#include "base/fuzz/input_pak.h"
#include "base/fuzz/quiet_logs.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kovra::fuzz::InputPak& pak = kovra::fuzz::serve_input("fuzz/playlist.txt", data, size);
    kovra::corvel::MusicPlaylist playlist(nullptr);
    if (!playlist.load(pak.name()))
        return 0;
    for (std::size_t i = 0; i < playlist.track_count(); ++i)
        (void)playlist.track(i);
    for (const std::uint32_t order : {kovra::corvel::MusicPlaylist::in_file_order, kovra::corvel::MusicPlaylist::random_order}) {
        playlist.set_order(order);
        playlist.play();
        for (int i = 0; i < 4; ++i)
            playlist.update();
        playlist.stop();
    }
    return 0;
}
