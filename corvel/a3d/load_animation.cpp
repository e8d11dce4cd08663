/*
 * Opens an animation file, reads it into a new Animation and then gives its materials their
 * textures. open_animation does the work and throws on failure; load_animation wraps it and turns
 * a standard exception into null. A private exception type keeps a file that is not there apart
 * from a damaged one, which decides whether an error is logged.
 */
#include "corvel/a3d/load_animation.h"

#include "base/exception.h"
#include "base/io/pak_ifstream.h"
#include "base/log/log.h"
#include "base/files/pak_interface.h"
#include "base/process_paths.h"
#include "corvel/a3d/animation.h"
#include "corvel/a3d/animation_file.h"
#include "corvel/a3d/texture_source.h"

namespace kovra::corvel::a3d {

namespace {

class FileMissing : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] void refuse(const std::string& path, const char* why)
{
    const std::string text = "cannot read the animation \"" + path + "\": " + why;
    throw Exception(text.c_str());
}

}  // namespace

std::shared_ptr<Animation> open_animation(const std::string& path, TextureSource& textures)
{
    if (!pak_interface().file_exists(path.c_str())) {
        const std::string text = "the animation \"" + path + "\" does not exist";
        throw FileMissing(text.c_str());
    }
    auto animation = std::make_shared<Animation>();
    try {
        PakIFStream in(path.c_str());
        if (!in.is_open()) {
            const std::string text = "cannot open the animation \"" + path + "\"";
            throw FileMissing(text.c_str());
        }
        read_animation(in, *animation);
        if (!in)
            refuse(path, "the file is damaged");
    } catch (const FileMissing&) {
        // Passed on unchanged; the clause below would rewrap it as a plain Exception, and
        // load_animation would then log it.
        throw;
    } catch (const std::exception& e) {
        refuse(path, e.what());
    }
    const PathParts parts = split_path(path);
    // An empty folder stays empty: adding "/" would turn the texture path "sky" into "/sky".
    std::string folder(parts.folder);
    if (!folder.empty())
        folder += "/";
    // Has to follow the read, since the texture names come from the file. One cache serves the
    // objects, so a name that two materials share is requested once.
    for (MeshObject& object : animation->objects())
        object.material.load_textures(textures, folder, animation->texture_cache());
    return animation;
}

std::shared_ptr<Animation> load_animation(const std::string& path, TextureSource& textures)
{
    try {
        return open_animation(path, textures);
    } catch (const FileMissing&) {
        return nullptr;
    } catch (const std::exception& e) {
        error_log << e.what() << std::endl;
        return nullptr;
    }
}

std::shared_ptr<Animation> load_animation(const std::string& path)
{
    return load_animation(path, default_texture_source());
}

}  // namespace kovra::corvel::a3d
