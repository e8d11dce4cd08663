#pragma once
// Rewriting a file without risking its old contents: the new bytes go to a temporary file in
// the same folder, are flushed to disk and then renamed over the old file, and the folder is
// synced so that the rename outlives a power cut.

#include <string>
#include <string_view>

namespace kovra {

// Creates the missing folders of the path ("\" is taken as "/") and replaces the file's
// contents by `bytes`. False when anything fails; the old file is then unchanged.
[[nodiscard]] bool replace_file(const std::string& path, std::string_view bytes);

// The temporary file replace_file writes beside the path.
[[nodiscard]] std::string replacement_temporary(const std::string& path);

// Deletes the temporary file a run that stopped in the middle of replace_file left beside the
// path: it holds nothing the file needs. For the writer that owns the path, before it reads it.
void remove_stale_temporary(const std::string& path);

}  // namespace kovra
