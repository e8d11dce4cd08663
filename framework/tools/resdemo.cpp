// Loads the demo data's "Init" resource group and shows what it holds:
//   resdemo [--headless] [--data FOLDER] [--out FOLDER]
// Writes a PNG of every image, of every frame of an animated image and of a line of text in
// every font (image fonts and system fonts alike) into the output folder, lists the sound ids,
// then plays each sound and a few seconds of the demo music. Headless, the sound is mixed into
// memory on a virtual clock; otherwise it goes to SDL2 audio (SDL_AUDIODRIVER=disk writes it
// to a file for a machine without speakers).

#include "framework/image/font.h"
#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"
#include "framework/resources/memory_resource_host.h"
#include "framework/resources/resource_manager.h"
#include "framework/sound/bass_music_interface.h"
#include "framework/sound/dsound_manager.h"
#include "platform/headless/headless_window_system.h"
#include "platform/sdl/sdl_window_system.h"
#include "base/command_line.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#ifndef KOVRA_BUILD_DATA_DIR
#define KOVRA_BUILD_DATA_DIR "data"
#endif

namespace {

bool SaveImage(Tulo::MemoryImage& image, const std::string& name)
{
    ImageLib::Image picture(image.GetWidth(), image.GetHeight());
    std::copy_n(image.GetBits(), picture.PixelCount(), picture.bits.get());
    if (!ImageLib::SavePng(name, picture)) {
        std::fprintf(stderr, "resdemo: cannot write \"%s\"\n", name.c_str());
        return false;
    }
    std::printf("resdemo: wrote %s (%d x %d)\n", name.c_str(), picture.width, picture.height);
    return true;
}

// The part of the source image inside the rectangle, on a transparent picture of its size.
bool SavePart(Tulo::MemoryImage& source, const Tulo::Rect& part, const std::string& name)
{
    Tulo::MemoryImage picture(nullptr);
    picture.SetSize(part.width, part.height);
    Tulo::Graphics g(&picture);
    g.DrawImage(&source, 0, 0, part);
    return SaveImage(picture, name);
}

bool SaveFontSample(Tulo::Font& font, const std::string& name)
{
    Tulo::MemoryImage picture(nullptr);
    const std::u16string text = u"Kovra: the lantern is lit, 0123456789";
    picture.SetSize(std::max(font.TextWidth(text) + 16, 16), font.GetHeight() + 16);
    Tulo::Graphics g(&picture);
    g.SetColor(Tulo::Color(24, 28, 48, 255));
    g.FillRect(0, 0, picture.GetWidth(), picture.GetHeight());
    g.SetFont(&font);
    g.SetColor(Tulo::Color(255, 240, 200, 255));
    g.DrawString(text, 8, 8 + font.GetAscent());
    return SaveImage(picture, name);
}

}  // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    std::string data = KOVRA_BUILD_DATA_DIR;
    std::string out = "resdemo";
    kovra::CommandLine line("usage: resdemo [--headless] [--data FOLDER] [--out FOLDER]\n");
    line.flag("--headless", headless).value("--data", data).value("--out", out);
    if (!line.parse(argc, argv))
        return 2;

    out = std::filesystem::absolute(out).string();
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // The manifest's paths are relative to the folder that holds the data folder.
    if (!std::filesystem::is_directory(data, ec))
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    else
        std::filesystem::current_path(std::filesystem::absolute(data).lexically_normal().parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "resdemo: no data folder \"%s\"\n", data.c_str());
        return 1;
    }

    std::unique_ptr<platform::HeadlessServices> headlessServices;
    std::unique_ptr<platform::Services> sdlServices;
    platform::Services* services = nullptr;
    if (headless) {
        headlessServices = std::make_unique<platform::HeadlessServices>();
        services = &headlessServices->services;
    } else {
        sdlServices = platform::make_sdl_services();
        services = sdlServices.get();
    }
    platform::WindowOptions options;
    options.visible = false;
    const platform::WindowHandle window = services->windows->create_window(options);
    Tulo::DSoundManager sounds(services->audio.get(), services->windows.get(), *services->clock, window, false);
    Tulo::MemoryResourceHost host(&sounds);
    Tulo::ResourceManager resources(&host);
    if (!resources.ParseManifestFile("data/resources.xml") || !resources.LoadGroup("Init")) {
        std::fprintf(stderr, "resdemo: %s\n", resources.GetLastErrorText().c_str());
        return 1;
    }

    bool written = true;
    for (const auto& [id, record] : resources.Images()) {
        Tulo::MemoryImage* image = resources.LookupImage(id).GetImage();
        if (!image)
            continue;  // supplied by the program
        written &= SaveImage(*image, out + "/" + id + ".png");
        const auto& anim = static_cast<const Tulo::ImageRes&>(*record).animation;
        if (anim.mAnimType == Tulo::AnimInfo::None)
            continue;
        const int frames = anim.mFrameMap.empty() ? anim.mNumCels : static_cast<int>(anim.mFrameMap.size());
        for (int frame = 0; frame < frames; ++frame) {
            const int cel = anim.mFrameMap.empty() ? frame : anim.mFrameMap[static_cast<std::size_t>(frame)];
            written &= SavePart(*image, image->GetCelRect(cel), out + "/" + id + "_frame" + std::to_string(frame) + ".png");
        }
    }
    for (const auto& [id, record] : resources.Fonts())
        if (Tulo::Font* font = resources.LookupFont(id))
            written &= SaveFontSample(*font, out + "/" + id + ".png");

    const auto wait = [&](std::uint32_t ms) {
        if (headless)
            headlessServices->clock.advance(ms);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    for (const auto& [id, record] : resources.Sounds()) {
        const int sound = resources.RequireSound(id);
        std::printf("resdemo: sound %s is id %d (%u bytes)\n", id.c_str(), sound, sounds.soundByteSizes[static_cast<std::size_t>(sound)]);
        if (Tulo::SoundInstance* instance = sounds.CreateInstance(sound))
            (void)instance->Start(false, true);
        wait(700);
    }
    Tulo::BassMusicInterface music(services->audio.get(), window);
    if (music.LoadTrack(1, "data/music/theme.ogg")) {
        music.SetTrackVolume(1, 0.0);
        music.FadeInTrack(1, 0, 0.02, false);
        for (int step = 0; step < 300; ++step) {  // three seconds of updates, 10 ms each
            music.UpdateFades();
            wait(10);
        }
        music.FadeOutTrack(1, true, 0.02);
        for (int step = 0; step < 60 && music.IsTrackPlaying(1); ++step) {
            music.UpdateFades();
            wait(10);
        }
        std::printf("resdemo: music faded in and out\n");
    } else {
        std::fprintf(stderr, "resdemo: the demo music does not load\n");
        written = false;
    }
    if (headless)
        std::printf("resdemo: %llu frames of sound mixed\n", static_cast<unsigned long long>(headlessServices->audio.frames_mixed()));
    return written ? 0 : 1;
}
