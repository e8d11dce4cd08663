#pragma once
// The skin: the data side of every screen and control. Layout values (positions, sizes,
// colours, numbers, switches and file names) come from a skin XML file as attributes keyed by
// "element path/@attribute"; texts shown to the player come from the language's text file,
// looked up by path ("menu/window_name", "menu/x/@title"). Every layout read passes through the
// editable look (CorvelPropertyHolder): an edited value wins over the file, and every value read
// becomes listed there. Two skins live for the run: the main one (language skin, texts and the
// resource manifests) and the second one (the common skin, no texts). The skin also hands out
// images, fonts and frame animations with its caches (skin_resources.cpp).

#include "corvel/skins/particle_description.h"

#include "framework/image/color.h"

#include "base/math/dimensions2.h"
#include "base/math/point2.h"
#include "base/xml/xml_node_reader.h"
#include "base/base_fwd.h"
#include "framework/framework_fwd.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace kovra::corvel {

class AnimationData;

class Skin {
public:
    // The set-up values, stored by the game's start-up before the skins are made.
    static void set_skin_path(const std::string& path);
    static void set_common_skin_path(const std::string& path);
    static void set_language(const std::string& language);
    static void set_texts_path(const std::string& path);
    static void set_resources_path(const std::string& path);
    // Stored with a "/" appended unless it ends in "/" or "\"; an empty text stays empty.
    static void set_data_folder(const std::string& folder);
    [[nodiscard]] static const std::string& skin_path();
    [[nodiscard]] static const std::string& common_skin_path();
    [[nodiscard]] static const std::string& language();
    [[nodiscard]] static const std::string& texts_path();
    [[nodiscard]] static const std::string& resources_path();
    [[nodiscard]] static const std::string& data_folder();

    // The main skin (skin path, language, texts path; it also reads the resource manifests) and
    // the second skin (common skin path, no texts). Making one replaces the one held before.
    static void create_instance(Tulo::ResourceManager* resources);
    static void create_second_instance(Tulo::ResourceManager* resources);
    [[nodiscard]] static Skin* instance();
    [[nodiscard]] static Skin* second_instance();
    static void destroy_instance();
    static void destroy_second_instance();

    // A missing or unreadable skin file gives no values; a missing text file no texts.
    Skin(Tulo::ResourceManager* resources, const std::string& skin_file, const std::string& language,
         const std::string& texts_file, bool common);
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    // Typed layout readers of the attribute "name" (or the one named) of the element path.
    // Missing or malformed: (0, 0), opaque black, false, empty. The float and int readers without
    // a default stop with a fatal error naming the attribute and the path; so does a malformed
    // edited value, default or not. The int reader truncates the float toward zero.
    [[nodiscard]] math::Dimensions2i dimensions(const std::string& path);
    [[nodiscard]] math::Point2i position(const std::string& path);
    [[nodiscard]] math::Point2i offset(const std::string& path);
    [[nodiscard]] Tulo::Color color(const std::string& path);
    [[nodiscard]] float float_value(const std::string& path, const std::string& name);
    [[nodiscard]] float float_value(const std::string& path, const std::string& name, float default_value);
    [[nodiscard]] int int_value(const std::string& path, const std::string& name);
    [[nodiscard]] int int_value(const std::string& path, const std::string& name, int default_value);
    // True only for "true" in any letter case.
    [[nodiscard]] bool bool_value(const std::string& path, const std::string& name);
    [[nodiscard]] std::string string_value(const std::string& path, const std::string& name);
    // string_value into out when the attribute exists; otherwise false and out untouched.
    bool try_string_value(const std::string& path, const std::string& name, std::string& out);
    // Whether "element/@attribute" has a value (edited or in the file); a path without "@" is
    // a fatal error.
    [[nodiscard]] bool value_exist(const std::string& attribute_path);
    [[nodiscard]] bool attribute_exist(const std::string& path, const std::string& name);
    // The file's own 8-bit text of the attribute, bypassing the editable look; empty when none.
    [[nodiscard]] std::string raw_value(const std::string& path, const std::string& name) const;

    // Texts of the language: the element's text, or an attribute's for a path with "/@"; a
    // missing text is its own path. The second skin answers every text with its path.
    [[nodiscard]] std::u16string text(const std::string& path) const;
    [[nodiscard]] std::u16string text_with_params(const std::string& path,
                                                  const std::map<std::u16string, std::u16string>& params) const;
    [[nodiscard]] bool exists(const std::string& path) const;
    [[nodiscard]] bool element_exists(const std::string& path) const;
    // Changes or adds a text in memory (an empty path does nothing). An attribute added with an
    // empty value takes its own name as value.
    void set_value(const std::string& path, const std::u16string& value);
    // Writes the texts back to their file (UTF-8, through a temporary file) when they were
    // changed and the layout editor is switched on ("app/@use_visual_property_holders"); a
    // released game never rewrites its language file. False when a write failed.
    bool save_texts();

    // Resources of the resource manager by id; the fatal forms stop naming the id.
    [[nodiscard]] Tulo::Image* image(const std::string& id);
    [[nodiscard]] Tulo::Image* try_image(const std::string& id);
    [[nodiscard]] Tulo::Font* font(const std::string& id);
    [[nodiscard]] Tulo::Font* try_font(const std::string& id);
    // The font whose id is the "id" value at the path; null for an empty value.
    [[nodiscard]] Tulo::Font* font_at(const std::string& path);
    // A new image font from the file's language copy, else the file; empty when neither exists.
    [[nodiscard]] std::shared_ptr<Tulo::ImageFont> image_font(const std::string& file_path);

    // Image files: data folder + the "path" value at the path; loaded once and cached (a file
    // that does not load is remembered as empty), the language's copy preferred.
    [[nodiscard]] std::string image_path(const std::string& path);
    [[nodiscard]] std::shared_ptr<Tulo::Image> image_at(const std::string& path, bool no_cache = false);
    [[nodiscard]] std::shared_ptr<Tulo::Image> get_image(const std::string& file_path, bool no_cache = false);
    void clear_image_cache();
    // The particle description in data folder + the "psi" value at the path, in the skin's form
    // (speeds and accelerations divided by 100); all zero when the file cannot be read.
    [[nodiscard]] ParticleDescription particles_at(const std::string& path);

    // Frame animations of images: the "_anim.dat" beside the image file when there is one,
    // else the image's cel grid.
    [[nodiscard]] std::shared_ptr<AnimationData> animation(Tulo::Image* image, bool no_cache = false);
    [[nodiscard]] std::shared_ptr<AnimationData> animation_at(const std::string& file_path, bool no_cache = false);
    [[nodiscard]] std::shared_ptr<AnimationData> load_optimized_animation(const std::string& file_path,
                                                                          bool no_cache = false);

    // Resource groups; a group that cannot be loaded is a fatal error with the manager's text.
    void load_resources(const std::string& group);
    void unload_resources(const std::string& group);

    // The size of the layout screens are drawn in; (0, 0) until set.
    static void set_screen_dimensions(int width, int height);
    [[nodiscard]] static const math::Dimensions2i& screen_dimensions();

    // The text before the last "/@" (the whole path without one), and the text after it.
    [[nodiscard]] static std::string element_part(const std::string& path);
    [[nodiscard]] static std::string attribute_part(const std::string& path);

    [[nodiscard]] bool is_common() const { return m_common; }
    [[nodiscard]] const std::string& skin_file() const { return m_skin_file; }
    [[nodiscard]] Tulo::ResourceManager* resource_manager() const { return m_resources; }
    // Why a resource manifest the main skin read is damaged, naming it ("Unexpected End of
    // File on Line 54 in File 'data/resources.xml'"); empty when both read (or the language's
    // own is absent).
    [[nodiscard]] const std::string& manifest_problem() const { return m_manifest_problem; }

private:
    // The main skin fills the resource manager from the manifest and the language's manifest.
    void read_manifests();
    void load_files(const std::string& skin_file, const std::string& texts_file);
    void read_values(Tulo::XMLParser& parser);
    [[nodiscard]] float read_float(const std::string& path, const std::string& name, const float* default_value);
    // The edited text of the value when the look holds one; else the file's text, offered to
    // the look as its default (empty_as standing for an empty one). Used by the readers that
    // answer with the text itself.
    [[nodiscard]] std::string look_or_file_text(const std::string& path, const std::string& name,
                                                const char* empty_as);
    // Whether there is a text at the path, copied into out when out is given. Each path is read
    // from the texts once until a text is changed: widgets ask for theirs in every drawn frame.
    bool find_text(const std::string& path, std::u16string* out) const;
    [[nodiscard]] std::optional<std::u16string> read_text(const std::string& path) const;
    void change_text(const std::string& path, const std::u16string& value);

    bool m_common = false;
    std::string m_skin_file;
    std::string m_texts_path;
    std::string m_manifest_problem;
    std::map<std::string, std::u16string> m_values;
    xml::XmlNodeReader m_texts;
    bool m_texts_changed = false;
    mutable std::mutex m_found_texts_lock;
    mutable std::unordered_map<std::string, std::optional<std::u16string>> m_found_texts;
    std::string m_language;
    Tulo::ResourceManager* m_resources = nullptr;
    std::map<std::string, std::shared_ptr<Tulo::Image>> m_image_cache;
    std::map<std::string, std::shared_ptr<AnimationData>> m_animation_cache;
};

// The path with "_" + the language id put in front of its extension:
// "Data/resources.xml" -> "Data/resources_en.xml".
[[nodiscard]] std::string localized_path(const std::string& path);

}  // namespace kovra::corvel
