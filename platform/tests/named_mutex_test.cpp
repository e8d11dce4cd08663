#include "platform/named_mutex.h"

#include "platform/testing/scoped_environment.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(NamedMutex, OneHolderAtATime)
{
    const platform::testing::TempDir dir;
    const platform::testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", dir.path().string());
    platform::NamedMutex first, second;
    EXPECT_EQ(first.create("KovraMutex"), platform::NamedMutex::Result::created);
    EXPECT_EQ(second.create("KovraMutex"), platform::NamedMutex::Result::already_exists);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.create("OtherMutex"), platform::NamedMutex::Result::created);
    first.close();
    platform::NamedMutex third;
    EXPECT_EQ(third.create("KovraMutex"), platform::NamedMutex::Result::created);
}

TEST(NamedMutex, NamesStayInsideTheRuntimeFolder)
{
    const platform::testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/run/user/1");
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"KovraMutex", "/run/user/1/kovra-KovraMutex.lock"},
        {"../x", "/run/user/1/kovra-%2E%2E%2Fx.lock"},
        {"a b.c", "/run/user/1/kovra-a%20b%2Ec.lock"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::NamedMutex::lock_file_path(c.name), c.path) << c.name;
}

}  // namespace
