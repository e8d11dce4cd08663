#pragma once
// The pictures that kept pieces of recorded frames draw from, watched between frames: a piece
// may be laid into a later frame's list only while every picture it draws from is alive and
// shows what it showed when the piece was kept. One at a time watches (the image watcher); the
// watcher it replaced still hears of every change.

#include "framework/image/image.h"

#include <cstdint>
#include <unordered_map>

namespace Tulo {

class KeptSources final : private ImageWatcher {
public:
    KeptSources();
    ~KeptSources();
    KeptSources(const KeptSources&) = delete;
    KeptSources& operator=(const KeptSources&) = delete;

    // Watches the picture from now on, as it shows at its current version.
    void Keep(const Image* image);
    // Whether the picture was kept at that version and has neither changed nor gone since.
    [[nodiscard]] bool Holds(const Image* image, std::uint64_t version) const;

private:
    void ImageChanging(const Image* image) override;

    std::unordered_map<const Image*, std::uint64_t> mKept;
    ImageWatcher* mForward = nullptr;
};

}  // namespace Tulo
