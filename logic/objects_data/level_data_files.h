#pragma once
// The side files of a level that the object data reader reads.

#include <string>

namespace kovra::game::logic {

struct LevelDataFiles {
    std::string objs_data_file_path;
    std::string shadows_data_file_path;
    std::string light_sources_data_file_path;
};

}  // namespace kovra::game::logic
