/*
 * Works out the shell's folders once, on first use or when the product folder is named, and keeps
 * them in one static record that the public methods read. Mapping a resource to its language copy
 * also needs the program's folder, to tell a "data" in that folder's name from the resource
 * folder.
 */
#include "corvel/skins/path_manager.h"

#include "corvel/skins/skin.h"

#include "base/files/directories.h"
#include "base/log/log.h"
#include "base/process_paths.h"
#include "base/files/special_folders.h"
#include "framework/util/text_utils.h"

#include <algorithm>
#include <cctype>

namespace kovra::corvel {

namespace {

struct Paths {
    bool computed = false;
    std::string process;
    std::string user;
    std::string product_name;
    std::string product;
};

Paths& paths()
{
    static Paths values;
    return values;
}

LogChannel& path_log()
{
    static LogChannel channel("CorvelWrapper.PathManager", LogChannel::info_flag);
    return channel;
}

void compute_paths()
{
    Paths& p = paths();
    p.computed = true;
    const std::string module = module_file_path();
    const std::ptrdiff_t separator = find_last_of(module, "/\\");
    p.process = separator < 0 ? std::string() : module.substr(0, static_cast<std::size_t>(separator) + 1);
    p.user = application_data_folder() + "/";
    p.product.clear();
    // Without a product name the product path stays empty, which product_file takes as the sign to
    // use the program's folder.
    if (!p.product_name.empty()) {
        p.product = p.user + p.product_name;
        if (p.product.back() != '/')
            p.product += '/';
        create_directories(p.product);
    }
    path_log() << "Postfix: " << p.product_name << std::endl;
    path_log() << "Process path: " << p.process << std::endl;
    path_log() << "System's user path: " << p.user << std::endl;
    path_log() << "System's product path: " << p.product << std::endl;
}

}  // namespace

void PathManager::set_product_folder(const std::string& name)
{
    // The name must be stored first, since computing the paths reads it.
    paths().product_name = name;
    compute_paths();
}

std::string PathManager::product_file(const std::string& relative)
{
    if (!paths().computed)
        compute_paths();
    return (paths().product.empty() ? paths().process : paths().product) + relative;
}

const std::string& PathManager::process_path()
{
    if (!paths().computed)
        compute_paths();
    return paths().process;
}

std::string PathManager::resource_local_path(const std::string& path)
{
    const std::string lowered = Tulo::LowerCase(path);
    std::size_t at = lowered.find("data");
    if (at == std::string::npos)
        return path;
    if (at != 0) {
        // With the program in "c:/data/game/", "c:/data/game/data/images/a.png" first matches at
        // 3. The search goes on from 7 and finds the resource folder at 13, which for "ru" gives
        // "data/ru/images/a.png". Without a later match the first one stands.
        const std::size_t in_program = process_path().rfind("data");
        if (in_program != std::string::npos) {
            const std::size_t after = lowered.find("data", in_program + 4);
            if (after != std::string::npos)
                at = after;
        }
    }
    return "data/" + Skin::language() + lowered.substr(at + 4);
}

}  // namespace kovra::corvel
