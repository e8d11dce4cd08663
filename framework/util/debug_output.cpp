/*
 * Writes text to one log channel, created on first use and flushed after every text.
 */
#include "framework/util/debug_output.h"

#include "base/log/log.h"

namespace Tulo {

void OutputDebugText(const std::string& text)
{
    static kovra::LogChannel channel("debug", kovra::LogChannel::info_flag);
    channel << text << std::flush;
}

}  // namespace Tulo
