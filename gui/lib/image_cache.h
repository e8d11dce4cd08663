#pragma once
// The game's image loading: every screen, renderer and panel keeps its own cache from an exact
// path to a shared image, and a path that failed to load stays cached as an empty image, so a
// missing picture is looked for once per cache. Loading goes through the installed image loader
// (the main skin's, once the skins exist; until then the image files as named).

#include "framework/framework_fwd.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kovra::game::lib {

// Exact, case-sensitive path -> image; an empty pointer remembers a failed load.
using ImageCache = std::map<std::string, std::shared_ptr<Tulo::Image>>;

// Loads one image by its data path; empty when there is none. A damaged file is logged with its
// name by the image readers. May run on the level loading worker, so it keeps no unguarded state.
using ImageLoader = std::function<std::shared_ptr<Tulo::Image>(const std::string& path)>;

// Installs the loader that get_image uses (the main skin installs its own); an empty one puts
// back load_image_file. Main thread, at start-up.
void set_image_loader(ImageLoader loader);
// The image file at the path (any reader, alpha companions merged; pack files first) as a memory
// image whose file name is the path; empty when nothing loads.
[[nodiscard]] std::shared_ptr<Tulo::Image> load_image_file(const std::string& path);

// The cached entry of the path (also an empty one), else the loaded image, cached either way.
// With report set, two diagnostic lines (the current folder, whether the file exists: the path
// as named, or "<path>.png" when it has no extension) are logged and a failed load is reported
// as "EXPECT: Could not load image: <path>".
[[nodiscard]] std::shared_ptr<Tulo::Image> get_image(ImageCache& cache, const std::string& path, bool report = false);
// Whether the exact path has an entry, an empty one included.
[[nodiscard]] bool has_image(const ImageCache& cache, const std::string& path);
// Erases the path's entry; an absent path is reported as "EXPECT: n == 1".
void remove_image(ImageCache& cache, const std::string& path);
// Stores an image the caller built under its own file name (GetFilePath()), replacing any entry
// there; an empty pointer is reported as "EXPECT: image" and stores nothing.
void store_image(ImageCache& cache, const std::shared_ptr<Tulo::Image>& image);

// Whether the file exists in a mounted pack file or on disk.
[[nodiscard]] bool p_FileExists(const char* path);

}  // namespace kovra::game::lib
