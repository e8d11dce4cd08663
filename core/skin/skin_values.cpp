/*
 * Keeps the common skin's value reader in its own global, separate from the pointer behind
 * common_skin_attributes().
 */
#include "core/skin/skin_values.h"

namespace kovra::game::core {
namespace {

const SkinValues* g_skin_values_common_skin = nullptr;

}  // namespace

const SkinValues* common_skin_values()
{
    return g_skin_values_common_skin;
}

void set_common_skin_values(const SkinValues* skin)
{
    g_skin_values_common_skin = skin;
}

}  // namespace kovra::game::core
