#pragma once
// Turns chosen artwork into level objects: full-screen images cut to their painted box, with
// optional shadows, or an a3d animation with its files; builds object, presentation and shadow
// data and the placements in memory, and writes the image files on request.

#include <memory>
#include <string>
#include <vector>

namespace kovra::game::lib::objs_from_images {

class ObjsFromImages;

}  // namespace kovra::game::lib::objs_from_images
