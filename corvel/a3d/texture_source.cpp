/*
 * Turns a texture path without extension into an image: the path is matched to an existing file,
 * and that file goes to the decoder the source was built with. The default source decodes through
 * the framework's image host.
 */
#include "corvel/a3d/texture_source.h"

#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "framework/fonts/memory_font_host.h"
#include "framework/image/image.h"
#include "framework/image/image_host.h"
#include "framework/image/memory_image.h"

namespace kovra::corvel::a3d {

std::string FileTextureSource::find_image_file(const std::string& path)
{
    static const char* const extensions[] = {".tga", ".jpg", ".gif", ".png", ".j2k", ".jp2"};
    for (const char* extension : extensions) {
        const std::string file = path + extension;
        if (pak_interface().file_exists(file.c_str()))
            return file;
    }
    return {};
}

std::shared_ptr<Tulo::Image> FileTextureSource::get_image(const std::string& path)
{
    const std::string file = find_image_file(path);
    // An empty std::function would throw when called, so a source without a decoder answers null,
    // just like a path without a file.
    if (file.empty() || !m_decoder)
        return nullptr;
    return m_decoder(file);
}

TextureSource& default_texture_source()
{
    // Texture files are read like every other image file of the program.
    static FileTextureSource source([](const std::string& file) -> std::shared_ptr<Tulo::Image> {
        // The static source is built at the first call and shared by later callers.
        std::shared_ptr<Tulo::Image> image = Tulo::LoadMemoryImage(file, Tulo::GetDefaultImageHost());
        if (!image)
            error_log << "The texture \"" << file << "\" cannot be read" << std::endl;
        return image;
    });
    return source;
}

}  // namespace kovra::corvel::a3d
