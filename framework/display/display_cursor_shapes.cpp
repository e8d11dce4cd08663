/*
 * Supplies two fixed cursor pictures, drawn as rows of text: a pointing hand and an open hand.
 * Both accessors keep their picture in a function-local static that is built on the first call and
 * shared by later calls. Callers get a constant reference that stays valid until static objects
 * are destroyed at program exit. The two functions share no state and can be called in either
 * order.
 */
#include "framework/display/display_cursor_shapes.h"

namespace Tulo {

// Rows 4 to 25, columns 6 to 23 of 32 x 32 pictures; X black, o white, '.' transparent.
const platform::MonochromeCursor& HandCursorShape()
{
    // The 22 strings are rows 4 to 25 and their 18 characters columns 6 to 23, which is why 4 and
    // 6 follow the strings. An edited string must keep its 18 characters, or its columns no longer
    // line up with its neighbours.
    static const platform::MonochromeCursor shape{{
                                                      ".....XX...........", "....XooX..........", "....XooX..........",
                                                      "....XooX..........", "....XooX..........", "....XooXXX........",
                                                      "....XooXooXXX.....", "....XooXooXooXX...", "....XooXooXooXoX..",
                                                      "XXX.XooXooXooXooX.", "XooXXooooooooXooX.", "XoooXoooooooooooX.",
                                                      "XXooXoooooooooooX.", "..XoXoooooooooooX.", "..XoooooooooooooX.",
                                                      "...XooooooooooooX.", "...XoooooooooooX..", "....XooooooooooX..",
                                                      "....XooooooooooX..", ".....XooooooooX...", ".....XooooooooX...",
                                                      ".....XXXXXXXXXX...",
                                                  },
                                                  4,
                                                  6,
                                                  11,
                                                  4};
    return shape;
}

const platform::MonochromeCursor& DragCursorShape()
{
    // Same layout as the hand above. The top string's first X has index 9, so it lies in picture
    // column 6 + 9 = 15.
    static const platform::MonochromeCursor shape{{
                                                      ".........XX.......", "........XooXXX....", "......XXXooXooX...",
                                                      ".....XooXooXooXXX.", ".....XooXooXooXooX", ".....XooXooXooXooX",
                                                      ".....XooXooXooXooX", ".....XooXooXooXooX", ".XX..XooXooXooXooX",
                                                      "XooX.XooXooXooXooX", "XoooXXoooooooooooX", ".XoooXoooooooooooX",
                                                      ".XoooooooooooooooX", "..XooooooooooooooX", "...XoooooooooooooX",
                                                      "...XooooooooooooX.", "....XoooooooooooX.", ".....XooooooooooX.",
                                                      "......XooooooooX..", ".......XoooooooX..", ".......XoooooooX..",
                                                      ".......XXXXXXXXX..",
                                                  },
                                                  4,
                                                  6,
                                                  15,
                                                  10};
    return shape;
}

}  // namespace Tulo
