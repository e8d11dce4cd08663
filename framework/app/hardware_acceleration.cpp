// What the application tells about its 3D mode: at the end of a run that switched it on or saw
// it misbehave, it asks whether to keep it; on a developer key it shows display statistics.

#include "framework/app/tulo_app_base.h"

#include "framework/display/direct3d_interface.h"
#include "framework/display/direct3d_texture_data.h"
#include "framework/display/display_interface.h"
#include "framework/image/memory_image.h"
#include "framework/sound/sound_manager.h"
#include "framework/util/format_text.h"
#include "framework/util/number_text.h"
#include "framework/util/text_utils.h"
#include "platform/message_box.h"

#include <map>
#include <vector>

namespace Tulo {

namespace {

// Settles at the end of a run whether 3D mode is kept, and builds the statistics box shown on
// request. Both parts work from the 3D state the display and its tester report. The first stores
// its outcome as the Is3D flag in the settings; the second only reads, adding up texture memory
// over the loaded images. Byte counts are cut to whole kilobytes, so 2047 bytes show as 1.
std::string Kilobytes(std::int64_t bytes)
{
    return Narrow(FormatThousands(static_cast<int>(bytes / 1024)));
}

}  // namespace

void AppDisplayModes::ConfirmHardwareAcceleration()
{
    const AppProduct& product = mApp.Product();
    const std::string title = mApp.Window().TitlePrefix() + " " +
                              Narrow(product.GetString("HARDWARE_ACCEL_CONFIRMATION", u"Hardware Acceleration Confirmation"));
    const auto ask = [&](const char* key, const char16_t* text) {
        return platform::message_box(Narrow(product.GetString(key, text)).c_str(), title.c_str(),
                                     platform::mb_yesno | platform::mb_iconquestion);
    };
    bool asked = false;
    if (m3DChanged) {
        bool keep = true;
        bool stored = false;
        // The player is asked only if no choice is stored yet and the tester reported a failure or
        // a warning. Otherwise the current mode is stored without a question.
        if (!mApp.Settings().ReadRegFlag("Is3D", &stored) && !mApp.Is3DErrorFree()) {
            if (mApp.IsDisplay3D()) {
                asked = true;
                const int answer = ask("HARDWARE_ACCEL_SWITCHED_ON",
                                       u"Hardware Acceleration was switched on during this session.\r\n"
                                       u"If this resulted in slower performance, it should be switched off.\r\n"
                                       u"Would you like to keep Hardware Acceleration switched on?");
                mDisplay->SetUse3D(answer == platform::id_yes);
                // An answer other than yes or no, such as a box that could not be shown, switches
                // 3D off for now but stores nothing.
                keep = answer == platform::id_yes || answer == platform::id_no;
            } else {
                // 3D is already off again on a doubtful system, so nothing is stored and the
                // choice stays open.
                keep = false;
            }
        }
        // Reads the mode after the answer has been applied, so a no is stored as false.
        if (keep)
            mApp.Settings().WriteRegFlag("Is3D", mApp.IsDisplay3D());
    }
    // Skipped when the first question was put, so the player gets at most one of the two.
    if (!asked && GetD3DLimits().renderTargetFailed && !mApp.RunState().ScreenSaverMode()) {
        const int answer = ask("HARDWARE_ACCEL_NOT_WORKING",
                               u"Hardware Acceleration may not have been working correctly during this session.\r\n"
                               u"If you noticed graphics problems, you may want to turn off Hardware Acceleration.\r\n"
                               u"Would you like to keep Hardware Acceleration switched on?");
        // Only a clear no changes the stored flag; any other answer leaves it alone.
        if (answer == platform::id_no)
            mApp.Settings().WriteRegFlag("Is3D", false);
    }
}

void TuloAppBase::ShowVideoStats()
{
    // The display devices here report no video memory figure.
    const std::int64_t totalVideo = 0;
    const std::int64_t freeVideo = 0;
    std::int64_t textureBytes = 0;
    std::map<int, std::pair<int, std::int64_t>> byFormat;  // texture kind -> images, bytes
    std::size_t imageCount = 0;
    {
        // The lock covers the walk because the list holds plain pointers to images that belong to
        // others.
        const auto lock = mImages.LockImageSet();  // not across the box below
        const std::vector<MemoryImage*> images = mImages.ImagesNow();
        imageCount = images.size();
        for (MemoryImage* image : images) {
            // An image without a texture counts in the number of images but adds no memory.
            if (image->mTexture == nullptr)
                continue;
            textureBytes += image->mTexture->TextureMemory();
            auto& [count, bytes] = byFormat[image->mTexture->PixelFormat()];
            ++count;
            bytes += image->mTexture->TextureMemory();
        }
    }
    // Recommended needs a tester with neither failure nor warning, Supported allows a warning, and
    // a missing display or tester gives Unsupported.
    const char* support = Is3DErrorFree() ? "Recommended" : Has3DNotFailed() ? "Supported" : "Unsupported";
    std::string text = FormatText("3D-Mode is %s (3D is %s on this system)\r\n\r\n", IsDisplay3D() ? "On" : "Off", support);
    text += FormatText("Num Images: %d\r\n", static_cast<int>(imageCount));
    text += FormatText("Num Sounds: %d\r\n", mSoundLevels.GetSoundManager() ? mSoundLevels.GetSoundManager()->CountLoadedSounds() : 0);
    text += FormatText("Video Memory: %s/%s KB\r\n", Kilobytes(totalVideo - freeVideo), Kilobytes(totalVideo));
    text += FormatText("Texture Memory: %s KB\r\n", Kilobytes(textureBytes));
    const struct {
        const char* name;
        int kind;
    } formats[] = {{"A8R8G8B8", platform::texture_a8r8g8b8},
                   {"A4R4G4B4", platform::texture_a4r4g4b4},
                   {"R5G6B5", platform::texture_r5g6b5},
                   {"Palette8", platform::texture_palette8}};
    for (const auto& f : formats) {
        // Looking up a format no image uses creates an entry of zeros, so its line reads 0 images
        // and 0 KB. Textures in formats outside the table count only in the total above.
        const auto [count, bytes] = byFormat[f.kind];
        text += FormatText("%s: %d - %s KB\r\n", f.name, count, Kilobytes(bytes));
    }
    (void)platform::message_box(text.c_str(), "Video Stats", 0);
}

}  // namespace Tulo
