#pragma once
// How the by_image task list draws its pictures; the object data keeps a picture per kind.

#include <cstdint>

namespace kovra::game::logic {

enum class ImageType : std::int32_t { contour = 0, icon = 1, part = 2, none = 3 };

}  // namespace kovra::game::logic
