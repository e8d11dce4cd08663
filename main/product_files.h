#pragma once
// The start-up files that name the product, its folder in the user's data folder and its
// language: "data/properties.xml" (product name and version), "Data/publisher.xml" and
// "Data/language_id.xml", read relative to the folder the game runs in.

#include <string>

namespace kovra::game {

// "app/@ProdName" resp. "app/@ProductVersion" of "data/properties.xml"; a missing key is reported
// and read as empty. Fatal ("Cannot open data/properties.xml") when the file cannot be read.
[[nodiscard]] std::string product_name();
[[nodiscard]] std::string product_version();

// "path/@folder" of "Data/publisher.xml" resp. "language/@lang" of "Data/language_id.xml", kept
// once read; empty while the file is missing (the next call tries again).
[[nodiscard]] const std::string& publisher_folder();
[[nodiscard]] const std::string& language_id();

// The product's settings, read before the shell exists: when they cannot be read nothing of the
// user's is touched.
struct ProductFiles {
    ProductFiles() : name(product_name()), version(product_version()) {}
    std::string name;
    std::string version;
};

}  // namespace kovra::game
