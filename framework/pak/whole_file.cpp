/*
 * Reads a file in one go through the registered pack layer: the size comes from seeking to the end
 * and back, and the bytes pass through a temporary vector that reaches the buffer only after a
 * complete read.
 */
#include "framework/pak/whole_file.h"

#include "framework/util/buffer.h"
#include "base/files/pak_interface.h"

#include <cstdint>
#include <vector>

namespace Tulo {

namespace {
// A buffer counts bits in 32 bits: files up to 256 MB.
constexpr std::int64_t kLargestFile = 0x0FFFFFFF;
}

bool ReadWholeFile(const std::string& path, Buffer& out)
{
    out.Reset();
    kovra::PakInterfaceBase& layer = kovra::pak_interface();
    kovra::PakFile* file = layer.open(path.c_str(), "rb");
    if (!file)
        return false;
    bool ok = layer.seek(file, 0, 2) == 0;
    const std::int64_t size = ok ? layer.tell(file) : -1;
    ok = ok && size >= 0 && size <= kLargestFile && layer.seek(file, 0, 0) == 0;
    std::vector<std::uint8_t> bytes(ok ? static_cast<std::size_t>(size) : 0);
    // An empty file needs no read and still succeeds.
    if (ok && size > 0)
        ok = layer.read(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Reached after a failure too, so an opened file is closed either way.
    layer.close(file);
    if (ok)
        out.Assign(bytes.data(), bytes.size());
    return ok;
}

}  // namespace Tulo
