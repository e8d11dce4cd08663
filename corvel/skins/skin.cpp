/*
 * Keeps the start-up values, the two skins built from them, and the reading of a skin's files. The
 * skin paths, language and texts path must be set before create_instance or
 * create_second_instance, which pass them to the new skin at that moment. A skin that is not the
 * common one first reads the resource manifests; either kind then flattens its XML file into one
 * map of attribute values and loads its texts if it was given any. localized_path asks for the
 * language at each call, so a later change reaches it but not the texts already loaded.
 */
#include "corvel/skins/skin.h"

#include "corvel/skins/animation_data.h"

#include "base/text/code_page.h"
#include "base/log/log.h"
#include "base/process_paths.h"
#include "base/xml/xml_parser.h"
#include "base/xml/xml_text.h"

namespace kovra::corvel {

namespace {

struct SetupValues {
    std::string skin_path;
    std::string common_skin_path;
    std::string language;
    std::string texts_path;
    std::string resources_path = "properties/resources.xml";
    std::string data_folder = "data/";
};

SetupValues& setup()
{
    // Built on the first call, so a setter also works when it runs during the start-up of another
    // source file.
    static SetupValues values;
    return values;
}

std::unique_ptr<Skin>& main_holder()
{
    static std::unique_ptr<Skin> skin;
    return skin;
}

std::unique_ptr<Skin>& second_holder()
{
    static std::unique_ptr<Skin> skin;
    return skin;
}

// Parser output as real Unicode: an 8-bit file arrives as its bytes, which are Windows-1251.
std::u16string unicode_of(const std::u16string& text, Tulo::XMLEncoding encoding)
{
    if (encoding != Tulo::XMLEncoding::EightBit)
        return text;
    // In an 8-bit file the byte 0xCF arrives as the character U+00CF; turned back into a byte and
    // decoded as Windows-1251 it becomes U+041F.
    const std::string bytes = xml::to_ansi(text, encoding);
    std::u16string decoded;
    multibyte_to_wide(bytes.data(), bytes.size(), decoded);
    return decoded;
}

}  // namespace

void Skin::set_skin_path(const std::string& path) { setup().skin_path = path; }
void Skin::set_common_skin_path(const std::string& path) { setup().common_skin_path = path; }
void Skin::set_language(const std::string& language) { setup().language = language; }
void Skin::set_texts_path(const std::string& path) { setup().texts_path = path; }
void Skin::set_resources_path(const std::string& path) { setup().resources_path = path; }

void Skin::set_data_folder(const std::string& folder)
{
    setup().data_folder = folder;
    // "data" becomes "data/". An empty folder gets no slash, because "/" in front of a relative
    // file name would make it a path from the root.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        setup().data_folder += '/';
}

const std::string& Skin::skin_path() { return setup().skin_path; }
const std::string& Skin::common_skin_path() { return setup().common_skin_path; }
const std::string& Skin::language() { return setup().language; }
const std::string& Skin::texts_path() { return setup().texts_path; }
const std::string& Skin::resources_path() { return setup().resources_path; }
const std::string& Skin::data_folder() { return setup().data_folder; }

void Skin::create_instance(Tulo::ResourceManager* resources)
{
    // The old skin is destroyed before the new one is built, so instance() is null while the
    // constructor runs and stays null if it throws. Pointers taken from instance() earlier are
    // dead from here on.
    main_holder().reset();
    main_holder() = std::make_unique<Skin>(resources, setup().skin_path, setup().language, setup().texts_path, false);
}

void Skin::create_second_instance(Tulo::ResourceManager* resources)
{
    second_holder().reset();
    second_holder() = std::make_unique<Skin>(resources, setup().common_skin_path, setup().language, std::string(), true);
}

Skin* Skin::instance() { return main_holder().get(); }
Skin* Skin::second_instance() { return second_holder().get(); }
void Skin::destroy_instance() { main_holder().reset(); }
void Skin::destroy_second_instance() { second_holder().reset(); }

Skin::Skin(Tulo::ResourceManager* resources, const std::string& skin_file, const std::string& language,
           const std::string& texts_file, bool common)
    : m_common(common), m_language(language), m_resources(resources)
{
    // With one manager shared by both skins, the manifests are parsed once. read_manifests takes
    // its path and language from the set-up values, not from this constructor's arguments.
    if (!common)
        read_manifests();
    load_files(skin_file, texts_file);
}

Skin::~Skin() = default;

void Skin::load_files(const std::string& skin_file, const std::string& texts_file)
{
    m_skin_file = skin_file;
    if (!skin_file.empty()) {
        Tulo::XMLParser parser;
        if (!parser.OpenFile(skin_file))
            error_log << "The skin file \"" << skin_file << "\" cannot be opened; its values are missing" << std::endl;
        else
            read_values(parser);
        // Values stored before a parse error stay in m_values, so a damaged file leaves a partial
        // layout. The line test limits this message to failures that have a position in the file.
        if (parser.IsFailed() && parser.CurrentLine() > 0)
            error_log << "The skin file \"" << skin_file << "\", line " << parser.CurrentLine() << ": "
                      << xml::to_ansi(parser.ErrorMessage(), Tulo::XMLEncoding::Utf16) << std::endl;
    }
    if (!texts_file.empty()) {
        m_texts_path = texts_file;
        if (!m_texts.load(texts_file))
            error_log << "The text file \"" << texts_file << "\" cannot be read; every text shows its key" << std::endl;
        m_texts.use_unicode();
    }
}

void Skin::read_values(Tulo::XMLParser& parser)
{
    Tulo::XMLElement element;
    while (parser.NextElement(element)) {
        if (element.type != Tulo::XMLElement::StartTag || element.attributes.empty())
            continue;
        const Tulo::XMLEncoding encoding = parser.Encoding();
        // Section "menu", tag "title" and attribute "position" make the key
        // "menu/title/@position", the form in which raw_value and value_exist look it up. When a
        // key repeats, the last value in the file wins.
        const std::string prefix =
            xml::to_ansi(element.section, encoding) + "/" + xml::to_ansi(element.value, encoding) + "/@";
        for (const auto& [name, value] : element.attributes)
            m_values[prefix + xml::to_ansi(name, encoding)] = unicode_of(value, encoding);
    }
}

std::string Skin::element_part(const std::string& path)
{
    const auto at = path.rfind("/@");
    return at == std::string::npos ? path : path.substr(0, at);
}

std::string Skin::attribute_part(const std::string& path)
{
    const auto at = path.rfind("/@");
    return at == std::string::npos ? std::string() : path.substr(at + 2);
}

std::string localized_path(const std::string& path)
{
    const std::ptrdiff_t dot = find_last_of(path, ".");
    const std::ptrdiff_t separator = find_last_of(path, "/\\");
    const std::string suffix = "_" + Skin::language();
    // A dot before the last separator belongs to a folder name. With the language "en",
    // "data.v2/list" has its dot at 4 and its separator at 7, so the suffix goes at the end:
    // "data.v2/list_en".
    if (dot < 0 || dot < separator)
        return path + suffix;
    return path.substr(0, static_cast<std::size_t>(dot)) + suffix + path.substr(static_cast<std::size_t>(dot));
}

}  // namespace kovra::corvel
