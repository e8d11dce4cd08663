#pragma once
// The user's folders, from the environment (XDG base directories).
//
// KOVRA_DATA_HOME, when set and not empty, overrides the data home outright: tests point it
// at a temporary folder so that nothing touches the real home.

#include <string>

namespace platform {

// The folder for the user's application data: $KOVRA_DATA_HOME; else $XDG_DATA_HOME when it
// is an absolute path (a relative one is ignored, as the XDG rules say); else the home folder
// ($HOME, then the password database) followed by "/.local/share". Empty when there is no
// home. No trailing "/"; the folder is not created.
[[nodiscard]] std::string user_data_home();

// The folder for the user's settings: $KOVRA_CONFIG_HOME; else, when KOVRA_DATA_HOME is set,
// its "config" sub-folder (a test home holds both); else $XDG_CONFIG_HOME when absolute; else
// the home folder followed by "/.config". Empty when there is no home; not created.
[[nodiscard]] std::string user_config_home();

// The folder for what the user's runs leave behind (their logs): when KOVRA_DATA_HOME is set,
// its "state" sub-folder (the runs of one test home keep apart from another's); else
// $XDG_STATE_HOME when absolute; else the home folder followed by "/.local/state". Empty when
// there is no home; not created.
[[nodiscard]] std::string user_state_home();

}  // namespace platform
