#include "gui/tools/demo_level_folder.h"

#include "base/exception.h"
#include "core/skin/skin_attributes.h"
#include "logic/testing/level_files.h"
#include "logic/testing/marking_text.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <system_error>

namespace kovra::game::gui::demo {

namespace fs = std::filesystem;

namespace {

// The common skin's values the game view reads, while no skin of the game is installed: the alpha
// from which a pixel counts as visible and the look of the contours.
class DemoFolderSkin final : public core::SkinAttributes {
public:
    bool attribute_exist(const std::string& path, const std::string& attribute) const override
    {
        return find(path, attribute) != nullptr;
    }
    std::string string_value(const std::string& path, const std::string& attribute) const override
    {
        const char* text = find(path, attribute);
        return text ? text : "";
    }
    // A missing value reads as 0. atoi stops at the first character that is no digit, so the
    // colour "255;230;120" would read as 255.
    int int_value(const std::string& path, const std::string& attribute) const override
    {
        const char* text = find(path, attribute);
        return text ? std::atoi(text) : 0;
    }
    float float_value(const std::string& path, const std::string& attribute, float default_value) const override
    {
        const char* text = find(path, attribute);
        return text ? static_cast<float>(std::atof(text)) : default_value;
    }
    bool bool_value(const std::string& path, const std::string& attribute) const override
    {
        return string_value(path, attribute) == "true";
    }
    // Returns the path itself, widened character by character, in place of a translated text.
    std::u16string text(const std::string& path) const override { return {path.begin(), path.end()}; }

private:
    // Both strings must match exactly. Null means absent, which lets each reader choose its own
    // fallback; a found value is a literal and stays valid for the whole run.
    static const char* find(const std::string& path, const std::string& attribute)
    {
        static const struct {
            const char* path;
            const char* attribute;
            const char* value;
        } values[] = {
            {"menu/game", "visible_pixel_alpha", "100"},
            {"menu/game/ObjDrawer/contour_params", "color", "255;230;120"},
            {"menu/game/ObjDrawer/contour_params", "width", "3"},
            {"menu/game/ObjDrawer/contour_params", "alpha0", "255"},
            {"menu/game/ObjDrawer/contour_params", "alpha1", "40"},
        };
        for (const auto& v : values)
            if (path == v.path && attribute == v.attribute)
                return v.value;
        return nullptr;
    }
};

// The process id separates programs running at once and the counter separates folders within one:
// process 4242 gets names ending in "4242_0", then "4242_1". Anything left under that name by an
// earlier process with the same id is removed first.
fs::path make_working_folder()
{
    static std::atomic<int> counter{0};
    const fs::path folder = fs::temp_directory_path() /
                            ("kovra_level_scene_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    return folder;
}

}  // namespace

struct DemoLevelFolder::Impl {
    DemoFolderSkin skin;
    // True only when this object put its own skin in place, so the destructor never takes away one
    // installed by someone else.
    bool skin_installed = false;
    fs::path folder;
    fs::path previous_folder;
    std::string level_path;
};

DemoLevelFolder::DemoLevelFolder(const fs::path& source_data, const fs::path& built_data, const std::string& level,
                                 const std::string& play_mode)
    : m_impl(std::make_unique<Impl>())
{
    Impl& impl = *m_impl;
    impl.level_path = "data/logic/levels/" + level;
    // Both checks come before anything is created or changed. A constructor that throws gets no
    // destructor call, so at this point there is nothing to undo.
    const fs::path level_text = source_data / "logic" / "levels" / (level + ".xml");
    if (!fs::exists(level_text))
        throw Exception(("no level \"" + level_text.string() + "\"").c_str());
    if (!fs::exists(built_data / "Gui"))
        throw Exception(("no built pictures in \"" + (built_data / "Gui").string() + "\"").c_str());

    impl.folder = make_working_folder();
    // A real copy, because the marking file is written into this tree and the source must stay
    // untouched.
    fs::copy(source_data / "logic", impl.folder / "data" / "logic", fs::copy_options::recursive);
    // The target is made absolute because a relative one would be resolved from the link's own
    // folder.
    fs::create_directory_symlink(fs::absolute(built_data / "Gui"), impl.folder / "data" / "Gui");
    impl.previous_folder = fs::current_path();
    fs::current_path(impl.folder);
    // The path is relative, so this works only after the change of directory. A level without a
    // marking text keeps its files as copied.
    const std::string marking_text = impl.level_path + "_marking.txt";
    if (fs::exists(marking_text))
        logic::testing::write_marking_from_text(marking_text, impl.level_path + ".dat");

    if (!core::common_skin_attributes()) {
        core::set_common_skin_attributes(&impl.skin);
        impl.skin_installed = true;
    }
    logic::testing::configure_level_play(play_mode);
}

DemoLevelFolder::~DemoLevelFolder()
{
    Impl& impl = *m_impl;
    // Done while Impl is still alive, since the skin that was installed is a member of it.
    if (impl.skin_installed)
        core::set_common_skin_attributes(nullptr);
    std::error_code ignored;
    // The directory is left before it is deleted. The error-code forms keep a failed file
    // operation from throwing out of the destructor.
    fs::current_path(impl.previous_folder, ignored);
    // remove_all deletes the link to the pictures without following it, so the build's folder
    // survives.
    fs::remove_all(impl.folder, ignored);
}

const fs::path& DemoLevelFolder::folder() const { return m_impl->folder; }
const std::string& DemoLevelFolder::level_path() const { return m_impl->level_path; }

}  // namespace kovra::game::gui::demo
