// Writes a level's marking file from its text description (data/logic/levels/*_marking.txt),
// through the level marking's own writer, until the level editor writes them:
//   markingmaker forest_marking.txt forest.dat

#include "logic/testing/marking_text.h"
#include "base/command_line.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    std::string places_file;
    std::string marking_file;
    kovra::CommandLine line("usage: markingmaker <places.txt> <marking.dat>\n");
    line.positional("<places.txt>", places_file).positional("<marking.dat>", marking_file);
    if (!line.parse(argc, argv))
        return 2;
    try {
        kovra::game::logic::testing::write_marking_from_text(places_file, marking_file);
    } catch (const std::exception& e) {
        std::cerr << "markingmaker: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
