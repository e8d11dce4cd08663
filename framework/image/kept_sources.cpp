#include "framework/image/kept_sources.h"

#include <algorithm>
#include <vector>

namespace Tulo {

namespace {

// One image watcher stands for every KeptSources alive (one a widget manager), so that they may
// come and go in any order; it is the watcher while any is alive, and the one it replaced (a
// recording's, which hands on what it hears) is put back after the last.
class KeptSourcesWatcher final : public ImageWatcher {
public:
    void Add(KeptSources* sources)
    {
        if (mAll.empty())
            mReplaced = SetImageWatcher(this);
        mAll.push_back(sources);
    }
    void Remove(KeptSources* sources)
    {
        mAll.erase(std::remove(mAll.begin(), mAll.end(), sources), mAll.end());
        if (mAll.empty())
            (void)SetImageWatcher(mReplaced);
    }
    void ImageChanging(const Image* image) override
    {
        for (KeptSources* sources : mAll)
            sources->Forget(image);
        if (mReplaced)
            mReplaced->ImageChanging(image);
    }

private:
    std::vector<KeptSources*> mAll;
    ImageWatcher* mReplaced = nullptr;
};

KeptSourcesWatcher& Watcher()
{
    // Never destroyed: a KeptSources may go after the statics do.
    static auto* watcher = new KeptSourcesWatcher;
    return *watcher;
}

}  // namespace

KeptSources::KeptSources()
{
    Watcher().Add(this);
}

KeptSources::~KeptSources()
{
    Watcher().Remove(this);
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

}  // namespace Tulo
