/*
 * Cuts a list of chosen pictures into level objects in memory and leaves the writing of files to
 * save() on the images. build() works in two passes: the first loads and trims the pictures and
 * files them as objects or shadows under ids kept in a temporary index, the second works out
 * screen placements and joins objects with their shadows. The results gather in the Record of one
 * ObjsFromImages, which callers read through const getters. add_animation_3d() extends a result
 * that build() has already returned, and saving comes last, asking before it replaces a file.
 */
#include "gui/level_editor/objects_from_images.h"

#include "base/files/directories.h"
#include "base/files/file_operations.h"
#include "base/log/log.h"
#include "base/log/report.h"
#include "core/core_config.h"
#include "framework/image_files/image_lib.h"
#include "gui/desktop/desktop_config.h"
#include "gui/lib/path_functions.h"
#include "logic/objects_data/presentation_data.h"
#include "logic/objects_data/shadow_data.h"
#include "logic/objects_data/static_obj_data.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "framework/util/text_utils.h"

#include <algorithm>
#include <cctype>
#include <locale>

namespace kovra::game::lib::objs_from_images {

namespace {

// Compared with names already turned to lower case, so this text must stay in lower case or no
// shadow would be recognised.
const char* const shadow_suffix = "_shadow";
const char* const confirm_caption = "Подтверждение";

LogChannel objs_from_images_log("LevelEditor.ObjsFromImages", LogChannel::info_flag, 0);

// The setting is read at each call, so a save uses the folder in force at that moment and not the
// one at the time of build().
std::string images_folder() { return core::objects_images_folder.value(); }

// Copies through a temporary file beside the destination, so that an existing destination is
// replaced only by a complete copy.
bool copy_replacing(const std::string& source, const std::string& destination)
{
    // For "a.png" the copy goes to "a.png.part" in the same folder, and the destination is not
    // touched until that copy has succeeded. When either step fails the temporary is deleted, so
    // that no half-made file stays beside the real one.
    const std::string temporary = destination + ".part";
    if (!kovra::copy_file(source, temporary, true)) {
        (void)kovra::delete_file(temporary);
        return false;
    }
    if (!kovra::move_file(temporary, destination)) {
        (void)kovra::delete_file(temporary);
        return false;
    }
    return true;
}

// The box of the pixels with an alpha above 0, walked column by column.
struct CutBox {
    // The bounds are inclusive. The starting values put right below left, which is the mark of an
    // empty box; a single pixel at x = 5 gives left = right = 5, which is not empty and has the
    // width 5 - 5 + 1 = 1.
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    [[nodiscard]] bool empty() const { return right < left; }
};

CutBox painted_box(const ImageLib::Image& image)
{
    CutBox box;
    bool found = false;
    for (int x = 0; x < image.width; ++x) {
        for (int y = 0; y < image.height; ++y) {
            // Pixels lie row after row with alpha in the top byte. The row offset is computed as
            // size_t so that a large picture cannot overflow int.
            const std::uint32_t pixel = image.bits[static_cast<std::size_t>(y) * image.width + x];
            if ((pixel >> 24) == 0)
                continue;
            if (!found) {
                // The first painted pixel replaces the whole box, because a minimum taken with the
                // starting zeros would hold left and top at 0. Pixels at (3, 5) and (7, 2) give
                // {3, 5, 3, 5} first, then left 3, top 2, right 7, bottom 5.
                box = {x, y, x, y};
                found = true;
                continue;
            }
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Integer steps of the placement, each component truncating toward zero as the division does.
math::Point2i half(math::Point2i a) { return {a.x() / 2, a.y() / 2}; }
math::Point2i minus(math::Point2i a, math::Point2i b) { return {a.x() - b.x(), a.y() - b.y()}; }
math::Point2i plus(math::Point2i a, math::Point2i b) { return {a.x() + b.x(), a.y() + b.y()}; }
math::Point2f to_float(math::Point2i a) { return {static_cast<float>(a.x()), static_cast<float>(a.y())}; }

// The size is that of the cut and not of the chosen picture, since the cut pixels are what save()
// writes.
std::shared_ptr<logic::ObjDrawingImageParams> cut_image_params(const ImageTruncatedData& cut)
{
    return std::make_shared<logic::ObjDrawingImageParams>(
        math::Point2f{static_cast<float>(cut.image->width), static_cast<float>(cut.image->height)},
        math::Point2f{0.0f, 0.0f});
}

}  // namespace

// Defined here and only declared in the header, so the functions below can fill the lists through
// record() while other code is left with the const getters.
struct ObjsFromImages::Record {
    ImagesData images_data;
    ObjPlacements objs_placements;
    StaticObjsData objs_data;
    PresentationsData presentations_data;
    ShadowsData shadows_data;
    // Holds positions in presentations_data. That list may only be appended to: removing or
    // reordering entries would make the ids lead to other presentations.
    std::map<BasicStrDup<char>, std::size_t> presentation_index;
    std::string folder;
};

ObjsFromImages::ObjsFromImages(std::string folder) : m(std::make_unique<Record>())
{
    m->folder = std::move(folder);
}

// Defaulted here, where Record is a complete type, as the unique_ptr needs for deleting it.
ObjsFromImages::~ObjsFromImages() = default;

const ImagesData& ObjsFromImages::images_data() const { return m->images_data; }
const ObjPlacements& ObjsFromImages::objs_placements() const { return m->objs_placements; }
const StaticObjsData& ObjsFromImages::objs_data() const { return m->objs_data; }
const PresentationsData& ObjsFromImages::presentations_data() const { return m->presentations_data; }
const ShadowsData& ObjsFromImages::shadows_data() const { return m->shadows_data; }
const std::string& ObjsFromImages::folder() const { return m->folder; }

std::shared_ptr<logic::PresentationData> ObjsFromImages::presentation_data(BasicStrDup<char> id) const
{
    const auto it = m->presentation_index.find(id);
    if (it == m->presentation_index.end())
        return {};
    if (!KOVRA_EXPECT(it->second < m->presentations_data.size()))
        return {};
    return m->presentations_data[it->second];
}

namespace {

// Adds the presentation unless it is missing, nameless or made already (reported).
bool add_presentation(ObjsFromImages& result, const std::shared_ptr<logic::PresentationData>& presentation_data_)
{
    const auto presentation_data = [&](BasicStrDup<char> id) { return result.presentation_data(id); };
    // The order of the tests matters: the pointer is checked before its id is read, and the id
    // before it is looked up.
    if (!KOVRA_EXPECT(presentation_data_ && !presentation_data_->id.empty() &&
                      !presentation_data(presentation_data_->id)))
        return false;
    ObjsFromImages::Record& m = result.record();
    // The size before push_back is the position the new entry is about to take, so the index has
    // to be written first.
    m.presentation_index[presentation_data_->id] = m.presentations_data.size();
    m.presentations_data.push_back(presentation_data_);
    return true;
}

// The indices of one build: images by object id and by shadow id, shadows by owner id.
struct BuildIndex {
    std::map<BasicStrDup<char>, std::size_t> obj_id_to_image_index;
    std::map<BasicStrDup<char>, std::size_t> shadow_id_to_image_index;
    // An entry may name an owner whose picture did not load. No object then asks for it, and the
    // shadow stays without a placement.
    std::map<BasicStrDup<char>, BasicStrDup<char>> obj_id_to_shadow_id;
};

void add_object_image(ObjsFromImages& result, BuildIndex& index, const std::string& name,
                      const std::shared_ptr<ImageTruncatedData>& cut)
{
    ObjsFromImages::Record& m = result.record();
    // Folder "level1" and file "door" give "level1/door". The same text serves as object id,
    // presentation id and image name, which is how the second pass of build() gets from an object
    // back to its picture.
    const BasicStrDup<char> obj_data_id(m.folder + "/" + name);
    auto& obj_id_to_image_index = index.obj_id_to_image_index;
    // A second file of the same name would write over the first one's picture: skipped.
    if (!KOVRA_EXPECT(!obj_data_id.empty() && obj_id_to_image_index.find(obj_data_id) == obj_id_to_image_index.end()))
        return;
    obj_id_to_image_index[obj_data_id] = m.images_data.size();
    m.images_data.push_back(cut);
    m.objs_data.push_back(make_static_obj_data(m.folder, obj_data_id, obj_data_id));
    (void)add_presentation(result, make_presentation_data(obj_data_id, cut->name));
}

void add_shadow_image(ObjsFromImages& result, BuildIndex& index, const std::string& name, const std::string& owner_path,
                      const std::shared_ptr<ImageTruncatedData>& cut)
{
    ObjsFromImages::Record& m = result.record();
    auto shadow_data = std::make_shared<logic::ShadowData>();
    // The path doubles as the shadow's id: folder "level1" and file "door_shadow" give
    // "../level1/door_shadow". It differs in form from object ids, so shadows have an index map of
    // their own.
    shadow_data->file_name = "../" + m.folder + "/" + name;
    const BasicStrDup<char> shadow_id(shadow_data->file_name);
    auto& shadow_id_to_image_index = index.shadow_id_to_image_index;
    // A second shadow file of the same name is reported and dropped before anything is stored, so
    // the first one keeps its image and its link to the owner.
    if (shadow_id_to_image_index.find(shadow_id) != shadow_id_to_image_index.end()) {
        report_expectation("!shadow_data->name.empty() && shadow_id_to_image_index.find(shadow_data->name) == "
                           "shadow_id_to_image_index.end()");
        return;
    }
    shadow_id_to_image_index[shadow_id] = m.images_data.size();
    m.images_data.push_back(cut);
    m.shadows_data.push_back(shadow_data);
    // Keyed by the owner's own file name, so that owners with capitals keep their shadows.
    index.obj_id_to_shadow_id[BasicStrDup<char>(m.folder + "/" + file_name_without_ext(owner_path))] = shadow_id;
}

// The cut image at an index, or null (reported) when the index or the kind is wrong.
std::shared_ptr<ImageTruncatedData> cut_at(const ImagesData& images, std::size_t image_index, bool shadow)
{
    if (image_index >= images.size()) {
        report_expectation(shadow ? "shadow_image_index < m.images_data.size()"
                                  : "obj_image_index < m.images_data.size()");
        return {};
    }
    // The list holds base pointers and can also contain animation files, which have no cut pixels;
    // the cast turns those into null. The shadow argument affects nothing but the text of the
    // report.
    auto cut = std::dynamic_pointer_cast<ImageTruncatedData>(images[image_index]);
    if (!cut)
        report_expectation(shadow ? "shadow_image_data" : "obj_image_data");
    return cut;
}

}  // namespace

std::unique_ptr<ObjsFromImages> build(const std::string& folder, const std::vector<std::string>& paths)
{
    auto result = std::make_unique<ObjsFromImages>(folder);
    BuildIndex index;
    for (const std::string& path : paths) {
        // A picture that fails to load is left out and the loop goes on, so the result can hold
        // fewer images than there are paths.
        const std::unique_ptr<ImageLib::Image> image = ImageLib::LoadImage(path, true);
        if (!image) {
            report_expectation(("Could not load image: " + path).c_str());
            continue;
        }
        objs_from_images_log << "image: " << path << std::endl;
        const std::string name = file_name_without_ext(path);
        const std::shared_ptr<ImageTruncatedData> cut = make_truncated_image(*image, folder + "/" + name);
        if (!cut)
            continue;  // nothing painted: nothing to place
        // The whole list is searched for an owner, so the order of the paths does not matter. A
        // "_shadow" picture whose owner was not chosen is added as an ordinary object.
        if (const std::string* owner_path = shadow_owner_path(paths, path))
            add_shadow_image(*result, index, name, *owner_path, cut);
        else
            add_object_image(*result, index, name, cut);
    }

    ObjsFromImages::Record& m = result->record();
    const math::Point2i screen{gui::desktop_config::screen_lx.value(), gui::desktop_config::screen_ly.value()};
    // Placements wait for this second pass because a shadow may come before or after its owner in
    // the list, and both cuts are needed to relate them.
    for (const auto& obj_data : m.objs_data) {
        const auto image_it = index.obj_id_to_image_index.find(obj_data->name);
        if (image_it == index.obj_id_to_image_index.end()) {
            report_expectation("obj_id_to_image_index.find(obj_data.name) != obj_id_to_image_index.end()");
            continue;
        }
        const std::shared_ptr<ImageTruncatedData> obj_image = cut_at(m.images_data, image_it->second, false);
        if (!obj_image)
            continue;
        // On a screen of 1024 by 768, a picture of 1200 by 768 whose cut starts at (300, 200)
        // gives (1024 - 1200) / 2 = -88 across and 0 down, so the object stands at (212, 200).
        ObjPlacement placement;
        placement.obj_name = obj_data->name;
        // The chosen picture is taken as centred on the screen.
        placement.position = to_float(plus(half(minus(screen, obj_image->source_size)), obj_image->offset));
        placement.image_params = cut_image_params(*obj_image);
        if (const auto shadow_it = index.obj_id_to_shadow_id.find(obj_data->name);
            shadow_it != index.obj_id_to_shadow_id.end()) {
            const BasicStrDup<char> shadow_id = shadow_it->second;
            const auto shadow_image_it = index.shadow_id_to_image_index.find(shadow_id);
            // A shadow that cannot be resolved is reported, but the object is still placed, with
            // an empty shadow name.
            if (shadow_image_it == index.shadow_id_to_image_index.end()) {
                report_expectation("shadow_id_to_image_index.find(shadow_id) != shadow_id_to_image_index.end()");
            } else {
                if (const auto shadow_image = cut_at(m.images_data, shadow_image_it->second, true)) {
                    placement.shadow_name = shadow_id;
                    // Relative to the object's corner, with both pictures taken as sharing one
                    // centre. For pictures of equal size the first term is zero: an object cut at
                    // (300, 200) and a shadow cut at (280, 350) give (-20, 150).
                    placement.shadow_position =
                        to_float(plus(half(minus(obj_image->source_size, shadow_image->source_size)),
                                      minus(shadow_image->offset, obj_image->offset)));
                    placement.shadow_image_params = *cut_image_params(*shadow_image);
                }
            }
        }
        m.objs_placements.push_back(std::move(placement));
    }
    return result;
}

std::string animation_name_of(const std::vector<std::string>& paths)
{
    std::string name;
    bool a3d_met = false;
    for (const std::string& path : paths) {
        if (Tulo::LowerCase(file_ext(path)) != ".a3d")
            continue;
        // The report does not end the search, so a later file still replaces the name found
        // before.
        if (a3d_met)
            report_expectation("Ошибка\nСреди выбранных файлов несколько с расширением a3d");
        a3d_met = true;
        name = file_name_without_ext(path);
    }
    return name;
}

// Bypasses the index of build() and appends its own placement, so it can follow a build() of an
// empty list. Folder "level1" and animation "wolf" give the id "level1/Animations3D/wolf".
void add_animation_3d(ObjsFromImages& result, const std::string& animation_name, const std::vector<std::string>& paths)
{
    const std::string a3d_name = animation_name_of(paths);
    ObjsFromImages::Record& m = result.record();
    const std::string animation_folder = m.folder + "/Animations3D/" + animation_name;
    const BasicStrDup<char> id(animation_folder);

    auto files = std::make_shared<Animation3DImageData>();
    files->files = paths;
    files->folder = animation_folder;
    m.images_data.push_back(files);
    m.objs_data.push_back(make_static_obj_data(m.folder, id, id));
    // The presentation points at the place where save() will copy the files: with "run.a3d" chosen
    // it names "level1/Animations3D/wolf/run", without the extension.
    auto presentation = make_presentation_data(id, animation_folder + "/" + a3d_name);
    presentation->out_type = logic::out_animation_3d;
    (void)add_presentation(result, presentation);

    // Only the name is filled in: there is no cut picture from which a position or image
    // parameters could be worked out.
    ObjPlacement placement;
    placement.obj_name = id;
    m.objs_placements.push_back(std::move(placement));
}

bool ImageTruncatedData::save()
{
    const std::string path = images_folder() + "/" + name + ".png";
    (void)create_directories(path);
    // The new picture replaces the old one in one step, so a failed write never loses it.
    const bool replace = confirm_overwrite(path);
    // confirm_overwrite() answers false both for a refusal and for a file that does not exist.
    // Asking again whether the file exists tells them apart: a refusal stops here, a new file goes
    // on to be written.
    if (!replace && file_exists(path))
        return false;
    const bool saved = image && ImageLib::SavePng(path, *image);
    KOVRA_EXPECT(saved);
    return saved;
}

bool Animation3DImageData::save()
{
    // One refused or failed file does not stop the others. If the second of three is refused, the
    // first and third are still copied and the result is false.
    bool all_copied = true;
    for (const std::string& source : files) {
        // Source folders are dropped, so two chosen files of the same name share a destination,
        // and the second one asks about replacing the first.
        const std::string destination = images_folder() + "/" + folder + "/" + file_name(source);
        const bool replace = confirm_overwrite(destination);
        if (!replace && file_exists(destination)) {
            all_copied = false;
            continue;
        }
        if (!copy_replacing(source, destination)) {
            report_expectation(
                ("Не удалось скопировать файл:\nfile_path_src = " + source + "\nfile_path_dst = " + destination).c_str());
            all_copied = false;
        }
    }
    return all_copied;
}

bool confirm_overwrite(const std::string& path)
{
    if (!file_exists(path))
        return false;
    // Message boxes take their texts in the Windows code page.
    const std::string text = platform::utf8_to_ansi("Перезаписать файл: ") + path + "?";
    const std::string caption = platform::utf8_to_ansi(confirm_caption);
    return platform::message_box(text.c_str(), caption.c_str(), platform::mb_yesno | platform::mb_iconquestion) ==
           platform::id_yes;
}

std::string shadow_owner_name(const std::string& path)
{
    const std::string name = Tulo::LowerCase(file_name_without_ext(path));
    const std::string suffix = shadow_suffix;
    // The length test comes first because the sizes are unsigned and the subtraction would wrap on
    // a short name. "Door_SHADOW.png" becomes "door_shadow", 11 characters less 7, which leaves
    // "door"; a file named just "_shadow" has no owner.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    return name.substr(0, name.size() - suffix.size());
}

const std::string* shadow_owner_path(const std::vector<std::string>& paths, const std::string& path)
{
    const std::string owner = shadow_owner_name(path);
    if (owner.empty())
        return nullptr;
    // The first match in the list wins. The pointer leads into the caller's vector and holds only
    // as long as that vector is not changed.
    for (const std::string& chosen : paths)
        if (Tulo::LowerCase(file_name_without_ext(chosen)) == owner)
            return &chosen;
    return nullptr;
}

std::shared_ptr<ImageTruncatedData> make_truncated_image(const ImageLib::Image& image, const std::string& name)
{
    const CutBox box = painted_box(image);
    const bool box_is_empty = box.empty();
    if (!KOVRA_EXPECT(!box_is_empty))
        return {};  // a cut box of nothing has no size: the image is left out
    auto cut = std::make_shared<ImageTruncatedData>();
    // Both bounds belong to the box, hence the added 1: left 3 to right 7 and top 2 to bottom 5
    // make a cut of 5 by 4.
    cut->image = std::make_shared<ImageLib::Image>(box.right - box.left + 1, box.bottom - box.top + 1);
    for (int y = 0; y < cut->image->height; ++y) {
        // Copied row by row, since rows in the source are image.width apart and those of the cut
        // are narrower. With that box, row 0 starts at pixel 2 * image.width + 3.
        const std::uint32_t* source = image.bits.get() + static_cast<std::size_t>(box.top + y) * image.width + box.left;
        std::copy(source, source + cut->image->width, cut->image->Row(y));
    }
    cut->name = name;
    // The full size and the offset are kept because the cut alone no longer tells where the object
    // was painted; build() needs both for the placement.
    cut->source_size = {image.width, image.height};
    cut->offset = {box.left, box.top};
    return cut;
}

std::shared_ptr<logic::StaticObjData> make_static_obj_data(const std::string& group, BasicStrDup<char> obj_id,
                                                           BasicStrDup<char> presentation_id)
{
    auto obj_data = std::make_shared<logic::StaticObjData>();
    // build() later looks for the picture by the object's name, so the obj_id given here must be
    // the key under which the image was indexed.
    obj_data->set_presentation(obj_id, presentation_id);
    obj_data->group = group;
    obj_data->states.push_back(logic::ObjDataState{presentation_id, {}});
    return obj_data;
}

std::shared_ptr<logic::PresentationData> make_presentation_data(BasicStrDup<char> id, const std::string& file_name)
{
    auto presentation = std::make_shared<logic::PresentationData>();
    presentation->id = id;
    presentation->file_name = file_name;
    presentation->title_key = id;
    return presentation;
}

}  // namespace kovra::game::lib::objs_from_images
