/*
 * Holds the process-wide default image host in an atomic pointer, null until set and never deleted
 * here.
 */
#include "framework/image/image_host.h"

#include <atomic>

namespace Tulo {

namespace {

std::atomic<ImageHost*> gDefaultHost{nullptr};

}  // namespace

ImageHost* GetDefaultImageHost()
{
    return gDefaultHost.load();
}

void SetDefaultImageHost(ImageHost* host)
{
    gDefaultHost.store(host);
}

}  // namespace Tulo
