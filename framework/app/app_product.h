#pragma once
// Who the application is and where it keeps its things: the product's names and version, its
// settings key, its working folder, its text table and the seed of its run; whether the settings
// and the command line have been read. Plain data, owned by the application: the program that
// makes the application names its product here before Initialise; the run fills in the rest.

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

    // The application runs inside another program (a test, a tool): it reads none of the
    // process's command line and leaves the current folder as it is.
    void RunInsideAnotherProgram()
    {
        mCommandLineRead = true;
        mWorkingFolder.clear();
    }

    // The text table: the stored text of the key, else the default.
    [[nodiscard]] std::u16string GetString(const std::string& key, const std::u16string& defaultText) const;
    void SetString(const std::string& key, const std::u16string& text);
};

}  // namespace Tulo
