#include "framework/image/kept_sources.h"

namespace Tulo {

KeptSources::KeptSources() : mForward(SetImageWatcher(this)) {}

KeptSources::~KeptSources()
{
    ImageWatcher* current = SetImageWatcher(mForward);
    if (current != this)
        (void)SetImageWatcher(current);  // another watches now: left to it
}

void KeptSources::Keep(const Image* image)
{
    mKept[image] = image->GetContentVersion();
}

bool KeptSources::Holds(const Image* image, std::uint64_t version) const
{
    const auto found = mKept.find(image);
    return found != mKept.end() && found->second == version;
}

void KeptSources::ImageChanging(const Image* image)
{
    mKept.erase(image);
    if (mForward)
        mForward->ImageChanging(image);
}

}  // namespace Tulo
