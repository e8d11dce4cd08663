#include "gui/view/obj_visuals_cache.h"

#include "gui/lib/image_cache.h"
#include "base/testing/log_capture.h"
#include "framework/image/memory_image.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra::game::gui {
namespace {

// Every path gives a fresh 1x1 picture; the paths asked are recorded. Puts the file loader back.
class RecordingLoader {
public:
    RecordingLoader()
    {
        lib::set_image_loader([this](const std::string& path) {
            asked.push_back(path);
            auto image = std::make_shared<Tulo::MemoryImage>(nullptr);
            image->SetSize(1, 1);
            return image;
        });
    }
    ~RecordingLoader() { lib::set_image_loader({}); }
    RecordingLoader(const RecordingLoader&) = delete;
    RecordingLoader& operator=(const RecordingLoader&) = delete;
    std::vector<std::string> asked;
};

TEST(ObjVisualsCache, OnePicturePerExactPath)
{
    const RecordingLoader loader;
    ObjVisualsCache cache;
    const auto first = cache.image("data/Gui/Objects/lamp");
    EXPECT_EQ(cache.image("data/Gui/Objects/lamp"), first);
    EXPECT_EQ(loader.asked.size(), 1u);
    // Spelled otherwise: another entry, another picture.
    for (const char* other : {"data/gui/objects/lamp", "data\\Gui\\Objects\\lamp"}) {
        SCOPED_TRACE(other);
        EXPECT_NE(cache.image(other), first);
    }
    EXPECT_EQ(loader.asked.size(), 3u);
}

TEST(ObjVisualsCache, AFailedAnimationLoadIsRemembered)
{
    const platform::testing::TempDir dir;
    // A damaged file is reported when it is read; a second read would report it again.
    const std::string path = dir.write("damaged.a3d", "not an animation").string();
    ObjVisualsCache cache;
    kovra::testing::LogCapture log;
    EXPECT_EQ(cache.a3d_animation(path), nullptr);
    const int reports = log.count("damaged.a3d");
    EXPECT_GT(reports, 0);
    EXPECT_EQ(cache.a3d_animation(path), nullptr);
    EXPECT_EQ(log.count("damaged.a3d"), reports);  // not looked for again
}

}  // namespace
}  // namespace kovra::game::gui
