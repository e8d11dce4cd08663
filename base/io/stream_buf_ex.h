#pragma once
// A stream buffer that can name what it reads or writes and explain its last failure; the
// object streams put both into their failure messages.

#include "base/base_fwd.h"

#include <streambuf>

namespace kovra::io {

class StreamBufEx : public std::streambuf {
public:
    // The last error record of what the buffer reads and writes, or null.
    virtual const ErrorInfo* error_info() const { return nullptr; }
    // The name used in failure messages (a path for file buffers); may be empty.
    virtual const char* name() const { return ""; }
};

}  // namespace kovra::io
