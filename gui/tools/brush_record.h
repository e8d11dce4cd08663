#pragma once
// Replays a recording session of the brush effect editor from a script, headless, so that the
// demo's brush data files are made by the editor itself from a reviewable text. The editor reads
// its canvas size and brush from "data/properties.xml" below the folder it runs in and saves
// "brush_data.dat" there (F2, key 113).
//
// Script lines (blank lines and lines starting with # are skipped):
//   move X Y        the cursor goes to (X, Y) on the canvas and one update runs (the editor
//                   starts a recording where the cursor was at the last update)
//   glide X Y N     N updates, the cursor going a further N-th of the way to (X, Y) before each
//   tick N          N updates with the cursor where it is
//   press, release  the select button
//   key CODE        a key (Windows virtual-key code): 82 R records, 83 S stops, 80 P replays,
//                   113 F2 saves, 114 F3 loads

#include <filesystem>
#include <iosfwd>

namespace kovra::game::gui::demo {

// Runs the editor in the folder (the current folder is changed meanwhile and put back). Throws
// kovra::Exception naming the script line that cannot be read.
void replay_brush_editor(const std::filesystem::path& folder, std::istream& script);

}  // namespace kovra::game::gui::demo
