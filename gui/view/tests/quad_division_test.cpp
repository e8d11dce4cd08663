#include "gui/view/quad_division.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovra::game::gui::obj_drawer {
namespace {

using math::Point2;

struct Division {
    logic::PositionDrawingParams params;
    Quad total;

    explicit Division(std::array<Point2<float>, 4> corners)
    {
        params.corners = corners;
        const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
            total.v[i] = {corners[i].x(), corners[i].y(), us[i], vs[i]};
    }
    QuadDivision divided() const
    {
        QuadDivision division(total, params);
        division.divide_quads();
        return division;
    }
};

bool is_dyadic(float f)
{
    const float scaled = f * 4096.0f;
    return scaled == std::floor(scaled);
}

TEST(QuadDivision, SmallQuadsStayWhole)
{
    const auto division = Division({{{0, 0}, {20, 0}, {20, 20}, {0, 20}}}).divided();
    ASSERT_EQ(division.quads().size(), 1u);
    EXPECT_EQ(division.cut_count(), 0u);
    EXPECT_EQ(division.quads().begin()->first, 20.0f);
}

TEST(QuadDivision, CutsFollowThePerspectiveOfTheWholeQuad)
{
    // Upright sides (texture columns) are parallel; top and bottom meet at (250, 50).
    const auto division = Division({{{0, 0}, {100, 20}, {100, 80}, {0, 100}}}).divided();
    const QuadList& quads = division.quads();
    ASSERT_GT(quads.size(), 8u);
    std::map<float, float> x_of_u;
    std::map<float, float> slope_of_v;  // of the line through (250, 50)
    for (const auto& [key, quad] : quads) {
        EXPECT_LE(key, QuadDivision::division_threshold);
        for (const QuadVertex& v : quad.v) {
            ASSERT_TRUE(is_dyadic(v.u) && is_dyadic(v.v)) << v.u << ' ' << v.v;  // exact halves
            const auto [x, inserted] = x_of_u.insert({v.u, v.x});
            EXPECT_NEAR(x->second, v.x, 2e-3) << "u " << v.u;  // columns are upright lines
            const float slope = (v.y - 50.0f) / (v.x - 250.0f);
            const auto [s, added] = slope_of_v.insert({v.v, slope});
            EXPECT_NEAR(s->second, slope, 2e-4) << "v " << v.v;  // rows aim at the vanishing point
        }
    }
    // The texture's middle column is where the diagonals cross, not halfway across.
    EXPECT_NEAR(x_of_u.at(0.5f), 62.5f, 1e-3);
    EXPECT_NEAR(slope_of_v.at(0.5f), 0.0f, 1e-5);
    float previous = -1;
    for (const auto& [u, x] : x_of_u) {
        EXPECT_GT(x, previous);
        previous = x;
    }
}

TEST(QuadDivision, StopsAtFiveHundredAndTwelveQuads)
{
    const auto division = Division({{{0, 0}, {1500, 100}, {1400, 1300}, {50, 1600}}}).divided();
    EXPECT_EQ(division.quads().size(), QuadDivision::max_quads);
    EXPECT_GT(std::prev(division.quads().end())->first, QuadDivision::division_threshold);
}

TEST(QuadDivision, AnUnbalancedCutMovesTowardsTheWideSide)
{
    // The first cut through the centre (x = 32) leaves a narrow piece of 10 pixels on the right;
    // the cut moves to a quarter of the texture, where both pieces are wider than 20.
    const auto division = Division({{{0, 0}, {40, 0}, {40, 10}, {0, 40}}}).divided();
    bool quarter_on_top = false;
    for (const auto& [key, quad] : division.quads()) {
        for (const QuadVertex& v : quad.v) {
            EXPECT_NE(v.u, 0.5f);
            if (v.u == 0.25f && v.v == 0.0f) {
                quarter_on_top = true;
                EXPECT_NEAR(v.x, 160.0f / 7.0f, 1e-3);
            }
        }
    }
    EXPECT_TRUE(quarter_on_top);
}

TEST(QuadDivision, QuadsWithoutACentreStayWhole)
{
    for (const auto& corners : {std::array<Point2<float>, 4>{{{0, 0}, {50, 0}, {100, 0}, {150, 0}}},
                                std::array<Point2<float>, 4>{{{0, 0}, {60, 0}, {60, 0}, {0, 0}}}}) {
        const auto division = Division(corners).divided();
        EXPECT_EQ(division.quads().size(), 1u);
    }
}

TEST(QuadDivision, EqualKeysKeepTheirInsertionOrder)
{
    QuadList quads;
    Quad a, b;
    a.v = {{{0, 0, 0, 0}, {30, 0, 1, 0}, {30, 30, 1, 1}, {0, 30, 0, 1}}};
    b.v = {{{100, 0, 0, 0}, {130, 0, 1, 0}, {130, 30, 1, 1}, {100, 30, 0, 1}}};
    insert_quad(quads, a);
    insert_quad(quads, b);
    EXPECT_EQ(std::prev(quads.end())->second.v[0].x, 100.0f);  // the last inserted is divided first
    EXPECT_EQ(longest_edge(a), 0);
}

}  // namespace
}  // namespace kovra::game::gui::obj_drawer
