/*
 * Renders tracker modules through libopenmpt as 16-bit stereo. OpenModuleDecoder parses the bytes,
 * sets the module to play once without dither, and gives it to a decoder that owns it from then
 * on. The library counts time in seconds and the decoder's callers count frames, so the rate
 * converts between the two.
 */
#include "framework/sound/module_decoder.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>

namespace Tulo {

namespace {

// Load errors come back as the error text; nothing goes to the library's own log on stderr.
int StoreErrors(int, void*)
{
    return OPENMPT_ERROR_FUNC_RESULT_STORE;
}

class OpenMptDecoder final : public ModuleDecoder {
public:
    OpenMptDecoder(openmpt_module* module, std::uint32_t rate) : m_module(module), m_rate(rate) {}
    ~OpenMptDecoder() override { openmpt_module_destroy(m_module); }
    OpenMptDecoder(const OpenMptDecoder&) = delete;
    OpenMptDecoder& operator=(const OpenMptDecoder&) = delete;

    int Channels() const override { return 2; }
    std::uint32_t Rate() const override { return m_rate; }
    std::int64_t TotalFrames() override
    {
        // 2.5 seconds at a rate of 44100 are 110250 frames.
        return std::llround(openmpt_module_get_duration_seconds(m_module) * m_rate);
    }

    std::size_t Read(std::int16_t* out, std::size_t frames) override
    {
        std::size_t done = 0;
        while (done < frames) {
            // out moves on by two samples a frame, left and right; after a short read the rest is
            // asked for again until the library gives nothing.
            const std::size_t got =
                openmpt_module_read_interleaved_stereo(m_module, static_cast<std::int32_t>(m_rate), frames - done, out + 2 * done);
            if (got == 0)
                break;  // the end of the tune
            done += got;
        }
        return done;
    }

    bool Seek(std::uint64_t frame) override
    {
        const double seconds = static_cast<double>(frame) / m_rate;
        // Checked here because the library moves to the nearest end for a time out of range
        // instead of failing.
        if (seconds > openmpt_module_get_duration_seconds(m_module))
            return false;
        (void)openmpt_module_set_position_seconds(m_module, seconds);
        return true;
    }

    // -1 repeats without end; 0 means no repeat after the first pass.
    void SetRepeat(bool repeat) override { (void)openmpt_module_set_repeat_count(m_module, repeat ? -1 : 0); }

    std::int64_t SetOrder(int order) override
    {
        if (order < 0 || order >= OrderCount())
            return -1;
        // The library answers the time of the row: 12.5 seconds at 44100 becomes frame 551250.
        return std::llround(openmpt_module_set_position_order_row(m_module, order, 0) * m_rate);
    }

    int OrderCount() override { return openmpt_module_get_num_orders(m_module); }

    // A factor of 1.0 gives 0, 0.5 gives -602 and 2.0 gives 602. The small-factor case also keeps
    // zero away from the logarithm.
    void SetGain(double factor) override
    {
        // In thousandths of a decibel of amplitude; far below hearing for nothing at all.
        const long millibel = factor > 1e-5 ? std::lround(2000.0 * std::log10(factor)) : -100000;
        (void)openmpt_module_set_render_param(m_module, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
                                              static_cast<std::int32_t>(std::min(millibel, 100000L)));
    }

private:
    openmpt_module* m_module;
    std::uint32_t m_rate;
};

}  // namespace

std::unique_ptr<ModuleDecoder> OpenModuleDecoder(const std::uint8_t* data, std::size_t size, std::uint32_t rate,
                                                 std::string* error)
{
    int code = OPENMPT_ERROR_OK;
    const char* message = nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                                                StoreErrors, nullptr, &code, &message, nullptr);
    if (!module) {
        // The text is copied into error before the library's string is freed; the success path
        // below frees it as well.
        if (error)
            *error = message && *message ? std::string("not a module that can be played (") + message + ")"
                                         : "not a module that can be played";
        openmpt_free_string(message);
        return nullptr;
    }
    openmpt_free_string(message);
    (void)openmpt_module_set_repeat_count(module, 0);
    // No dither: its noise comes from a generator seeded at random, and the same tune must give
    // the same samples in every run.
    (void)openmpt_module_ctl_set_integer(module, "dither", 0);
    return std::make_unique<OpenMptDecoder>(module, rate);
}

}  // namespace Tulo
