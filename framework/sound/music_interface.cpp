/*
 * Steps one track's fade; zeroing fadeStep at either limit ends it, so falling silent is reported
 * to the caller only once.
 */
#include "framework/sound/music_interface.h"

namespace Tulo {

bool AdvanceFade(MusicTrackRecord& track)
{
    track.volume += track.fadeStep;
    if (track.volume > track.volumeCap) {
        track.volume = track.volumeCap;
        track.fadeStep = 0.0;
    } else if (track.volume < 0.0) {
        track.volume = 0.0;
        track.fadeStep = 0.0;
        return track.stopAtSilence;
    }
    return false;
}

}  // namespace Tulo
