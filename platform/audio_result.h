#pragma once
// Result codes of the sound services, with the values DirectSound gives them, so that the
// framework's failure texts name them the way its callers expect. Negative means failure.

#include "platform/display_result.h"

namespace platform {

constexpr HResult ds_ok = 0;
constexpr HResult dserr_allocated = static_cast<HResult>(0x8878000Au);
constexpr HResult dserr_controlunavail = static_cast<HResult>(0x8878001Eu);
constexpr HResult dserr_invalidparam = static_cast<HResult>(0x80070057u);
constexpr HResult dserr_invalidcall = static_cast<HResult>(0x88780032u);
constexpr HResult dserr_prioLevelneeded = static_cast<HResult>(0x88780046u);
constexpr HResult dserr_badformat = static_cast<HResult>(0x88780064u);
constexpr HResult dserr_nodriver = static_cast<HResult>(0x88780078u);
constexpr HResult dserr_outofmemory = static_cast<HResult>(0x8007000Eu);
constexpr HResult dserr_uninitialized = static_cast<HResult>(0x887800AAu);

}  // namespace platform
