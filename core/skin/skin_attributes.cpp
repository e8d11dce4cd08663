/*
 * Holds the two installed skin pointers as plain globals, plus a counter that moves on with the
 * common skin only.
 */
#include "core/skin/skin_attributes.h"

namespace kovra::game::core {
namespace {

const SkinAttributes* g_main_skin = nullptr;
const SkinAttributes* g_common_skin = nullptr;
unsigned g_common_generation = 0;

}  // namespace

const SkinAttributes* main_skin_attributes()
{
    return g_main_skin;
}

const SkinAttributes* common_skin_attributes()
{
    return g_common_skin;
}

void set_main_skin_attributes(const SkinAttributes* skin)
{
    g_main_skin = skin;
}

void set_common_skin_attributes(const SkinAttributes* skin)
{
    g_common_skin = skin;
    // Counts even when null or the same pointer is installed, so removing a skin also makes cached
    // values stale.
    ++g_common_generation;
}

unsigned common_skin_generation()
{
    return g_common_generation;
}

}  // namespace kovra::game::core
