#pragma once
// Whole-file reads of the framework, all through this one function, so that demo recording
// and playback can stand in it. Files come through the registered pack layer (pack entries
// first, then loose files).

#include <string>

namespace Tulo {

class Buffer;

// Replaces the buffer's contents by the whole file (the buffer is Reset first). False, with
// the buffer left empty, when the file cannot be opened or read completely.
bool ReadWholeFile(const std::string& path, Buffer& out);

}  // namespace Tulo
