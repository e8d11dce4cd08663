// Draws the story screens headless into PNGs: the demo dialogue at its question and the river
// comic's finished page.
//   story_demo [--data FOLDER] [--dialogue FILE.png] [--comic FILE.png]
#include "gui/tools/story_demo_scene.h"

#include "framework/image/memory_image.h"
#include "framework/image/png_writer.h"
#include "base/command_line.h"

#include <cstdio>
#include <string>

// Returns 2 for a bad command line and 1 at the first page that cannot be drawn or written. The
// dialogue goes first, so a failure in the comic leaves the dialogue's PNG on disk.
int main(int argc, char** argv)
{
    using kovra::game::gui::demo::StoryPage;
    std::string data = KOVRA_BUILT_DATA_DIR;
    std::string dialogue = "story_dialogue.png";
    std::string comic = "story_comic.png";
    kovra::CommandLine line("usage: story_demo [--data FOLDER] [--dialogue FILE.png] [--comic FILE.png]\n");
    line.value("--data", data).value("--dialogue", dialogue).value("--comic", comic);
    if (!line.parse(argc, argv))
        return 2;

    // The out members refer to the strings above, which are already parsed and outlive the array,
    // so a path given on the command line is the one used.
    const struct {
        StoryPage page;
        const std::string& out;
    } pages[] = {{StoryPage::dialogue, dialogue}, {StoryPage::comic, comic}};
    for (const auto& p : pages) {
        // Fresh for each page, so a message can only come from the page being drawn.
        std::string error;
        const auto picture = kovra::game::gui::demo::draw_story_demo(data, p.page, error);
        if (!picture) {
            std::fprintf(stderr, "story_demo: %s\n", error.c_str());
            return 1;
        }
        if (!Tulo::SavePng(p.out, picture->GetBits(), picture->GetWidth(), picture->GetHeight())) {
            std::fprintf(stderr, "story_demo: cannot write %s\n", p.out.c_str());
            return 1;
        }
    }
    return 0;
}
