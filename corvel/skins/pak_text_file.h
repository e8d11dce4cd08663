#pragma once
// Text files read alike whether they lie in a pack file or loose on disk, line by line.

#include "base/files/pak_interface.h"

namespace kovra::corvel {

// Null when the file exists neither in a pack nor on disk.
[[nodiscard]] PakFile* pak_fopen(const char* name, const char* mode);
// The next line (with its line feed, at most size - 1 bytes, 0-terminated) into buffer;
// null at the end of the file before any byte.
char* pak_fgets(char* buffer, int size, PakFile* file);
void pak_fclose(PakFile* file);

}  // namespace kovra::corvel
