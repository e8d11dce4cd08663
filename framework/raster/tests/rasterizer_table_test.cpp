/*
 * Checks how flags and format become a slot number, and which function the fill stores in each
 * slot. The 128 slots form four blocks of 32, one per pixel format, and the five flags give the
 * place within a block. Several slots share a function, so the fill test checks chosen slots and
 * also counts the distinct functions.
 */
#include "framework/raster/rasterizer_table.h"

#include "framework/raster/rasterizers_16.h"
#include "framework/raster/rasterizers_32.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Filtered adds 1, tinted 2, vertex colours 4, blended 8 and textured 16; RGB888 starts at 32, 565
// at 64 and 555 at 96. Textured 565 is thus 64 + 16 = 80. An unknown format falls into the first
// block, and 0x1555 shows that the whole value must match, not just its low digits.
TEST(RasterizerTable, SlotFromFlagsAndFormat)
{
    const struct {
        const char* name;
        bool textured, blended, vertex_colors, tinted;
        int format;
        bool filtered;
        int slot;
    } cases[] = {
        {"nothing, ARGB8888", false, false, false, false, 0x8888, false, 0},
        {"nothing, RGB888", false, false, false, false, 0x888, false, 32},
        {"everything, 555", true, true, true, true, 0x555, true, 127},
        {"textured, RGB888", true, false, false, false, 0x888, false, 48},
        {"textured, 565", true, false, false, false, 0x565, false, 80},
        {"format 0", true, false, false, false, 0, false, 16},
        {"format 0x1555", true, false, false, false, 0x1555, false, 16},
        {"vertex colours, filtered", false, false, true, false, 0x8888, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tulo::RasterizerSlot(c.textured, c.blended, c.vertex_colors, c.tinted, c.format, c.filtered), c.slot);
    }
}

TEST(RasterizerTable, FillPutsTheNamedRasterisersInTheirSlots)
{
    Tulo::InitRasterizerTable();
    const auto* table = Tulo::gRasterizerTable;
    for (int slot = 0; slot < Tulo::kRasterizerTableSize; ++slot)
        EXPECT_NE(table[slot], nullptr) << slot;
    // Flags without effect lead to the same function: slot 13 is vertex colours plus blended and
    // filtered, yet untextured, so it equals slot 4.
    const struct {
        int slot;
        Tulo::RasterizerFn fn;
    } cases[] = {
        {0, Tulo::Rasterize32_None},        {3, Tulo::Rasterize32_None},      {11, Tulo::Rasterize32_None},
        {32, Tulo::Rasterize32_None},       {43, Tulo::Rasterize32_None},     {4, Tulo::Rasterize8888_V},
        {13, Tulo::Rasterize8888_V},        {7, Tulo::Rasterize8888_VC},      {36, Tulo::Rasterize888_V},
        {47, Tulo::Rasterize888_VC},        {16, Tulo::Rasterize32_T},        {48, Tulo::Rasterize32_T},
        {17, Tulo::Rasterize32_TF},         {49, Tulo::Rasterize32_TF},       {18, Tulo::Rasterize8888_TC},
        {24, Tulo::Rasterize8888_TB},       {31, Tulo::Rasterize8888_TBVCF},  {50, Tulo::Rasterize888_TC},
        {57, Tulo::Rasterize888_TBF},       {63, Tulo::Rasterize888_TBVCF},   {64, Tulo::Triangle16Flat},
        {107, Tulo::Triangle16Flat},        {68, Tulo::Triangle565VertexColor},
        {103, Tulo::Triangle555ColorVertexColor},                              {80, Tulo::Triangle565Tex},
        {81, Tulo::Triangle565TexBilinear}, {88, Tulo::Triangle565TexAlpha},  {112, Tulo::Triangle555Tex},
        {127, Tulo::Triangle555TexBilinearColorVertexColorAlpha},
        {95, Tulo::Triangle565TexBilinearColorVertexColorAlpha},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table[c.slot], c.fn) << c.slot;

    // 35 rasterisers serve the two 32-bit blocks and 37 the two 16-bit ones.
    EXPECT_EQ(std::set<Tulo::RasterizerFn>(table, table + 64).size(), 35u);
    // Per format there are 16 textured and 2 vertex-coloured functions, plus one flat function for
    // both: 2 * 18 + 1 = 37. The 32-bit formats also share T and TF, hence 35 above.
    EXPECT_EQ(std::set<Tulo::RasterizerFn>(table + 64, table + 128).size(), 37u);

    // A second fill stores the same.
    const std::set<Tulo::RasterizerFn> before(table, table + 128);
    Tulo::InitRasterizerTable();
    EXPECT_EQ(std::set<Tulo::RasterizerFn>(table, table + 128), before);
}

}  // namespace
