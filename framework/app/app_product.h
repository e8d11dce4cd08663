#pragma once
// Who the application is and where it keeps its things: the product's names and version, its
// settings key, its working folder, its text table and the seed of its run; whether the settings
// and the command line have been read. Owned by the application.

#include <cstdint>
#include <map>
#include <string>

namespace Tulo {

struct AppProduct {
    std::uint32_t mRandomSeed = 0;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::string mRegistryKey;
    std::string mWorkingFolder;
    std::string mProductVersion;
    std::map<std::string, std::u16string> mStringTable;
    bool mSettingsRead = false;
    bool mCommandLineRead = false;
    bool mSingleInstance = true;

    // The text table: the stored text of the key, else the default.
    [[nodiscard]] std::u16string GetString(const std::string& key, const std::u16string& defaultText) const;
    void SetString(const std::string& key, const std::u16string& text);
};

}  // namespace Tulo
