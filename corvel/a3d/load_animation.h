#pragma once
// Turning the path of an ".a3d" file (in a pack file or on disk) into a ready animation: the
// file is read and its materials' textures are loaded from the file's folder.

#include <memory>
#include <string>

namespace kovra::corvel::a3d {

class Animation;
class TextureSource;

// The animation, or null when the file does not exist or cannot be opened (quietly) or is
// damaged (logged, naming the file). Every call loads anew; callers that show one file often
// keep the result. Textures come from the given source, else from default_texture_source().
[[nodiscard]] std::shared_ptr<Animation> load_animation(const std::string& path);
[[nodiscard]] std::shared_ptr<Animation> load_animation(const std::string& path, TextureSource& textures);

// The same, but a missing or damaged file throws kovra::Exception naming it.
[[nodiscard]] std::shared_ptr<Animation> open_animation(const std::string& path, TextureSource& textures);

}  // namespace kovra::corvel::a3d
