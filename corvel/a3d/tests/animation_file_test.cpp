// The a3d file: what a3dmaker writes reads back equal, the older record forms read as they
// were written, the registered type names, and damaged or cut files refused naming the file.

#include "corvel/a3d/animation_file.h"

#include "base/objects/factory.h"
#include "corvel/a3d/a3d_types.h"
#include "corvel/a3d/animation.h"
#include "corvel/a3d/load_animation.h"
#include "corvel/a3d/texture_animation.h"
#include "corvel/a3d/texture_transformation_controller.h"
#include "corvel/a3d/tests/a3d_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using kovra::corvel::a3d::AlphaController;
using kovra::corvel::a3d::Animation;
using kovra::corvel::a3d::Material;
using kovra::corvel::a3d::MeshObject;
using kovra::corvel::a3d::testing::Bytes;
using kovra::corvel::a3d::testing::describe;
using kovra::corvel::a3d::testing::MemoryTextures;
using kovra::corvel::a3d::testing::QuietReader;

namespace {

// Two objects and a node: card has a static quad, a single texture and a keyed placement, while
// flap has morph frames, a texture list and a driven morph time. The node comes last; one of the
// damaged cases below cuts into it from the end of the bytes.
const char* const kTiny = R"(
object card
  texture card.png
  alpha 0.5
  blend additive
  quad -10 10 10 -10 2 0xFF804020
  alpha_keys ping_pong 0 0.25 2 1
  texture_offset_u_keys 0 0 1 0.5
  texture_angle 90
  texture_loop clamp
  position_keys 0 0 0 0 1 5 6 0
  rotation_z_keys 0 0 1 90
  scale 2 2 1
  pivot 1 0 0
  loop ping_pong
object flap
  textures f0.png f1.png f2.png
  morph_quad 0 0 4 -4
  morph_quad 0 0 8 -8 1 0xFF000000
  morph_keys 0 0 2 1
  morph_time loop 0 0 2 2
  texture_sequence loop 3 3
node hand
  position 3 4 5
)";

// Whatever reading can change, compared field by field.
void expect_same_objects(const Animation& a, const Animation& b)
{
    // Asserted, because the loop below indexes b by the size of a. A failure leaves this function
    // but not the calling test.
    ASSERT_EQ(a.objects().size(), b.objects().size());
    for (std::size_t i = 0; i < a.objects().size(); ++i) {
        SCOPED_TRACE(i);
        const MeshObject& x = a.objects()[i];
        const MeshObject& y = b.objects()[i];
        EXPECT_EQ(x.mesh.vertices, y.mesh.vertices);
        EXPECT_EQ(x.mesh.indices, y.mesh.indices);
        EXPECT_EQ(x.morph.frames(), y.morph.frames());
        EXPECT_EQ(x.morph.indices(), y.morph.indices());
        // Keys and controllers are compared by number here; differences in their values can show
        // when the two animations are played side by side.
        EXPECT_EQ(x.morph.keys().keys().size(), y.morph.keys().keys().size());
        EXPECT_EQ(x.material.texture_name(), y.material.texture_name());
        EXPECT_EQ(x.material.texture_names(), y.material.texture_names());
        EXPECT_EQ(x.material.alpha(), y.material.alpha());
        EXPECT_EQ(x.material.blend_mode(), y.material.blend_mode());
        EXPECT_EQ(x.material.controllers().size(), y.material.controllers().size());
        EXPECT_EQ(x.morph.controllers().size(), y.morph.controllers().size());
        EXPECT_EQ(x.transformation.base_matrix(), y.transformation.base_matrix());
        EXPECT_EQ(x.transformation.scale(), y.transformation.scale());
        EXPECT_EQ(x.transformation.loop_mode(), y.transformation.loop_mode());
    }
}

std::shared_ptr<Animation> read_bytes(const std::string& bytes)
{
    auto animation = std::make_shared<Animation>();
    QuietReader reader(bytes, true);
    kovra::corvel::a3d::read_animation(reader.in, *animation);
    // EXPECT, because ASSERT needs a function that returns void. The reader throws nothing by
    // itself, so a failed read has to be looked for in its state.
    EXPECT_TRUE(reader.in);
    return animation;
}

}  // namespace

TEST(A3dFile, WhatTheMakerWritesReadsBackEqual)
{
    const auto made = describe(kTiny);
    const auto back = read_bytes(kovra::corvel::a3d::animation_file_bytes(*made));
    expect_same_objects(*made, *back);
    // at() below would throw on a missing name, so the count is asserted first.
    ASSERT_EQ(back->named_transformations().count("hand"), 1u);
    EXPECT_EQ(back->named_transformations().at("hand").position(), (kovra::math::Vector3<float>(3, 4, 5)));
    EXPECT_FLOAT_EQ(back->duration(), made->duration());
    // Played at several times, both give the same triangles.
    for (float t : {0.0f, 0.4f, 1.3f, 2.9f}) {
        // At 2.9 the alpha and morph time keys, which end at 2, have run out, so the loop modes
        // take part in the comparison too.
        SCOPED_TRACE(t);
        const auto& a = made->render_chunks();
        made->get_render_chunks(t);
        back->get_render_chunks(t);
        const auto& b = back->render_chunks();
        ASSERT_EQ(a.size(), b.size());
        // The loop tests i alone against the end; the equal sizes asserted above keep j within b.
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            EXPECT_FLOAT_EQ(i->first, j->first);
            ASSERT_EQ(i->second.vertices.size(), j->second.vertices.size());
            for (std::size_t k = 0; k < i->second.vertices.size(); ++k) {
                // Positions may differ by 1e-4 and texture coordinates by 1e-5; colours are
                // integers and must match exactly.
                EXPECT_NEAR(i->second.vertices[k].x, j->second.vertices[k].x, 1e-4);
                EXPECT_NEAR(i->second.vertices[k].y, j->second.vertices[k].y, 1e-4);
                EXPECT_NEAR(i->second.vertices[k].u, j->second.vertices[k].u, 1e-5);
                EXPECT_NEAR(i->second.vertices[k].v, j->second.vertices[k].v, 1e-5);
                EXPECT_EQ(i->second.vertices[k].color, j->second.vertices[k].color);
            }
            EXPECT_EQ(i->second.material->alpha(), j->second.material->alpha());
        }
    }
}

TEST(A3dFile, TheElevenClassesAreRegisteredUnderTheirStoredNames)
{
    std::size_t count = 0;
    const auto* names = kovra::corvel::a3d::a3d_type_names(count);
    // Asserted, because names[10] and names[2] are read below by fixed index.
    ASSERT_EQ(count, 11u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(names[i].stored_name);
        const auto* registered = kovra::AbstractFactory::registered_name(names[i].type);
        ASSERT_TRUE(registered);
        EXPECT_EQ(*registered, names[i].stored_name);
        EXPECT_TRUE(kovra::AbstractFactory::find(names[i].stored_name));
    }
    // Spells out the first and the last entry, so a change to their place in the table or to a
    // single character of their names, spaces included, fails here.
    EXPECT_EQ(std::string(names[0].stored_name),
              "class kovra::g::MethodLinearController<class kovra::corvel::a3d::Material,float,&public: void "
              "__thiscall kovra::corvel::a3d::Material::set_alpha(float)>");
    EXPECT_EQ(std::string(names[10].stored_name),
              "class kovra::g::LinearInterpolator<struct kovra::g::LinearKey<class kovra::math::Quaternion<float> > >");
    // The long namespace forms of older files find the same classes.
    EXPECT_EQ(kovra::AbstractFactory::find("class kovra::graphics::LinearInterpolator<struct kovra::graphics::LinearKey<float> >"),
              kovra::AbstractFactory::find(names[2].stored_name));
}

// An object with nothing in it, in the oldest forms its records allow.
Bytes& empty_object(Bytes& b, std::uint32_t material_version, std::uint32_t blend)
{
    b.u32(0);                       // object version
    b.u32(0).u32(0).u32(0);         // mesh: version, no indices, no vertices
    b.u32(0);                       // morph of version 0: nothing else
    b.u32(material_version).str("m.png").f32(0.5f);
    // A word that the version does not have would shift the fields after it, so it is left out
    // rather than written as zero.
    if (material_version >= 1)
        b.u32(blend);
    if (material_version >= 2)
        b.u32(0);  // no texture names
    b.u32(0);      // no controllers
    // transformation: controller without version (enabled, null target), three null tracks
    // with null blocks, position, rotation, scale, base matrix
    b.u32(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    // Three floats of position, four of rotation (0, 0, 0, 1) and three of scale; the 16 of an
    // identity base matrix follow.
    b.floats({0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
    b.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    return b;
}

TEST(A3dFile, OlderRecordForms)
{
    const struct {
        const char* what;
        std::uint32_t file_version, material_version, blend, expect_blend;
        bool escaped_count;
    } cases[] = {
        {"file version 0 ends after the objects", 0, 3, 1, 1, false},
        {"material version 0 has no blend mode", 1, 0, 0, 0, false},
        {"material version 2 with blend 7 reads 0", 1, 2, 7, 0, false},
        {"material version 3 keeps blend 7", 1, 3, 7, 7, false},
        {"a count escaped with 0xFFFFFFFE", 1, 3, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b;
        b.header().u32(c.file_version);
        // 0xFFFFFFFE says that the count is in the next word; both branches announce two objects.
        if (c.escaped_count)
            b.u32(0xFFFFFFFE).u32(2);
        else
            b.u32(2);
        // Two objects in a row: if the first were read with a wrong length, the second, which the
        // checks below look at, would come out shifted.
        empty_object(b, c.material_version, c.blend);
        empty_object(b, c.material_version, c.blend);
        // A version 0 file has no word for the named transformations, not even a zero count.
        if (c.file_version >= 1)
            b.u32(0);  // no named transformations
        const auto animation = read_bytes(b.text());
        ASSERT_EQ(animation->objects().size(), 2u);
        EXPECT_EQ(animation->objects()[1].material.blend_mode(), c.expect_blend);
        EXPECT_EQ(animation->objects()[1].material.texture_name(), "m.png");
        EXPECT_FLOAT_EQ(animation->objects()[1].material.alpha(), 0.5f);
    }
}

TEST(A3dFile, ARepeatedNodeNameKeepsTheSecond)
{
    // Writes one transformation in the same form as empty_object, with x to tell the two nodes
    // apart.
    const auto node = [](Bytes& b, float x) {
        b.u32(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
        b.floats({x, 0, 0, 0, 0, 0, 1, 1, 1, 1});
        b.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    };
    Bytes b;
    // File version 1, no objects, then two named transformations, the first of them called "n".
    b.header().u32(1).u32(0).u32(2).str("n");
    node(b, 1);
    b.str("n");
    node(b, 2);
    const auto animation = read_bytes(b.text());
    ASSERT_EQ(animation->named_transformations().size(), 1u);
    EXPECT_EQ(animation->named_transformations().at("n").position().x(), 2);
    EXPECT_FLOAT_EQ(animation->node_position("n", 0).x(), 2);
    // An unknown node gives the origin, not an exception.
    EXPECT_EQ(animation->node_position("elsewhere", 0), (kovra::math::Vector2<float>(0, 0)));
}

TEST(A3dFile, DamagedFilesAreRefusedNamingTheFile)
{
    const std::string good = kovra::corvel::a3d::animation_file_bytes(*describe(kTiny));
    const std::string header = Bytes().header().text();
    const struct {
        // The first two cases shorten a good file. The next three promise more than the bytes
        // hold: in the vertex case 100 zero bytes follow the count, too few for four records of
        // 28. The last two lack a valid header.
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"cut inside the named transformation", good.substr(0, good.size() - 30)},
        {"a count of objects far past the file", Bytes().header().u32(1).u32(0xFFFFFFF0).text()},
        {"an escaped count far past the file", Bytes().header().u32(1).u32(0xFFFFFFFE).u32(0x7FFFFFFF).text()},
        {"a vertex count far past the file", header + Bytes().u32(1).u32(1).u32(0).u32(0).u32(0).u32(0xFFFFFFF0).text() + std::string(100, '\0')},
        {"no header, only noise", std::string(64, '\x7f')},
        {"empty", ""},
    };
    const auto folder = std::filesystem::temp_directory_path() / "kovra_a3d_damaged";
    std::filesystem::create_directories(folder);
    // Left without pictures: a damaged file has to be refused before textures are asked for.
    MemoryTextures textures;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (folder / "broken.a3d").string();
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before open_animation reads them. Opening the same path again drops the bytes of the
        // previous case.
        std::ofstream(path, std::ios::binary) << c.bytes;
        try {
            (void)kovra::corvel::a3d::open_animation(path, textures);
            ADD_FAILURE() << "read";
        } catch (const std::exception& e) {
            // The message has to hold the full path, whatever the reader threw; open_animation
            // adds it through refuse.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        // The same file through load_animation has to give null; an exception here would end the
        // test before the folder is removed.
        EXPECT_FALSE(kovra::corvel::a3d::load_animation(path, textures));
    }
    // Reached after failed checks too, since the loop uses no ASSERT.
    std::filesystem::remove_all(folder);
}
