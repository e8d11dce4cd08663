#pragma once
// Tracker modules (MOD, XM, S3M, IT and the other kinds libopenmpt reads) rendered as 16-bit
// stereo for the music channels. A module plays its order list once, or round and round from
// its own restart position, and can jump to the start of an order.

#include "framework/sound/sample_decoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Tulo {

class ModuleDecoder : public SampleDecoder {
public:
    // repeat: the tune goes round for ever; else it ends after one pass.
    virtual void SetRepeat(bool repeat) = 0;
    // Continues at the first row of that place in the order list and answers the frame it
    // stands at; -1, with the position unchanged, for a place the module does not have.
    virtual std::int64_t SetOrder(int order) = 0;
    [[nodiscard]] virtual int OrderCount() = 0;
    // Scales the rendering, 1.0 as the module is written (louder parts clip).
    virtual void SetGain(double factor) = 0;
};

// The module in the bytes, rendered at the rate and playing once; null, with the reason in
// error, when it is not a module libopenmpt reads. The decoder keeps what it needs of the bytes.
[[nodiscard]] std::unique_ptr<ModuleDecoder> OpenModuleDecoder(const std::uint8_t* data, std::size_t size,
                                                               std::uint32_t rate, std::string* error);

}  // namespace Tulo
