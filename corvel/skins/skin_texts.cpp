// The skin's texts of the language: lookups, parameter texts, and in-memory edits written back
// by the layout editor.

#include "corvel/skins/skin.h"

#include "corvel/skins/skin_value_text.h"

#include "base/text/code_page.h"
#include "base/config/config_store.h"
#include "base/config/config_value.h"
#include "base/log/log.h"

namespace kovra::corvel {

namespace {

std::u16string widen(const std::string& text)
{
    std::u16string wide;
    multibyte_to_wide(text.data(), text.size(), wide);
    return wide;
}

// "menu/play/@hint" names an attribute of an element, "menu/play" the element's own text.
bool has_attribute_part(const std::string& path) { return path.find("/@") != std::string::npos; }

}  // namespace

// The cache holds misses too, as empty optionals, so an absent path is searched in the document
// once. The lock stays held during read_text, which therefore must not come back here: the mutex
// is not recursive. The text is copied out, so the caller keeps nothing that clearing the cache
// could invalidate.
bool Skin::find_text(const std::string& path, std::u16string* out) const
{
    const std::lock_guard<std::mutex> guard(m_found_texts_lock);
    auto found = m_found_texts.find(path);
    if (found == m_found_texts.end())
        found = m_found_texts.emplace(path, read_text(path)).first;
    if (found->second && out)
        *out = *found->second;
    return found->second.has_value();
}

std::optional<std::u16string> Skin::read_text(const std::string& path) const
{
    std::optional<std::u16string> text;
    if (!has_attribute_part(path)) {
        if (const xml::NodePtr node = xml::find_node(m_texts, path))
            text = node->value();
    } else {
        std::u16string value;
        if (xml::get_value(m_texts, element_part(path), attribute_part(path), value))
            text = std::move(value);
    }
    return text;
}

// A missing text shows as its own path, which makes the gap visible on screen. The common skin
// answers every path this way.
std::u16string Skin::text(const std::string& path) const
{
    std::u16string found;
    if (!m_common && find_text(path, &found))
        return found;
    return widen(path);
}

std::u16string Skin::text_with_params(const std::string& path,
                                      const std::map<std::u16string, std::u16string>& params) const
{
    // Checked first so that a path standing in for a missing text is returned whole, even if a
    // parameter key occurs in it.
    if (!exists(path))
        return widen(path);
    std::u16string result = text(path);
    replace_params(result, params);
    return result;
}

bool Skin::exists(const std::string& path) const
{
    return !m_common && find_text(path, nullptr);
}

bool Skin::element_exists(const std::string& path) const { return exists(path); }

void Skin::set_value(const std::string& path, const std::u16string& value)
{
    if (path.empty() || m_common)
        return;
    m_texts_changed = true;
    change_text(path, value);
    // The lock is taken only now because change_text asks exists, which takes it as well; holding
    // it across the change would deadlock. All entries go, not just this path: setting "a/@b" may
    // create the element "a", whose remembered miss would then be wrong.
    const std::lock_guard<std::mutex> guard(m_found_texts_lock);
    m_found_texts.clear();  // emptied after the change, whose own look-ups it may have kept
}

void Skin::change_text(const std::string& path, const std::u16string& value)
{
    const std::string element = element_part(path);
    const std::string attribute = attribute_part(path);
    if (has_attribute_part(path)) {
        // Asked before the node is created or changed, since afterwards the attribute would be
        // found. Emptying an existing "menu/@hint" stores an empty value, while adding it empty
        // stores "hint".
        const bool existed = exists(path);
        xml::NodePtr node = xml::find_node(m_texts, element);
        if (!node)
            node = xml::create_node(m_texts, element);
        if (!node)
            return;
        // A new attribute without a value takes its own name, as the text editor expects.
        node->set_attribute(xml::Attribute(attribute, value.empty() && !existed ? widen(attribute) : value));
        return;
    }
    xml::NodePtr node = xml::find_node(m_texts, path);
    if (!node)
        node = xml::create_node(m_texts, path);
    if (node)
        node->set_value(value);
}

// True also means there was nothing to write or that writing is switched off. The changed mark is
// cleared only after a successful write, so a failed save is tried again by the next call.
bool Skin::save_texts()
{
    if (m_texts_path.empty() || !m_texts_changed)
        return true;
    // Only the layout editor changes texts on purpose; a released game keeps its files as shipped.
    if (!ConfigValueReadOnly<bool>::read(application_config(), "app/@use_visual_property_holders", false))
        return true;
    if (!m_texts.write_document(m_texts_path)) {
        error_log << "Cannot write the texts to \"" << m_texts_path << "\"" << std::endl;
        return false;
    }
    m_texts_changed = false;
    return true;
}

}  // namespace kovra::corvel
