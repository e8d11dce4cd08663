#include "gui/level_editor/objects_from_images.h"

namespace kovra::game::lib::objs_from_images {
}  // namespace kovra::game::lib::objs_from_images
