// Plays the demo campaign's first level headless through the campaign manager, every screen with
// scripted input, prints the screens in the order they came and the player's progress, and
// writes the dialogue at its first question and the comic's finished page into PNGs.
//   campaign_demo [--lang en|ru] [--dialogue FILE.png] [--comic FILE.png]
#include "gui/tools/campaign_play.h"

#include "core/campaign/campaign_progress_base.h"
#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "gui/campaign/campaign_manager.h"
#include "base/command_line.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    kovra::game::gui::demo::CampaignPlayOptions options = kovra::game::gui::demo::default_campaign_play_options();
    std::string dialogue = "campaign_dialogue.png";
    std::string comic = "campaign_comic.png";
    kovra::CommandLine line("usage: campaign_demo [--lang en|ru] [--dialogue FILE.png] [--comic FILE.png]\n");
    line.value("--lang", options.language).value("--dialogue", dialogue).value("--comic", comic);
    if (!line.parse(argc, argv))
        return 2;

    // The play runs in a working folder of its own.
    dialogue = std::filesystem::absolute(dialogue).string();
    comic = std::filesystem::absolute(comic).string();
    try {
        kovra::game::gui::demo::CampaignPlay play(options);
        const auto levels = play.progress().available_levels();
        if (levels.empty()) {
            std::fprintf(stderr, "campaign_demo: no level is open\n");
            return 1;
        }
        play.manager().start_level(levels.front());
        play.tick();  // the first screen comes
        for (int screens = 0; screens < 20 && play.top_kind() != "map"; ++screens) {
            if (!play.play_top()) {
                std::fprintf(stderr, "campaign_demo: the %s screen does not end\n", play.top_kind().c_str());
                return 1;
            }
            play.tick();
        }
        std::string shown;
        for (const std::string& kind : play.shown())
            shown += (shown.empty() ? "" : ", ") + kind;
        std::printf("shown: %s\n", shown.c_str());
        std::printf("level %s complete: %s\n", levels.front().str().c_str(),
                    play.progress().level_info(levels.front()).complete ? "yes" : "no");
        const struct {
            const std::shared_ptr<Tulo::MemoryImage>& picture;
            const std::string& out;
        } pictures[] = {{play.dialogue_picture(), dialogue}, {play.comic_picture(), comic}};
        for (const auto& p : pictures)
            if (!p.picture || !Tulo::SavePng(p.out, *p.picture)) {
                std::fprintf(stderr, "campaign_demo: cannot write %s\n", p.out.c_str());
                return 1;
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "campaign_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
