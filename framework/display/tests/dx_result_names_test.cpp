/*
 * Checks the translation of DirectX result codes into text from two sides. A table fixes exact
 * strings for single codes, including the form given to codes without a name; a sweep through
 * three code ranges counts the names and makes sure that no two codes share one.
 */
#include "framework/display/dx_result_names.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(DirectXErrorString, NamesKnownCodesAndWritesOthersInHex)
{
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    // A code without a name comes back as hexadecimal digits with no prefix and no leading zeros,
    // so 0 gives "0".
    const Case cases[] = {
        {0x887601C2, "DDERR_SURFACELOST"},
        {0x88760091, "DDERR_INVALIDPIXELFORMAT"},
        {0x88760005, "DDERR_ALREADYINITIALIZED"},
        {0x887602BB, "DDERR_DEVICEDOESNTOWNSURFACE"},
        {0x887602BC, "D3DERR_BADMAJORVERSION"},
        {0x88760800, "D3DERR_INVALIDVERTEXFORMAT"},
        {0x88760836, "D3DERR_NOTINBEGINSTATEBLOCK"},
        {0x8878000A, "DSERR_ALLOCATED"},
        {0x887800AA, "DSERR_UNINITIALIZED"},
        {0x8007000E, "E_OUTOFMEMORY"},
        {0x80070057, "DDERR_INVALIDPARAMS"},
        {0x80004001, "DDERR_UNSUPPORTED"},
        {0x80004005, "DSERR_GENERIC"},
        {0x80004002, "DSERR_NOINTERFACE"},
        {0x800401F0, "DDERR_NOTINITIALIZED"},
        {0x80040110, "DSERR_NOAGGREGATION"},
        {0x80000001, "80000001"},
        {0x88760006, "88760006"},
        {0x88780000 + 5, "88780005"},
        {0, "0"},
        {1, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tulo::GetDirectXErrorString(static_cast<platform::HResult>(c.code)), c.text) << std::hex << c.code;
}

TEST(DirectXErrorString, EveryCodeOfTheFamiliesHasItsOwnName)
{
    // 106 DirectDraw, 70 Direct3D and 10 DirectSound names, none shared between codes.
    struct Family {
        std::uint32_t first;
        std::uint32_t last;
        int names;
    };
    const Family families[] = {{0x88760000, 0x887602BB, 106}, {0x887602BC, 0x88760836, 70}, {0x88780000, 0x887800AA, 10}};
    // Kept across the ranges, so that a name repeated in another range is caught too.
    std::set<std::string> seen;
    for (const auto& family : families) {
        int named = 0;
        for (std::uint32_t code = family.first; code <= family.last; ++code) {
            const std::string name = Tulo::GetDirectXErrorString(static_cast<platform::HResult>(code));
            // The hexadecimal form cannot contain this text, as R and the underscore are not
            // hexadecimal digits.
            if (name.find("ERR_") != std::string::npos) {
                ++named;
                EXPECT_TRUE(seen.insert(name).second) << name;
            }
        }
        EXPECT_EQ(named, family.names) << std::hex << family.first;
    }
}

}  // namespace
