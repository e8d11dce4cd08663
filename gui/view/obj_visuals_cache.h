#pragma once
// The play desktop's cache of shared visuals: pictures by file name, a3d animations by path and
// shadow pictures by shadow name, each loaded once and shared by every renderer of the desktop.
// Its lookups take a lock, since the level loading worker builds caches while the main thread
// draws the loading screen.

#include "gui/lib/image_cache.h"
#include "corvel/corvel_fwd.h"
#include "logic/logic_fwd.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kovra::game::gui {

class ObjVisualsCache {
public:
    // The picture under the path, loaded once through lib::get_image; empty when it is missing
    // (remembered, so a missing picture is looked for once).
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& file_name);
    // The a3d animation under the path, loaded once; empty when the file is missing.
    [[nodiscard]] std::shared_ptr<corvel::a3d::Animation> a3d_animation(const std::string& path);
    // The shadow picture of a shadow name: the objects images folder + "/shadows/" + the name.
    [[nodiscard]] std::shared_ptr<Tulo::Image> shadow_image(const std::string& shadow_file_name);

    // The session's object data reader, set by the desktop after construction; not owned.
    void set_objs_data_reader(core::ObjsDataReader* reader) { m_objs_data_reader = reader; }
    [[nodiscard]] core::ObjsDataReader* objs_data_reader() const { return m_objs_data_reader; }

    // The image table (path to picture) handed to get_image by other users of the desktop's cache;
    // main thread only.
    [[nodiscard]] lib::ImageCache& images() { return m_images; }

private:
    std::mutex m_mutex;
    lib::ImageCache m_images;
    std::map<std::string, std::shared_ptr<corvel::a3d::Animation>> m_animations;
    core::ObjsDataReader* m_objs_data_reader = nullptr;
};

}  // namespace kovra::game::gui
