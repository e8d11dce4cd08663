// Writes the mask data file from its text description (data/logic/objects/masks.txt), through
// the object data reader's own writer, until the level editor's brush paints the masks:
//   maskmaker masks.txt mask_data.dat

#include "logic/objects_data/objs_data_reader.h"
#include "logic/testing/mask_text.h"
#include "base/command_line.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    std::string text_file;
    std::string data_file;
    kovra::CommandLine line("usage: maskmaker <masks.txt> <mask_data.dat>\n");
    line.positional("<masks.txt>", text_file).positional("<mask_data.dat>", data_file);
    if (!line.parse(argc, argv))
        return 2;
    try {
        const auto masks = kovra::game::logic::testing::masks_from_text(text_file);
        if (!kovra::game::core::write_mask_data_file(data_file, masks)) {
            std::cerr << "maskmaker: cannot write \"" << data_file << "\"\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "maskmaker: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
