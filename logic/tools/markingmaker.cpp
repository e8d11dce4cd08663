// Writes a level's marking file from its text description (data/logic/levels/*_marking.txt),
// through the level marking's own writer, until the level editor writes them:
//   markingmaker forest_marking.txt forest.dat

#include "logic/testing/marking_text.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: markingmaker <places.txt> <marking.dat>\n";
        return 2;
    }
    try {
        kovra::game::logic::testing::write_marking_from_text(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "markingmaker: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
