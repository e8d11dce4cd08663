#pragma once
// Turns artwork a developer chose into level objects. Each chosen image is a full-screen picture
// with one object painted where it stands in the scene and everything else transparent: it is
// cut to its painted box and becomes a static object with one presentation, placed so that it
// shows exactly where it was painted. An image named after another chosen one plus "_shadow"
// becomes that object's shadow instead. A chosen a3d file with its companion files becomes one
// animated object. Everything is built in memory; the files are written by each image's save().

#include "base/math/point2.h"
#include "base/text/str_dup.h"
#include "logic/geometry/obj_drawing_image_params.h"
#include "framework/framework_fwd.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::game::logic {
class ObjData;
class PresentationData;
class ShadowData;
class StaticObjData;
}  // namespace kovra::game::logic

namespace kovra::game::lib::objs_from_images {

// Files to write below the objects images folder ("data/@objects_images_folder").
class ImageData {
public:
    virtual ~ImageData() = default;
    // Writes the files; true when every one was written. An existing file is replaced only when
    // the developer agrees, and only once the new one is complete.
    [[nodiscard]] virtual bool save() = 0;
};

// An image cut to its painted box, written as "<images folder>/<name>.png".
class ImageTruncatedData final : public ImageData {
public:
    [[nodiscard]] bool save() override;

    std::shared_ptr<ImageLib::Image> image;  // the cut pixels
    std::string name;                        // level folder + "/" + file name, no extension
    math::Point2i source_size;               // width and height of the chosen image
    math::Point2i offset;                    // left and top of the cut in the chosen image
};

// The chosen files of an animation, copied into "<images folder>/<folder>/".
class Animation3DImageData final : public ImageData {
public:
    [[nodiscard]] bool save() override;

    std::vector<std::string> files;  // the chosen paths, in the order chosen
    std::string folder;              // the animation folder below the images folder
};

// Where one new object stands: its image's top-left corner on the screen, and its shadow's
// corner relative to the object's.
struct ObjPlacement {
    BasicStrDup<char> obj_name;
    math::Point2f position;
    std::shared_ptr<logic::ObjDrawingImageParams> image_params;  // empty for an animation
    BasicStrDup<char> shadow_name;                                // empty: no shadow
    math::Point2f shadow_position;
    logic::ObjDrawingImageParams shadow_image_params;
};

using ImagesData = std::vector<std::shared_ptr<ImageData>>;
using ObjPlacements = std::vector<ObjPlacement>;
using StaticObjsData = std::vector<std::shared_ptr<logic::StaticObjData>>;
using PresentationsData = std::vector<std::shared_ptr<logic::PresentationData>>;
using ShadowsData = std::vector<std::shared_ptr<logic::ShadowData>>;

// What one adding command made: the files to write and the data and places to add.
class ObjsFromImages {
public:
    explicit ObjsFromImages(std::string folder);
    ~ObjsFromImages();
    ObjsFromImages(const ObjsFromImages&) = delete;
    ObjsFromImages& operator=(const ObjsFromImages&) = delete;

    [[nodiscard]] const ImagesData& images_data() const;
    [[nodiscard]] const ObjPlacements& objs_placements() const;
    [[nodiscard]] const StaticObjsData& objs_data() const;
    [[nodiscard]] const PresentationsData& presentations_data() const;
    [[nodiscard]] const ShadowsData& shadows_data() const;
    // The presentation made under the id; empty when there is none.
    [[nodiscard]] std::shared_ptr<logic::PresentationData> presentation_data(BasicStrDup<char> id) const;
    // The level folder text the result was built for.
    [[nodiscard]] const std::string& folder() const;

    struct Record;
    [[nodiscard]] Record& record() { return *m; }

private:
    std::unique_ptr<Record> m;
};

// Cuts and pairs the chosen images for the level folder text. An image that does not load, a
// fully transparent one and a second file of a name already chosen are reported and skipped.
// An empty list gives an empty result (add_animation_3d then fills it).
[[nodiscard]] std::unique_ptr<ObjsFromImages> build(const std::string& folder, const std::vector<std::string>& paths);
// Adds one animated object named after the animation to the result: its files are all the
// chosen paths, its presentation the last chosen ".a3d" file (several are reported).
void add_animation_3d(ObjsFromImages& result, const std::string& animation_name, const std::vector<std::string>& paths);

// The file name without extension of the last chosen ".a3d" file (extension in any case); empty
// when none is chosen. More than one is reported.
[[nodiscard]] std::string animation_name_of(const std::vector<std::string>& paths);

// Asks the developer whether to replace the existing file; false at once when there is none.
[[nodiscard]] bool confirm_overwrite(const std::string& path);

// The lower-case owner name of a "NAME_shadow" file (longer than the suffix), else empty.
[[nodiscard]] std::string shadow_owner_name(const std::string& path);
// The chosen path whose name (any case) is the owner of this shadow path; null when none.
[[nodiscard]] const std::string* shadow_owner_path(const std::vector<std::string>& paths, const std::string& path);
// The image cut to the box of its pixels with an alpha above 0; null (reported as
// "!box_is_empty") when it has none.
[[nodiscard]] std::shared_ptr<ImageTruncatedData> make_truncated_image(const ImageLib::Image& image,
                                                                       const std::string& name);
// A static object of the group with two states, both naming the presentation.
[[nodiscard]] std::shared_ptr<logic::StaticObjData> make_static_obj_data(const std::string& group,
                                                                         BasicStrDup<char> obj_id,
                                                                         BasicStrDup<char> presentation_id);
// A default presentation with that id (also its title key) and file name.
[[nodiscard]] std::shared_ptr<logic::PresentationData> make_presentation_data(BasicStrDup<char> id,
                                                                              const std::string& file_name);

}  // namespace kovra::game::lib::objs_from_images
