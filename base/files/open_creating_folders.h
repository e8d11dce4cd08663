#pragma once
// Opening an output file stream after creating the folders of its path.

#include "base/files/directories.h"

#include <cstdint>
#include <string>

namespace kovra::io {

// Creates the path's missing folders and, only when that works, calls
// stream.open(path, mode, exception_mask); otherwise the stream stays closed, unreported.
template <class OutputFileStream>
void open_creating_folders(OutputFileStream& stream, const std::string& path, std::uint32_t mode,
                           std::uint32_t exception_mask)
{
    if (create_directories(path))
        stream.open(path, mode, exception_mask);
}

}  // namespace kovra::io
