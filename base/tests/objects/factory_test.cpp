/*
 * Checks the registry that finds factories by class name, and the object operations of a factory.
 * A named factory enters the registry when it is constructed and leaves it when it is destroyed,
 * so the lifetime of the factory objects in each test decides what find returns. Names are
 * shortened to one form for lookup, which lets a long namespace spelling reach a factory
 * registered under the short one.
 */
#include "base/objects/abstract_factory.h"
#include "base/objects/factory.h"
#include "base/objects/refs_io_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using kovra::AbstractFactory;
using kovra::Factory;

namespace {
struct Key {
    virtual ~Key() = default;
    int value = 7;
};
struct OtherKey : Key {};
}  // namespace

TEST(Factory, LaterRegistrationWinsUntilItIsDestroyed)
{
    const char* name = "class kovra::test::Key";
    auto first = std::make_unique<Factory<Key, 3>>(name);
    auto second = std::make_unique<Factory<OtherKey, 3>>(name);
    EXPECT_EQ(AbstractFactory::find(name), second.get());
    // The second factory hides the first without replacing it. Removing it has to uncover the
    // first again, and the name is unknown only when both are gone.
    second.reset();
    EXPECT_EQ(AbstractFactory::find(name), first.get());
    first.reset();
    EXPECT_EQ(AbstractFactory::find(name), nullptr);
}

TEST(Factory, CreatesCopiesAndNamesItsClass)
{
    const Factory<Key, 3> factory("class kovra::test::Key");
    EXPECT_EQ(*AbstractFactory::registered_name(typeid(Key)), "class kovra::test::Key");
    EXPECT_EQ(AbstractFactory::registered_name(typeid(OtherKey)), nullptr);

    auto* made = static_cast<Key*>(const_cast<Factory<Key, 3>&>(factory).create_obj());
    // Any value other than the default 7 will do: finding 11 in the copy shows that it was copied,
    // not default-constructed.
    made->value = 11;
    // allocate returns storage with no object in it. uninitialized_copy constructs the Key there,
    // and only after that may delete_obj be given the storage. The two objects are released
    // separately, and a null pointer is accepted.
    void* storage = const_cast<Factory<Key, 3>&>(factory).allocate();
    const_cast<Factory<Key, 3>&>(factory).uninitialized_copy(storage, made);
    EXPECT_EQ(static_cast<Key*>(storage)->value, 11);
    const_cast<Factory<Key, 3>&>(factory).delete_obj(made);
    const_cast<Factory<Key, 3>&>(factory).delete_obj(storage);
    const_cast<Factory<Key, 3>&>(factory).delete_obj(nullptr);
}

TEST(Factory, LongNamespaceFormsFindTheShortRegistration)
{
    const Factory<Key, 3> factory("class kovra::g::LinearInterpolator<struct kovra::g::LinearKey<float> >");
    EXPECT_EQ(AbstractFactory::find("class kovra::graphics::LinearInterpolator<struct kovra::graphics::LinearKey<float> >"),
              &factory);
    EXPECT_EQ(AbstractFactory::find("class kovra::g::Missing"), nullptr);

    const struct {
        const char* given;
        const char* expect;
        bool changed;
    } cases[] = {
        {"windows::a mathematics::b scene_graph::c direct3d::d graphics::e", "win::a math::b sg::c d3d::d g::e", true},
        {"class kovra::game::core::Profile", "class kovra::game::core::Profile", false},
        {"graphics::graphics::", "g::g::", true},
    };
    // Each occurrence is shortened, not just the first: "graphics::graphics::" becomes "g::g::".
    // The return value tells whether the text changed, so the Profile name, which has nothing to
    // shorten, gives false.
    for (const auto& c : cases) {
        std::string name = c.given;
        EXPECT_EQ(kovra::normalize_factory_name(name), c.changed) << c.given;
        EXPECT_EQ(name, c.expect);
    }
}

TEST(Factory, UnnamedFactoriesAreNeverRegistered)
{
    Key key;
    {
        // This factory has no name to be found by. Neither its construction nor its destruction
        // may leave a trace in the registry.
        kovra::RefsIoFactory<Key> factory(&key);
        EXPECT_EQ(factory.name(), "");
        EXPECT_EQ(AbstractFactory::find(""), nullptr);
    }
    EXPECT_EQ(AbstractFactory::find(""), nullptr);
}

TEST(Factory, ExceptionTexts)
{
    EXPECT_STREQ(kovra::FactoryExc("class kovra::x::Y").what(), "Factory<class kovra::x::Y> not found");
    Key key;
    kovra::RefsIoFactory<Key> factory(&key);
    try {
        factory.uninitialized_copy(nullptr, &key);
        FAIL() << "no exception";
    } catch (const kovra::FactoryExc& e) {
        // FactoryExc sets its argument between "Factory<" and "> not found" whatever it says, so
        // the sentence about the unsupported method appears inside that frame.
        EXPECT_STREQ(e.what(),
                     "Factory<k::Factory::uninitialized_copy(): The factory does not support this method.> not found");
    }
}
