#pragma once
// The page layer of an Ogg file checked whole before it is decoded: the Vorbis decoder plays a
// file cut short, or with a garbled page, as far as it goes and says nothing.

#include "framework/framework_fwd.h"

#include <string>

namespace Tulo {

// Walks the source's pages from its start: each begins where the one before ends, is whole and
// passes its check sum, and the last one ends its stream. Empty when the file is whole, else what
// is wrong ("it ends inside page 12"). The source is left at its start.
[[nodiscard]] std::string CheckOggPages(ImageLib::ByteSource& in);

}  // namespace Tulo
