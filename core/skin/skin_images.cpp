/*
 * Keeps one process-wide pointer to the installed image source; setting it replaces the pointer
 * and deletes nothing.
 */
#include "core/skin/skin_images.h"

namespace kovra::game::core {

namespace {
SkinImages* g_skin_images = nullptr;
}  // namespace

SkinImages* skin_images()
{
    return g_skin_images;
}

void set_skin_images(SkinImages* images)
{
    g_skin_images = images;
}

}  // namespace kovra::game::core
