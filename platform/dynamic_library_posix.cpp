/*
 * Loads shared modules with the system's loader and looks up addresses in them. Opening checks the
 * path, calls dlopen and hands the handle to an object that closes it when destroyed, so addresses
 * found through that object must not be used after it is gone. The reason for a failure sits in
 * one string per thread, which the next open on that thread overwrites or clears.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

thread_local std::string g_dynamic_library_error;

class PosixLibrary final : public DynamicLibrary {
public:
    PosixLibrary(void* handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}
    ~PosixLibrary() override { dlclose(m_handle); }
    PosixLibrary(const PosixLibrary&) = delete;
    PosixLibrary& operator=(const PosixLibrary&) = delete;

    void* find(const std::string& name) const override { return dlsym(m_handle, name.c_str()); }
    const std::string& path() const override { return m_path; }

private:
    void* m_handle;
    std::string m_path;
};

}  // namespace

std::unique_ptr<DynamicLibrary> open_dynamic_library(const std::string& full_path)
{
    if (full_path.empty() || full_path.front() != '/') {
        g_dynamic_library_error = "not an absolute path: \"" + full_path + "\"";
        return nullptr;
    }
    // RTLD_LOCAL: the module's own names do not leak into later lookups of the program.
    void* handle = dlopen(full_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror also clears it, so it is called once and its text copied.
        const char* why = dlerror();
        g_dynamic_library_error = why ? why : "cannot load \"" + full_path + "\"";
        return nullptr;
    }
    g_dynamic_library_error.clear();
    return std::make_unique<PosixLibrary>(handle, full_path);
}

const std::string& dynamic_library_error() { return g_dynamic_library_error; }

std::string module_file_name(const std::string& name) { return name + ".so"; }

}  // namespace platform
