#pragma once
// The smallest level a game can start on, for tests about objects rather than levels: one way
// to play (by keys, with no groups: an empty task list), no windows, planes, places or dynamic
// objects, no music. Written once per test run into a temporary folder.

#include "platform/testing/temp_dir.h"

#include <string>

namespace kovra::game::logic::testing {

// The level's path without extension.
inline const std::string& minimal_level_path()
{
    static const platform::testing::TempDir dir;
    static const std::string path = [] {
        (void)dir.write("minimal.xml",
                        R"(<root><level prize="0"><results-default result_default="0" result_default_delta="0"/>)"
                        R"(<music playlist=""/>)"
                        R"(<play_params play_mode="by_keys" not_everpresent_objects_percentage="100">)"
                        R"(<necessary_objects num="0" output_group="0"/></play_params></level></root>)");
        return (dir / "minimal").string();
    }();
    return path;
}

}  // namespace kovra::game::logic::testing
