#pragma once
// The application's settings and what it is told from outside: the typed reads and writes of the
// settings store in place of its registry key (passed through demos), and the command line,
// split into name or name=value parameters that the application applies. Owned by the
// application.

#include "platform/registry_store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Tulo {

class TuloAppBase;

class AppSettings {
public:
    explicit AppSettings(TuloAppBase& app) : mApp(app) {}
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    bool WriteRegValue(const std::string& name, std::uint32_t type, const void* data, std::uint32_t length);
    bool WriteRegText(const std::string& name, const std::string& text);
    bool WriteRegInt(const std::string& name, std::int32_t value);
    bool WriteRegFlag(const std::string& name, bool value);
    void DeleteRegValue(const std::string& name);
    // length: the buffer's size in, the value's size out (also when it did not fit).
    bool ReadRegValueUser(const std::string& name, std::uint32_t* type, void* data, std::uint32_t* length);
    bool ReadRegInt(const std::string& name, std::int32_t* value);
    bool ReadRegFlag(const std::string& name, bool* value);
    // The settings store itself, for what stays out of demos (the display's 3D test results);
    // null without a registry key.
    platform::RegistryStore* Registry();
    // Writes the settings changed since the last call: the store keeps a batch of changes
    // (the start-up's, a frame's, the close-down's) and rewrites its file once for it. A write
    // that fails is told as a failed save of the player's (kovra::report_failed_save), once
    // for each reason, and tried again only with the next change.
    void FlushRegistry();

    // Reads the command line given by GiveCommandLine, else the process's own arguments,
    // and applies its parameters (the application's ApplyCommandLineParam); an unknown one is
    // fatal.
    void ReadCommandLine();
    void ParseCommandLineWords(const std::string& text);
    // Start-up reads this line, as the system would give it (the program, then its arguments),
    // instead of the process's own, even in an application that reads none of the process's.
    void GiveCommandLine(std::string commandLine);

private:
    [[nodiscard]] std::string RegistryFilePath() const;
    bool ReadRegValueFromDemo(std::uint32_t* type, void* data, std::uint32_t* length);

    TuloAppBase& mApp;
    std::string mProcessCommandLine;
    std::unique_ptr<platform::RegistryStore> mRegistry;
    std::string mToldFailure;  // the write failure told last; empty once a write went through
};

}  // namespace Tulo
