#pragma once
// Rewriting a file without risking its old contents: the new bytes go to a temporary file in
// the same folder, are flushed to disk and then renamed over the old file.

#include <string>
#include <string_view>

namespace kovra {

// Creates the missing folders of the path ("\" is taken as "/") and replaces the file's
// contents by `bytes`. False when anything fails; the old file is then unchanged.
[[nodiscard]] bool replace_file(const std::string& path, std::string_view bytes);

}  // namespace kovra
