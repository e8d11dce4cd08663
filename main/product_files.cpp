/*
 * Reads start-up values in two ways. The product name and version are required: each call loads
 * the properties file again and an unreadable file ends in a runtime error. The publisher folder
 * and language are optional and stay in globals once a value has been found.
 */
#include "main/product_files.h"

#include "base/log/report.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::game {

namespace {

constexpr const char* kPropertiesFile = "data/properties.xml";

std::string g_publisher_folder;
std::string g_language_id;

std::string product_value(const char* function, int line, const std::string& key)
{
    corvel::XmlAttributesReader table;
    if (!table.load(kPropertiesFile)) {
        // An empty parse error means the file could not be opened; otherwise the parser's text
        // goes into the message.
        const std::string message = table.parse_error().empty()
                                        ? std::string("Cannot open data/properties.xml")
                                        : "Damaged data/properties.xml: " + table.parse_error();
        throw_runtime_error({".\\main\\GameApp", line, function}, message.c_str());
    }
    if (!table.contains(key)) {
        report_expectation("xml_reader.exists(xml_key)");
        return {};
    }
    return table.value(key);
}

// An empty string marks "not read yet", so an attribute that is really empty is read again on each
// call. The returned reference is to the global itself and shows a value found later.
const std::string& kept_value(std::string& kept, const char* file, const char* key)
{
    if (kept.empty())
        kept = corvel::XmlAttributesReader(file).value(key);
    return kept;
}

}  // namespace

std::string product_name() { return product_value("product_name", __LINE__, "app/@ProdName"); }
std::string product_version() { return product_value("product_version", __LINE__, "app/@ProductVersion"); }

const std::string& publisher_folder() { return kept_value(g_publisher_folder, "Data/publisher.xml", "path/@folder"); }
const std::string& language_id() { return kept_value(g_language_id, "Data/language_id.xml", "language/@lang"); }

}  // namespace kovra::game
