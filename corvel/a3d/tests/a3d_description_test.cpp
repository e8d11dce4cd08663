// The maker's descriptions: what the statements make, and bad statements named by their line.

#include "corvel/a3d/tools/a3d_description.h"

#include "corvel/a3d/a3d_types.h"
#include "corvel/a3d/animation.h"
#include "corvel/a3d/texture_animation.h"
#include "corvel/a3d/tests/a3d_test_support.h"

#include <gtest/gtest.h>

using kovra::corvel::a3d::testing::describe;

TEST(A3dDescription, StatementsMakeTheirParts)
{
    const auto animation = describe(R"(# a comment line
object sky      # trailing comments too
  texture sky.png
  blend 2
  quad 0 0 10 -5 1 0x80FFFFFF
  alpha_keys loop 0 0 1 1
  texture_switcher clamp 3 0 1 1 4
  rotation_z 90
  pivot 5 0 0
node tip
  position_keys 0 0 0 0 2 4 0 0
)");
    ASSERT_EQ(animation->objects().size(), 1u);
    const auto& o = animation->objects()[0];
    EXPECT_EQ(o.mesh.vertices.size(), 4u);
    // The quad becomes two triangles that share the edge between vertices 1 and 2; the fourth
    // vertex takes the second corner, (10, -5), with z 1.
    EXPECT_EQ(o.mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(o.mesh.vertices[3].color, 0x80FFFFFFu);
    EXPECT_EQ(o.mesh.vertices[3].position, (kovra::math::Vector3<float>(10, -5, 1)));
    EXPECT_EQ(o.material.blend_mode(), 2u);
    ASSERT_EQ(o.material.controllers().size(), 2u);
    // The switcher is expected at the front although alpha_keys was stated first, so this also
    // pins the order of the controller list.
    const auto* switcher = dynamic_cast<const kovra::corvel::a3d::TextureAnimationController*>(
        o.material.controllers().front().get());
    ASSERT_TRUE(switcher);
    EXPECT_EQ(switcher->loop_mode(), kovra::g::Controller::clamp);
    EXPECT_EQ(switcher->animation()->frame_at(2), 4);
    // A turn of 90 degrees has the quaternion z part sin 45 degrees, about 0.7071.
    EXPECT_NEAR(o.transformation.rotation().z(), 0.70710677f, 1e-6);
    // Row 3 is the translation row, so the pivot's x of 5 lands there with its sign unchanged.
    EXPECT_EQ(o.transformation.base_matrix().at(3, 0), 5);
    // Halfway between the keys at time 0 (x 0) and time 2 (x 4), x is 2.
    EXPECT_FLOAT_EQ(const_cast<kovra::corvel::a3d::Animation&>(*animation).node_position("tip", 1).x(), 2);
}

TEST(A3dDescription, BadStatementsNameTheirLine)
{
    const struct {
        const char* text;
        const char* expect;
    } cases[] = {
        {"object a\n quad 0 0 1\n", "line 2: missing y1"},
        {"object a\n alpha lots\n", "line 2: bad alpha \"lots\""},
        {"quad 0 0 1 1\n", "line 1: \"quad\" outside an object"},
        {"object a\n wobble 3\n", "line 2: unknown statement \"wobble\""},
        {"object a\n alpha_keys forever 0 1\n", "line 2: loop mode \"forever\" is not clamp, loop or ping_pong"},
        {"object a\n morph_keys 0 1 0 2\n", "line 2: two keys at one time"},
        {"object a\n alpha 1 2\n", "line 2: unexpected \"2\""},
        {"node n\n texture x\n", "line 2: unknown statement \"texture\""},
        {"# nothing\n", "line 1: no object"},
        {"object a\n quad 0 0 1 1 0 red\n", "line 2: bad colour \"red\" (0xAARRGGBB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)describe(c.text);
            // Reached when describe throws nothing; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.expect);
        }
    }
}
