#pragma once
// Who the application is and where it keeps its things: the product's names and version, its
// settings key, its working folder, its text table and the seed of its run; whether the settings
// and the command line have been read. Owned by the application.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Tulo {

class AppProduct {
public:
    [[nodiscard]] std::uint32_t RandomSeed() const { return mRandomSeed; }
    void SetRandomSeed(std::uint32_t value) { mRandomSeed = value; }
    [[nodiscard]] const std::string& CompanyName() const { return mCompanyName; }
    void SetCompanyName(std::string value) { mCompanyName = std::move(value); }
    [[nodiscard]] const std::string& ProductName() const { return mProductName; }
    void SetProductName(std::string value) { mProductName = std::move(value); }
    [[nodiscard]] const std::string& RegistryKey() const { return mRegistryKey; }
    void SetRegistryKey(std::string value) { mRegistryKey = std::move(value); }
    [[nodiscard]] const std::string& WorkingFolder() const { return mWorkingFolder; }
    void SetWorkingFolder(std::string value) { mWorkingFolder = std::move(value); }
    [[nodiscard]] const std::string& ProductVersion() const { return mProductVersion; }
    void SetProductVersion(std::string value) { mProductVersion = std::move(value); }
    [[nodiscard]] const std::map<std::string, std::u16string>& StringTable() const { return mStringTable; }
    [[nodiscard]] bool SettingsRead() const { return mSettingsRead; }
    [[nodiscard]] bool CommandLineRead() const { return mCommandLineRead; }
    void SetCommandLineRead(bool value) { mCommandLineRead = value; }
    [[nodiscard]] bool SingleInstance() const { return mSingleInstance; }
    void SetSingleInstance(bool value) { mSingleInstance = value; }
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

private:
    // Only the application changes these, as it runs.
    friend class TuloAppBase;
    void SetSettingsRead(bool value) { mSettingsRead = value; }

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
};

}  // namespace Tulo
