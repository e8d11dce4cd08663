// The persistent geometry classes are known to the object streams by their names.
#include "base/objects/abstract_factory.h"
#include "base/io/istream.h"
#include "base/io/mem_buf.h"
#include "base/io/ostream.h"
#include "logic/geometry/cubic_interpolator.h"
#include "logic/geometry/plane.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovra::game::logic {
namespace {

// The names are looked up as literal text, including the leading "class " and the space in "> >",
// so a change of spelling would break the lookup.
TEST(GeometryFactories, RegisteredUnderTheirStreamNames)
{
    const struct {
        const char* name;
        const std::type_info& type;
    } cases[] = {
        {"class kovra::game::logic::Plane", typeid(Plane)},
        {"class kovra::g::CubicInterpolator<float>", typeid(g::CubicInterpolator<float>)},
        {"class kovra::g::CubicInterpolator<class kovra::math::Vector2<float> >",
         typeid(g::CubicInterpolator<math::Vector2<float>>)},
    };
    for (const auto& c : cases) {
        const AbstractFactory* factory = AbstractFactory::find(c.name);
        // An assertion, because the next line dereferences the factory.
        ASSERT_NE(factory, nullptr) << c.name;
        EXPECT_EQ(*factory->type(), c.type) << c.name;
    }
}

TEST(GeometryFactories, ObjectsTravelThroughAnObjectStream)
{
    const Plane plane({-256, 0}, {1536, 768});
    g::CubicInterpolator<float> curve;
    curve.add_key(1, 0);
    curve.add_key(3, 2);

    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    out.write_object(&plane);
    out.write_object(&curve);
    out.write_object(&plane);  // a second reference: identity only
    ASSERT_TRUE(out);

    io::IStream in(&buffer);
    // Reading uses the buffer just written and starts again at its front. The objects have to be
    // asked for in the order they were written.
    ASSERT_TRUE(in.seekg(0));
    in.read_header();
    std::unique_ptr<Plane> read_plane(in.read_object<Plane>());
    std::unique_ptr<g::CubicInterpolator<float>> read_curve(in.read_object<g::CubicInterpolator<float>>());
    // This stays a plain pointer because read_plane already owns the object; a second owner would
    // delete it twice.
    Plane* again = in.read_object<Plane>();
    ASSERT_TRUE(in);
    ASSERT_NE(read_plane, nullptr);
    ASSERT_NE(read_curve, nullptr);
    // The repeated reference must give back the same object, not an equal copy.
    EXPECT_EQ(again, read_plane.get());
    EXPECT_EQ(read_plane->position(), plane.position());
    EXPECT_EQ(read_plane->dimensions(), plane.dimensions());
    EXPECT_EQ(read_curve->value(1), curve.value(1));
}

}  // namespace
}  // namespace kovra::game::logic
