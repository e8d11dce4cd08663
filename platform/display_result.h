/*
 * Gives the display calls one signed 32-bit result type and the constants they return in it. Codes
 * particular to the display are built by adding a small number to a fixed base, while the general
 * ones are written out whole. Callers test a result with failed, which looks at the sign alone, so
 * a code added here must have its top bit set to count as a failure.
 */
#pragma once
// Result codes of the display services, with the values DirectDraw gives them, so that the
// framework's failure texts name them the way its callers expect. Negative means failure.

#include <cstdint>

namespace platform {

using HResult = std::int32_t;

[[nodiscard]] constexpr HResult make_display_result(std::uint32_t code)
{
    // For 150 the sum is 0x88760096; its top bit is set, so the cast yields a negative number.
    return static_cast<HResult>(0x88760000u + code);
}
[[nodiscard]] constexpr bool failed(HResult result) { return result < 0; }

constexpr HResult dd_ok = 0;
constexpr HResult dderr_generic = static_cast<HResult>(0x80004005u);
constexpr HResult dderr_unsupported = static_cast<HResult>(0x80004001u);
constexpr HResult dderr_outofmemory = static_cast<HResult>(0x8007000Eu);
constexpr HResult dderr_invalidparams = static_cast<HResult>(0x80070057u);
constexpr HResult dderr_invalidmode = make_display_result(120);
constexpr HResult dderr_invalidobject = make_display_result(130);
constexpr HResult dderr_invalidpixelformat = make_display_result(145);
constexpr HResult dderr_invalidrect = make_display_result(150);
constexpr HResult dderr_nocooperativelevelset = make_display_result(212);
constexpr HResult dderr_noexclusivemode = make_display_result(225);
constexpr HResult dderr_colorkeynotset = make_display_result(400);
constexpr HResult dderr_surfacebusy = make_display_result(430);
constexpr HResult dderr_surfacelost = make_display_result(450);
constexpr HResult dderr_verticalblankinprogress = make_display_result(537);
constexpr HResult dderr_primarysurfacealreadyexists = make_display_result(564);
constexpr HResult dderr_nodirectdrawhw = make_display_result(563);
constexpr HResult dderr_nohwnd = make_display_result(569);
constexpr HResult dderr_notflippable = make_display_result(582);
constexpr HResult dderr_notlocked = make_display_result(584);

}  // namespace platform
