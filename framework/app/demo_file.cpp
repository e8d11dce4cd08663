// Demo files: the header (signature, version, seed, product version, markers, length) and the
// record stream behind it, read at start-up of a playback and written at the end of a recording.
#include "framework/demo/demo_records.h"
#include "framework/demo/demo_stream_check.h"
#include "framework/util/mersenne_random.h"
#include "framework/app/tulo_app_base.h"

#include "base/files/replace_file.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/last_error.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tulo {

void AppDemo::Reset()
{
    mRecordingDemo = false;
    mPlayingDemo = false;
    mDemoMouseX = 0;
    mDemoMouseY = 0;
    mStopped = false;
    mDamage.clear();
    mLength = 0;
    mJumpTarget = 0;
    mFastForward = false;
    mForceDraw = false;
    mBuffer = Buffer{};
    mLastRecordUpdate = 0;
    mNeedHeader = true;
    mShortRecord = false;
    mRecordId = 0;
    mLoadingDone = false;
    mMarkers.clear();
    mSavedMusicLevel = 0.0;
    mSavedSfxLevel = 0.0;
}

namespace {

constexpr std::size_t kLongestVersionText = 255;
constexpr std::size_t kLargestRecordStream = 0x0FFFFFFF;  // a Buffer counts its bits in 32 bits
// Room for the header and the marker block beside the largest record stream: a larger file is
// refused before anything of it is read.
constexpr std::size_t kLargestDemoFile = kLargestRecordStream + 0x1000000;
const char* const kInvalidDemo = "Invalid demo file.";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Little-endian reads from the bytes of the file; a read past the end fails.
class ByteReader {
public:
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    [[nodiscard]] std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool Read(std::size_t count, const std::uint8_t** out)
    {
        if (count > Remaining())
            return false;
        *out = m_bytes.data() + m_pos;
        m_pos += count;
        return true;
    }
    bool ReadU32(std::uint32_t& value) { return ReadLe(4, value); }
    bool ReadU16(std::uint32_t& value) { return ReadLe(2, value); }

private:
    bool ReadLe(std::size_t width, std::uint32_t& value)
    {
        const std::uint8_t* p = nullptr;
        if (!Read(width, &p))
            return false;
        value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
        return true;
    }
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_pos = 0;
};

enum class ReadResult { read, missing, too_large };

ReadResult ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    FileHandle file(platform::open_c_file(path, "rb"));  // regular files only, never blocking
    if (!file)
        return ReadResult::missing;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return ReadResult::missing;
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return ReadResult::missing;
    if (static_cast<unsigned long>(size) > kLargestDemoFile)
        return ReadResult::too_large;
    std::uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0 && bytes.size() + got <= kLargestDemoFile)
        bytes.insert(bytes.end(), chunk, chunk + got);
    if (got > 0)
        return ReadResult::too_large;  // it grew while being read
    return std::ferror(file.get()) == 0 ? ReadResult::read : ReadResult::missing;
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

bool AppDemo::LoadDemoFile(std::string* error)
{
    const auto fail = [&](std::string text) {
        if (error)
            *error = std::move(text);
        return false;
    };
    std::vector<std::uint8_t> bytes;
    switch (ReadAll(mFileName, bytes)) {
    case ReadResult::read: break;
    case ReadResult::missing: {
        // Said as what stands there: a folder or a named pipe is no missing file.
        const std::uint32_t error = platform::last_error();
        const platform::FileKind kind = platform::file_kind(mFileName);
        if (kind == platform::FileKind::missing)
            return fail("Demo file not found: " + mFileName);
        if (kind == platform::FileKind::regular)
            return fail("Demo file cannot be read: " + mFileName + ": " + platform::error_text(error));
        return fail("Demo file cannot be read: " + mFileName + ": " + platform::file_kind_text(kind) +
                    " stands there, not a file");
    }
    case ReadResult::too_large: return fail(kInvalidDemo);
    }
    ByteReader in(bytes);
    std::uint32_t signature = 0, version = 0, seed = 0, versionLength = 0;
    if (!in.ReadU32(signature) || signature != kDemoSignature)
        return fail(kInvalidDemo);
    if (!in.ReadU32(version) || !in.ReadU32(seed) || !in.ReadU16(versionLength))
        return fail(kInvalidDemo);
    // A layout this program does not know would be read as if it were one it does.
    if (version < kDemoOldestFormatVersion || version > kDemoFormatVersion)
        return fail(std::string(kInvalidDemo) + " " + mFileName + ": its format version " + std::to_string(version) +
                    " is not one this program reads (" + std::to_string(kDemoOldestFormatVersion) + " to " +
                    std::to_string(kDemoFormatVersion) + ")");
    mApp.Product().mRandomSeed = seed;
    SeedRandom(mApp.Product().mRandomSeed);

    const std::uint8_t* text = nullptr;
    versionLength = std::min<std::uint32_t>(versionLength, kLongestVersionText);
    if (!in.Read(versionLength, &text))
        return fail(kInvalidDemo);
    const std::string recordedVersion(reinterpret_cast<const char*>(text), versionLength);
    if (recordedVersion != mApp.Product().mProductVersion)
        return fail("This demo file appears to be for '" + recordedVersion + "'");

    if (version >= 2) {
        std::uint32_t markerBytes = 0;
        const std::uint8_t* block = nullptr;
        // The marker block must leave room behind it.
        if (!in.ReadU32(markerBytes) || in.Remaining() <= markerBytes || !in.Read(markerBytes, &block))
            return fail(kInvalidDemo);
        Buffer markers;
        markers.Assign(block, markerBytes);
        const auto count = static_cast<std::uint32_t>(markers.TakeInt32());
        std::uint32_t read = 0;
        for (; read < count && !markers.IsExhausted(); ++read) {
            std::string name = markers.TakeText();
            mMarkers[std::move(name)] = markers.TakeInt32();
        }
        if (read < count)
            return fail(kInvalidDemo);
    }
    std::uint32_t length = 0;
    if (!in.ReadU32(length) || in.Remaining() < 1)
        return fail(kInvalidDemo);
    mLength = static_cast<std::int32_t>(length);
    const std::uint8_t* records = nullptr;
    const std::size_t recordBytes = in.Remaining();
    if (recordBytes > kLargestRecordStream)
        return fail(kInvalidDemo);
    (void)in.Read(recordBytes, &records);
    mBuffer.Reset();
    mBuffer.Assign(records, recordBytes);
    mBuffer.RewindRead();
    // Played as it is, a cut or garbled stream would feed input nobody recorded.
    if (const std::string damage = CheckDemoRecords(mBuffer, mLength); !damage.empty()) {
        mBuffer.Reset();
        return fail(std::string(kInvalidDemo) + " " + mFileName + ": " + damage);
    }
    return true;
}

void AppDemo::SaveDemoFile()
{
    if (!mRecordingDemo)
        return;
    std::vector<std::uint8_t> out;
    PutLe32(out, kDemoSignature);
    PutLe32(out, kDemoFormatVersion);
    const AppProduct& product = mApp.Product();
    PutLe32(out, product.mRandomSeed);
    const std::size_t versionLength = std::min<std::size_t>(product.mProductVersion.size(), 0xFFFF);
    out.push_back(static_cast<std::uint8_t>(versionLength));
    out.push_back(static_cast<std::uint8_t>(versionLength >> 8));
    out.insert(out.end(), product.mProductVersion.begin(), product.mProductVersion.begin() + versionLength);
    // The stream ends with a record stamped with the demo's length, so a reader can tell a
    // whole stream from a cut one: the close-down's records when it made any, else a filler.
    if (mLastRecordUpdate != mApp.Timing().UpdateCount() || mBuffer.DataBitSize() == 0) {
        BeginDemoRecord();
        mBuffer.PutBits(0, 1);
        mBuffer.PutBits(kDemoFiller, 5);
    }
    Buffer markers;
    markers.PutInt32(static_cast<std::uint32_t>(mMarkers.size()));
    for (const auto& [name, update] : mMarkers) {  // the map keeps name order
        markers.PutText(name);
        markers.PutInt32(static_cast<std::uint32_t>(update));
    }
    PutLe32(out, static_cast<std::uint32_t>(markers.ByteLength()));
    if (markers.Data())
        out.insert(out.end(), markers.Data(), markers.Data() + markers.ByteLength());
    PutLe32(out, static_cast<std::uint32_t>(mApp.Timing().UpdateCount()));
    if (mBuffer.Data())
        out.insert(out.end(), mBuffer.Data(), mBuffer.Data() + mBuffer.ByteLength());

    // Written beside the target, synced and renamed over it, so a failed write keeps an older
    // file whole.
    (void)kovra::replace_file(mFileName, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

}  // namespace Tulo
