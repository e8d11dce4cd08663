/*
 * Decides whether the 3D device may be used by drawing small scenes and judging the pixels that
 * come back. RunTest drives it: Setup either finds a stored passing result or prepares the target
 * and textures, RunRenderTests draws, and WriteResult stores the outcome. A drawing starts in
 * mPattern, which Fill or FillStripes sets, goes through mTexture1 and mTarget, and ends in
 * mImage, where its colours are compared. Device refusals travel as TestException up to Setup or
 * DrawScene, which turn them into mFailureReason. Setup must succeed before a scene is drawn,
 * since the scenes use its device, target and textures.
 */
#include "framework/display/direct3d_tester.h"

#include "framework/display/display_host.h"
#include "framework/display/dx_result_names.h"
#include "framework/display/surface_to_argb.h"
#include "framework/util/format_text.h"
#include "framework/util/text_utils.h"
#include "platform/process_paths.h"
#include "platform/registry_store.h"

#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

namespace Tulo {

namespace {

constexpr const char* kKey = "Test3D";
constexpr const char* kDescription = "Kovra software 3D device";
// Lines of the list files are read in pieces of at most this many characters.
constexpr std::size_t kListLinePiece = 3999;
// 768 is 3 * 16 * 16, so all three channels may be off by 16 at once. A single channel may be off
// by 27 (729) but not by 28 (784).
constexpr int kMaxDistance = 768;  // squared RGB distance still counted as the expected colour

// A fixed identity for a device description (the store compares it with the one it was made on).
std::array<std::uint8_t, 16> GuidOf(const std::string& text)
{
    // Two 64-bit hashes run over the same bytes with start value and multiplier swapped; h1 fills
    // bytes 0 to 7 and h2 bytes 8 to 15, low byte first. The result depends on the text alone, so
    // it is the same in each run. Changing a constant makes the stored "DisplayGUID" differ, and
    // the test then runs again.
    std::array<std::uint8_t, 16> guid{};
    std::uint64_t h1 = 1469598103934665603ull, h2 = 1099511628211ull;
    for (const char c : text) {
        h1 = (h1 ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
        h2 = (h2 ^ static_cast<std::uint8_t>(c)) * 1469598103934665603ull;
    }
    for (int i = 0; i < 8; ++i) {
        guid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h1 >> (8 * i));
        guid[static_cast<std::size_t>(i + 8)] = static_cast<std::uint8_t>(h2 >> (8 * i));
    }
    return guid;
}

// The year (UTC) of the file's last modification. 0 stands for unknown and, being below the 2002
// limit in IsCardSupported, counts as an old driver.
int FileYear(const std::string& path)
{
    struct stat status{};
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    const std::time_t t = status.st_mtime;
    std::tm parts{};
    if (gmtime_r(&t, &parts) == nullptr)
        return 0;
    return parts.tm_year + 1900;
}

// The non-empty, trimmed lines of a list file; nullopt when it cannot be opened.
std::optional<std::vector<std::string>> ReadList(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // The "at == 0" case lets an empty line in once, where it is trimmed to nothing and
        // dropped. A line of 8000 characters gives pieces of 3999, 3999 and 2, each of them a
        // pattern of its own.
        for (std::size_t at = 0; at < line.size() || at == 0; at += kListLinePiece) {
            const std::string piece = TrimSpaces(line.substr(at, kListLinePiece));
            if (!piece.empty())
                lines.push_back(piece);
            if (line.size() <= kListLinePiece)
                break;
        }
    }
    return lines;
}

// A line matches when it occurs anywhere in the description, whatever its case. An empty list
// matches nothing.
bool AnyLineMatches(const std::vector<std::string>& lines, const std::string& description)
{
    for (const std::string& pattern : lines)
        if (FindIgnoringCase(description.c_str(), pattern.c_str()) >= 0)
            return true;
    return false;
}

std::optional<std::uint32_t> ReadDword(platform::RegistryStore& registry, const char* name)
{
    const auto value = registry.read(kKey, name);
    // A value of another type or length counts as absent, which also keeps the four-byte copy
    // below within the data.
    if (!value || value->type != platform::reg_dword || value->data.size() != 4)
        return std::nullopt;
    std::uint32_t v = 0;
    std::memcpy(&v, value->data.data(), 4);
    return v;
}

std::optional<std::string> ReadText(platform::RegistryStore& registry, const char* name)
{
    const auto value = registry.read(kKey, name);
    if (!value || value->type != platform::reg_sz)
        return std::nullopt;
    std::string text(value->data.begin(), value->data.end());
    // WriteResult stores the terminator with the text; cutting at the first zero byte makes the
    // text compare and test as empty correctly.
    if (const std::size_t end = text.find('\0'); end != std::string::npos)
        text.resize(end);
    return text;
}

// Sums the squared differences of red, green and blue. Alpha is left out, so the expected colours
// can be written without one.
int SquaredDistance(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (const int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

}  // namespace

void D3DTestImage::Create(int width, int height)
{
    // Freeing first means a size of 0 or less leaves an empty image with no pixels, not the old
    // one.
    Free();
    if (width > 0 && height > 0) {
        mPixels = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(width) * height);
        mWidth = width;
        mHeight = height;
    }
}

void D3DTestImage::Free()
{
    mPixels.reset();
    mWidth = 0;
    mHeight = 0;
}

// One blend scene and its verdict: "first" is drawn with white vertices, then "second" with
// secondVertexColour over it. A colour too far from "expected" gives the failure text; colours
// close enough but unequal among themselves give the warning text.
struct D3DTester::Pattern {
    platform::BlendFactor source;
    platform::BlendFactor dest;
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t secondVertexColour;
    std::uint32_t expected;
    const char* failure;
    const char* warning;
};

D3DTester::~D3DTester()
{
    ReleaseDevice();
}

// The two figures are stored with a result and compared when it is read back, so they must be set
// before RunTest. Changing either one makes an earlier result stop applying.
void D3DTester::SetVideoMemoryThresholds(int minimumMB, int recommendedMB)
{
    mMinimumVideoMemory = minimumMB;
    mRecommendedVideoMemory = recommendedMB;
}

// Throws on a failed result, so it must be called under the handlers of Setup or DrawScene. The
// message is what ends up in mFailureReason.
void D3DTester::CheckResult(platform::HResult hr, const char* what)
{
    if (platform::failed(hr))
        throw TestException(std::string("DXError - ") + what + ": " + GetDirectXErrorString(hr));
}

void D3DTester::RunTest(DisplayHost& app, platform::DisplayDevice* display, platform::Direct3DDevice* device)
{
    if (!app.PlayingDemo()) {
        mWriteResults = false;
        mRegistry = app.Registry();
        if (!Setup(app, display, device)) {
            // Still false here means that Setup ended before starting a fresh test: a stored pass
            // was reused, or the display or device was missing. The run counts as the first when
            // no failure text, not even an empty one, has been stored yet.
            if (!mWriteResults) {
                mFirstRun = !(mRegistry && mRegistry->read(kKey, "FailureReason"));
                mWriteResults = true;
            }
        } else {
            RunRenderTests();
        }
        if (mWriteResults)
            WriteResult();
        ReleaseDevice();
        // The store belongs to the application and is borrowed for the length of one run.
        mRegistry = nullptr;
    }
    // A demo carries the outcome of the run that recorded it.
    app.SyncDemoText(mFailureReason);
    app.SyncDemoText(mWarning);
    app.SyncDemoFlag(mFirstRun);
}

bool D3DTester::Setup(DisplayHost&, platform::DisplayDevice* display, platform::Direct3DDevice* device)
{
    try {
        // Leftovers of an earlier run go first, while mDevice still names the device they were
        // made on.
        ReleaseDevice();
        mDriverYear = 0;
        if (display == nullptr || device == nullptr) {
            mFailureReason = "No DirectDrawCreateEx";
            return false;
        }
        mDevice = device;
        mDescription = kDescription;
        mDriver = platform::executable_path();
        mDeviceGuid = GuidOf(mDescription);
        // False here is not a failure: a stored pass applies, mFailureReason is empty, and RunTest
        // skips the drawing.
        if (ReadStoredResult())
            return false;
        mWriteResults = true;
        // ReadStoredResult may just have loaded the texts of an earlier failure; they must not
        // leak into the fresh outcome.
        mFailureReason.clear();
        mWarning.clear();
        // The year has to be known before IsCardSupported, which falls back on it. An unsupported
        // card leads to a warning and the test goes on.
        mDriverYear = mDriver.empty() ? 0 : FileYear(mDriver);
        if (!IsCardSupported(mDescription))
            mWarning = FormatText("Unsupported video card: %s", mDescription.c_str());

        CheckResult(display->create_surface({kTargetSize, kTargetSize, platform::surface_off_screen | platform::surface_3d_device, 0}, mTarget),
                    "CreateSurface (Primary)");
        // The copy is as large as the target because CopyTargetToImage takes the size to read from
        // mImage.
        mImage.Create(kTargetSize, kTargetSize);
        CheckResult(mDevice->set_render_target(mTarget), "CreateDevice");

        // One of the two formats with alpha is required. Lacking A8R8G8B8 is a warning, which
        // takes the place of a card warning as there is one warning text; lacking both ends the
        // test.
        const int formats = mDevice->caps().texture_formats;
        if ((formats & platform::texture_a8r8g8b8) == 0) {
            mWarning = "A8R8G8B8 texture format not supported.";
            if ((formats & platform::texture_a4r4g4b4) == 0) {
                mFailureReason = "A4R4G4B4 and A8R8G8B8 texture formats not supported.";
                return false;
            }
        }
        mTextureKind = (formats & platform::texture_a8r8g8b8) != 0 ? platform::texture_a8r8g8b8 : platform::texture_a4r4g4b4;
        // A failed creation yields a null texture and no result code, so the out-of-memory code is
        // put in to get a readable reason.
        mTexture1 = mDevice->create_texture(kTextureSize, kTextureSize, mTextureKind);
        if (!mTexture1)
            CheckResult(platform::dderr_outofmemory, "CreateSurface (TextureSurface1)");
        mTexture2 = mDevice->create_texture(kTextureSize, kTextureSize, mTextureKind);
        if (!mTexture2)
            CheckResult(platform::dderr_outofmemory, "CreateSurface (TextureSurfacd2)");
        return true;
    } catch (const TestException& e) {
        mFailureReason = e.what();
        return false;
    }
}

// Returns true only for an applicable stored pass. An applicable stored failure still loads its
// texts and clears mFirstRun, but returns false so that the device gets another chance.
bool D3DTester::ReadStoredResult()
{
    mFirstRun = true;
    if (mRegistry == nullptr)
        return false;
    const auto version = ReadDword(*mRegistry, "Version");
    const auto minimum = ReadDword(*mRegistry, "MinVidMemory");
    const auto recommended = ReadDword(*mRegistry, "RecVidMemory");
    const auto guid = mRegistry->read(kKey, "DisplayGUID");
    const auto failure = ReadText(*mRegistry, "FailureReason");
    const auto warning = ReadText(*mRegistry, "Warning");
    // A result applies when the test version, both memory thresholds and the device identity are
    // unchanged and both texts are present. Raise kVersion when the scenes or their verdicts
    // change, or old results stay in use.
    if (!version || *version != kVersion || !minimum || static_cast<int>(*minimum) != mMinimumVideoMemory || !recommended
        || static_cast<int>(*recommended) != mRecommendedVideoMemory || !guid || guid->data.size() != 16
        || !std::equal(guid->data.begin(), guid->data.end(), mDeviceGuid.begin()) || !failure || !warning)
        return false;
    mFailureReason = *failure;
    mWarning = *warning;
    mFirstRun = false;
    return mFailureReason.empty();  // a stored failure makes the test run again
}

// Names and types must match what ReadStoredResult expects, or the result is never reused. Failed
// writes are ignored: the cost is another test on a later run.
void D3DTester::WriteResult()
{
    if (mRegistry == nullptr)
        return;
    const auto dword = [&](const char* name, std::uint32_t v) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &v, 4);
        (void)mRegistry->write(kKey, name, platform::reg_dword, bytes);
    };
    const auto text = [&](const char* name, const std::string& v) {
        const std::vector<std::uint8_t> bytes(v.c_str(), v.c_str() + v.size() + 1);  // with the terminator
        (void)mRegistry->write(kKey, name, platform::reg_sz, bytes);
    };
    dword("Version", kVersion);
    dword("MinVidMemory", static_cast<std::uint32_t>(mMinimumVideoMemory));
    dword("RecVidMemory", static_cast<std::uint32_t>(mRecommendedVideoMemory));
    (void)mRegistry->write(kKey, "DisplayGUID", platform::reg_binary, mDeviceGuid);
    text("FailureReason", mFailureReason);
    text("Warning", mWarning);
}

void D3DTester::ReleaseDevice()
{
    // The device is told to let go of the texture before the surfaces are dropped. The device
    // itself is not owned, so its pointer is just cleared, and a second call finds nothing left to
    // do.
    if (mDevice != nullptr && mTarget != nullptr)
        (void)mDevice->set_texture(nullptr);
    mTexture1.reset();
    mTexture2.reset();
    mTarget.reset();
    mDevice = nullptr;
}

// The refusing list is asked first and wins over the accepting one. Once "vhw.dat" can be opened
// it decides alone, so an empty one accepts no card; year and name count only without it.
bool D3DTester::IsCardSupported(const std::string& description) const
{
    if (const auto refused = ReadList("vhwb.dat"); refused && AnyLineMatches(*refused, description))
        return false;
    if (const auto accepted = ReadList("vhw.dat"))
        return AnyLineMatches(*accepted, description);
    // The blank in "ati " keeps it from matching inside words such as "corporation".
    return mDriverYear >= 2002 || FindIgnoringCase(description.c_str(), "nvidia") >= 0
           || FindIgnoringCase(description.c_str(), "radeon") >= 0 || FindIgnoringCase(description.c_str(), "ati ") >= 0;
}

bool D3DTester::RunRenderTests()
{
    using platform::BlendFactor;
    // In the first scene, red at alpha 0x80 over blue gives 255 * 128 / 255 = 128 red and 255 *
    // 127 / 255 = 127 blue, a distance of 1 from 0x7F007F. The additive scene gives 0x40 + 0x40 =
    // 0x80. The third scales 0x80 by alpha 0x80 to 0x40 before adding. The fourth repeats the
    // first with the alpha in the vertices, so it passes only if the device multiplies vertex
    // alpha into the texture's.
    const Pattern patterns[] = {
        {BlendFactor::src_alpha, BlendFactor::inv_src_alpha, 0xFF0000FF, 0x80FF0000, 0xFFFFFFFF, 0x7F007F,
         "Alpha blend Not Supported", "Alpha blend test not uniform."},
        {BlendFactor::one, BlendFactor::one, 0xFF404040, 0xFF404040, 0xFFFFFFFF, 0x808080,
         "Additive blend not supported.", "Additive blend test not uniform."},
        {BlendFactor::src_alpha, BlendFactor::one, 0xFF404040, 0x80808080, 0xFFFFFFFF, 0x808080,
         "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform."},
        {BlendFactor::src_alpha, BlendFactor::inv_src_alpha, 0xFF0000FF, 0xFFFF0000, 0x80FFFFFF, 0x7F007F,
         "AlphaModulated blend not supported.", "AlphaModulated blend test not uniform."},
    };
    // The first failing scene ends the test, so mFailureReason names that one.
    for (const Pattern& p : patterns)
        if (!RenderTest(p))
            return false;
    return ClipTest();
}

bool D3DTester::DrawScene(platform::BlendFactor source, platform::BlendFactor dest, const std::function<void()>& draw)
{
    try {
        CheckResult(mDevice->begin_scene(), "");
        // The inner handler closes the scene for whatever went wrong after it was opened, then
        // passes the exception on. A failed begin_scene skips it, as there is no scene to close.
        try {
            CheckResult(mDevice->clear(0xFF000000), "Clear");
            CheckResult(mDevice->set_blend(true, source, dest), "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE");
            draw();
        } catch (...) {
            (void)mDevice->end_scene();
            throw;
        }
        CheckResult(mDevice->end_scene(), "EndScene");
        // The target is read once the scene is closed and end_scene has succeeded, so the copy
        // holds the finished drawing.
        CopyTargetToImage();
        return true;
    } catch (const TestException& e) {
        mFailureReason = e.what();
        return false;
    }
}

// Draws two full tiles at the same place and judges the 10 x 10 pixels in the top left corner,
// which both tiles cover.
bool D3DTester::RenderTest(const Pattern& p)
{
    const bool drawn = DrawScene(p.source, p.dest, [&] {
        Fill(p.first);
        DrawImageQuads(0, 0, 0xFFFFFFFF);
        Fill(p.second);
        DrawImageQuads(0, 0, p.secondVertexColour);
    });
    if (!drawn)
        return false;
    bool uniform = true;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (SquaredDistance(mImage.At(x, y), p.expected) > kMaxDistance) {
                mFailureReason = p.failure;
                return false;
            }
            // Uniformity is exact equality with the corner pixel, stricter than the tolerance
            // above, so slight dithering passes with a warning.
            uniform = uniform && mImage.At(x, y) == mImage.At(0, 0);
        }
    }
    if (!uniform)
        mWarning = p.warning;
    return true;
}

// Draws the stripes two pixels beyond the top left corner, to see whether clipping keeps texture
// and pixels aligned. Wrong pixels are only a warning; false means that the drawing itself was
// refused.
bool D3DTester::ClipTest()
{
    const bool drawn = DrawScene(platform::BlendFactor::src_alpha, platform::BlendFactor::inv_src_alpha, [&] {
        FillStripes();
        DrawImageQuads(-2, -2, 0xFFFFFFFF);
    });
    if (!drawn)
        return false;
    // Of the 64 columns and rows, 62 remain on the target. Pixel (1, 0) shows texel (3, 2); the
    // shift is even, so odd columns stay white.
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 62; ++x)
            if (SquaredDistance(mImage.At(x, y), (x & 1) != 0 ? 0xFFFFFFu : 0u) > kMaxDistance) {
                mWarning = "Clip problem detected.";
                return true;
            }
    return true;
}

// Changes the pattern in memory alone; it reaches the device with the next DrawImageQuads.
void D3DTester::Fill(std::uint32_t argb)
{
    mPattern.fill(argb);
}

void D3DTester::FillStripes()
{
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            mPattern[static_cast<std::size_t>(y) * kTextureSize + x] = (x & 1) != 0 ? 0xFFFFFFFFu : 0xFF000000u;
}

void D3DTester::DrawImageQuads(int x, int y, std::uint32_t vertexColour)
{
    // One 64 x 64 tile: the test images are that size.
    platform::LockedArea area;
    CheckResult(mTexture1->lock(nullptr, area), "Lock Texture");
    for (int row = 0; row < kTextureSize; ++row) {
        // Rows are found through the pitch, which may be larger than the row's own bytes.
        std::uint8_t* out = area.bits + static_cast<std::ptrdiff_t>(row) * area.pitch;
        for (int column = 0; column < kTextureSize; ++column) {
            const std::uint32_t p = mPattern[static_cast<std::size_t>(row) * kTextureSize + column];
            // For the 16-bit kind, 0x80FF0000 becomes 0x8F00: alpha 8, red F, green and blue 0.
            if (mTextureKind == platform::texture_a8r8g8b8) {
                reinterpret_cast<std::uint32_t*>(out)[column] = p;
            } else {
                // The top four bits of each channel, A R G B.
                reinterpret_cast<std::uint16_t*>(out)[column] = static_cast<std::uint16_t>(
                    ((p >> 16) & 0xF000u) | ((p >> 12) & 0x0F00u) | ((p >> 8) & 0x00F0u) | ((p >> 4) & 0x000Fu));
            }
        }
    }
    CheckResult(mTexture1->unlock(), "Texture Unlock");

    // Direct3D puts pixel centres at whole coordinates here. With the left edge at -0.5, pixel 0
    // samples u = 0.5 / 64, the middle of texel 0; without the shift, samples would fall on texel
    // borders and filtering could mix the stripes.
    const float left = static_cast<float>(x) - 0.5f;
    const float top = static_cast<float>(y) - 0.5f;
    const float size = kTextureSize;
    const auto vertex = [&](float vx, float vy, float u, float v) {
        platform::TLVertex t;
        t.x = vx;
        t.y = vy;
        t.diffuse = vertexColour;
        t.u = u;
        t.v = v;
        return t;
    };
    // Strip order: both left corners, then both right ones, which makes two triangles sharing a
    // diagonal.
    const platform::TLVertex quad[4] = {vertex(left, top, 0, 0), vertex(left, top + size, 0, 1),
                                        vertex(left + size, top, 1, 0), vertex(left + size, top + size, 1, 1)};
    CheckResult(mDevice->set_texture(mTexture1), "SetTexture theTexture");
    CheckResult(mDevice->draw_primitive(platform::PrimitiveType::triangle_strip, quad, 4), "DrawPrimitive");
    CheckResult(mDevice->set_texture(nullptr), "SetTexture NULL");
}

// Converts the target to ARGB by its own colour depth. Called within DrawScene's handler, so a
// throw here becomes the failure reason.
void D3DTester::CopyTargetToImage()
{
    platform::LockedArea area;
    CheckResult(mTarget->lock(nullptr, area), "CopyPrimary Lock");
    const int bits = mTarget->format().bits_per_pixel;
    if (bits == 32) {
        CopySurface32ToARGB(area, mTarget->format(), mImage.Pixels(), mImage.GetWidth(), mImage.GetHeight());
    } else if (bits == 16) {
        CopySurface16ToARGB(area, mTarget->format(), mImage.Pixels(), mImage.GetWidth(), mImage.GetHeight());
    } else {
        (void)mTarget->unlock();
        // The target is unlocked before throwing, as nothing further up would do it.
        throw TestException(bits == 24 ? "Can't test 24-bit mode." : "Invalid Color Depth");
    }
    (void)mTarget->unlock();
}

}  // namespace Tulo
