#pragma once
// The pictures that kept pieces of recorded frames draw from, watched between frames: a piece
// may be laid into a later frame's list only while every picture it draws from is alive and
// shows what it showed when the piece was kept.

#include "framework/image/image.h"

#include <cstdint>
#include <unordered_map>

namespace Tulo {

class KeptSources final {
public:
    KeptSources();
    ~KeptSources();
    KeptSources(const KeptSources&) = delete;
    KeptSources& operator=(const KeptSources&) = delete;

    // Watches the picture from now on, as it shows at its current version.
    void Keep(const Image* image);
    // Whether the picture was kept at that version and has neither changed nor gone since.
    [[nodiscard]] bool Holds(const Image* image, std::uint64_t version) const;

    // A picture changed or went away: it is watched no more.
    void Forget(const Image* image) { mKept.erase(image); }

private:
    std::unordered_map<const Image*, std::uint64_t> mKept;
};

}  // namespace Tulo
