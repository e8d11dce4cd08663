// The skin's image files, image fonts and frame animations, with their caches.

#include "corvel/skins/skin.h"

#include "corvel/skins/animation_data.h"
#include "corvel/skins/path_manager.h"

#include "framework/fonts/image_font.h"
#include "framework/fonts/memory_font_host.h"
#include "framework/image/memory_image.h"

#include "base/files/pak_interface.h"
#include "base/debug/profiler.h"

namespace kovra::corvel {

namespace {

// One size for the whole program, shared by the main and the second skin.
math::Dimensions2i g_screen_dimensions;
Tulo::FontHost* g_font_host = nullptr;

Tulo::FontHost& font_host()
{
    // Static because the image fonts made below are given its address, so it has to stay in place
    // after the call.
    static Tulo::MemoryFontHost fallback;
    return g_font_host ? *g_font_host : fallback;
}

std::shared_ptr<Tulo::Image> load_image_file(const std::string& path)
{
    std::unique_ptr<Tulo::MemoryImage> image = Tulo::LoadMemoryImage(path, Tulo::GetDefaultImageHost());
    // A failed load becomes an empty pointer, which get_image takes as the signal to try the
    // original path.
    return std::shared_ptr<Tulo::Image>(std::move(image));
}

}  // namespace

std::string Skin::image_path(const std::string& path) { return data_folder() + look_or_file_text(path, "path", ""); }

ParticleDescription Skin::particles_at(const std::string& path)
{
    return load_particle_description(data_folder() + look_or_file_text(path, "psi", ""));
}

std::shared_ptr<Tulo::Image> Skin::image_at(const std::string& path, bool no_cache)
{
    return get_image(image_path(path), no_cache);
}

std::shared_ptr<Tulo::Image> Skin::get_image(const std::string& file_path, bool no_cache)
{
    ProfileScope scope("Skin::get_image");
    {
        ProfileScope step("exists in cache");
        const auto cached = m_image_cache.find(file_path);
        // no_cache only keeps a new result from being stored; an image already cached is returned
        // all the same.
        if (cached != m_image_cache.end())
            return cached->second;
    }
    std::shared_ptr<Tulo::Image> image;
    {
        ProfileScope step("load by resource_local_path");
        const std::string local = PathManager::resource_local_path(file_path);
        // An equal path means there is no separate language copy, and loading it here would only
        // repeat the attempt made below.
        if (local != file_path)
            image = load_image_file(local);
    }
    if (!image) {
        ProfileScope step("load by orig path");
        image = load_image_file(file_path);
    }
    if (!no_cache)
        m_image_cache[file_path] = image;
    return image;
}

// Images still held by callers live on through their shared pointers, and the animation cache is
// left as it is.
void Skin::clear_image_cache() { m_image_cache.clear(); }

std::shared_ptr<AnimationData> Skin::animation(Tulo::Image* image, bool no_cache)
{
    if (!image)
        return nullptr;
    // An image without a file path has no cache key, so its animation is built anew on each call.
    if (image->GetFilePath().empty())
        return std::make_shared<AnimationRegularData>(*image);
    const auto cached = m_animation_cache.find(image->GetFilePath());
    if (cached != m_animation_cache.end())
        return cached->second;
    // load_optimized_animation does its own caching, so only the cel grid fallback has to be
    // stored here.
    if (auto optimized = load_optimized_animation(image->GetFilePath(), no_cache))
        return optimized;
    auto regular = std::make_shared<AnimationRegularData>(*image);
    if (!no_cache)
        m_animation_cache[image->GetFilePath()] = regular;
    return regular;
}

std::shared_ptr<AnimationData> Skin::load_optimized_animation(const std::string& file_path, bool no_cache)
{
    auto optimized = std::make_shared<AnimationOptimizedData>();
    if (!optimized->load(anim_file_path(file_path)))
        return nullptr;
    if (!no_cache)
        m_animation_cache[file_path] = optimized;
    return optimized;
}

std::shared_ptr<AnimationData> Skin::animation_at(const std::string& file_path, bool no_cache)
{
    const auto cached = m_animation_cache.find(file_path);
    if (cached != m_animation_cache.end())
        return cached->second;
    if (auto optimized = load_optimized_animation(file_path, no_cache))
        return optimized;
    // Loaded with no_cache because the image is wanted here only to build the animation.
    // animation() then files a cel grid under the path the image itself reports.
    const std::shared_ptr<Tulo::Image> image = get_image(file_path, true);
    return image ? animation(image.get(), no_cache) : nullptr;
}

std::shared_ptr<Tulo::ImageFont> Skin::image_font(const std::string& file_path)
{
    if (file_path.empty())
        return nullptr;
    // Asked of the pack layer: a font in "main.pak" counts as well as one on the disk.
    PakInterfaceBase& files = pak_interface();
    // The language's copy is tried first, and existence is checked before a font is built, so a
    // missing file gives an empty pointer. Fonts are not cached: each successful call makes a new
    // one.
    const std::string local = PathManager::resource_local_path(file_path);
    if (files.file_exists(local.c_str()))
        return std::make_shared<Tulo::ImageFont>(&font_host(), local);
    if (files.file_exists(file_path.c_str()))
        return std::make_shared<Tulo::ImageFont>(&font_host(), file_path);
    return nullptr;
}

void Skin::set_screen_dimensions(int width, int height) { g_screen_dimensions = {width, height}; }

const math::Dimensions2i& Skin::screen_dimensions() { return g_screen_dimensions; }

}  // namespace kovra::corvel
