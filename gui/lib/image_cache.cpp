#include "gui/lib/image_cache.h"

#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "base/process_paths.h"
#include "base/log/report.h"
#include "framework/image/memory_image.h"
#include "framework/image_files/image_lib.h"

#include <mutex>

namespace kovra::game::lib {

namespace {

// Whether the last part of the path has an extension, as the image readers split names.
bool has_extension(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && (separator == std::string::npos || dot > separator);
}

// The loader may be asked from the level loading worker while the main thread installs one.
std::mutex loader_mutex;

ImageLoader& installed_loader()
{
    static ImageLoader loader;
    return loader;
}

ImageLoader current_loader()
{
    const std::lock_guard lock(loader_mutex);
    return installed_loader();
}

}  // namespace

void set_image_loader(ImageLoader loader)
{
    const std::lock_guard lock(loader_mutex);
    installed_loader() = std::move(loader);
}

std::shared_ptr<Tulo::Image> load_image_file(const std::string& path)
{
    const auto decoded = ImageLib::LoadImage(path, true);
    if (!decoded)
        return nullptr;
    auto image = std::make_shared<Tulo::MemoryImage>();
    image->AssignBits(decoded->bits.get(), decoded->width, decoded->height, true);
    image->SetFilePath(path);
    return image;
}

std::shared_ptr<Tulo::Image> get_image(ImageCache& cache, const std::string& path, bool report)
{
    if (const auto found = cache.find(path); found != cache.end())
        return found->second;
    const ImageLoader loader = current_loader();
    auto image = loader ? loader(path) : load_image_file(path);
    cache[path] = image;
    if (report) {
        // The file the loader reads first: a name without an extension is looked for as a PNG.
        const std::string file = has_extension(path) ? path : path + ".png";
        const bool exists = p_FileExists(file.c_str());
        info_log << "current_directory = \"" << current_directory() << "\")" << std::endl;
        info_log << "p_FileExists(" << file << ") = " << (exists ? 1 : 0) << std::endl;
        if (!image)
            report_expectation(("Could not load image: " + path).c_str());
    }
    return image;
}

bool has_image(const ImageCache& cache, const std::string& path)
{
    return cache.contains(path);
}

void remove_image(ImageCache& cache, const std::string& path)
{
    const auto n = cache.erase(path);
    KOVRA_EXPECT(n == 1);
}

void store_image(ImageCache& cache, const std::shared_ptr<Tulo::Image>& image)
{
    if (!KOVRA_EXPECT(image))
        return;
    cache[image->GetFilePath()] = image;
}

bool p_FileExists(const char* path)
{
    return pak_interface().file_exists(path ? path : "");
}

}  // namespace kovra::game::lib
