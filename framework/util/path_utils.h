#pragma once
// Path texts as the framework handles them: either separator, optional drive letters kept
// as text. These functions only compute; folder_utils.h touches the disk.

#include <string>

namespace Tulo {

// The current folder; empty when it cannot be read.
[[nodiscard]] std::string CurrentFolder();
// ResolvePath(path, CurrentFolder()).
[[nodiscard]] std::string MakeAbsolutePath(const std::string& path);
// path taken relative to folder: leading "." and ".." components are applied to the folder,
// a path with a drive letter comes back unchanged, a leading separator keeps only the
// folder's drive. The result uses "\" when either text does, otherwise "/". A ".." above
// an empty folder stays in the result ("../x").
[[nodiscard]] std::string ResolvePath(const std::string& path, const std::string& folder);
// The text after the last separator; with withoutExtension, also without its last ".xxx".
[[nodiscard]] std::string PathFileName(const std::string& path, bool withoutExtension);
// The text before the last separator (with it when withSeparator); empty when there is none.
[[nodiscard]] std::string PathFolder(const std::string& path, bool withSeparator);
[[nodiscard]] std::string StripTrailingSeparator(const std::string& path);
// Empty stays empty; a text ending with a separator stays; otherwise "\" or "/" is added.
[[nodiscard]] std::string EnsureTrailingSeparator(const std::string& path, bool backslash);

}  // namespace Tulo
