// Two developer outputs: a screenshot of what the screen shows, and a dump of every image the
// application holds (PNG files, JPEG thumbnails and a page listing their sizes and storage).

#include "framework/app/tulo_app_base.h"

#include "base/files/replace_file.h"
#include "framework/util/application_data_folder.h"
#include "framework/display/direct3d_texture_data.h"
#include "framework/display/display_interface.h"
#include "framework/image/png_writer.h"
#include "framework/image_files/image_lib.h"
#include "framework/image/screenshot.h"
#include "framework/surface/dd_image.h"
#include "framework/util/folder_utils.h"
#include "framework/util/format_text.h"
#include "platform/file_system.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <vector>

namespace Tulo {

namespace {

// The dump page writes 64 into its IMG tags as plain text, so a change here needs the same change
// there.
constexpr int kThumbnailSize = 64;

// The application-data folder with "/" separators ("" stays the current folder).
std::string DataFolder()
{
    // Callers append their suffix without adding a slash; with an empty folder the result is
    // "_dump" or "_screenshots" in the current folder.
    std::string folder = ApplicationDataFolder();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

std::string Thousands(std::int64_t n)
{
    // Commas go in from the right, so an insertion never shifts the positions still to come:
    // 1234567 becomes 1234,567 at index 4, then 1,234,567 at index 1. The sign is added last so
    // that it is not counted as a digit.
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

// The memory an image holds in each of its forms.
struct ImageMemory {
    // Not owned. The pointer is good only while the image set is locked, as DumpImages does.
    MemoryImage* image = nullptr;
    std::int64_t bits = 0, palettised = 0, surface = 0, texture = 0, nativeAlpha = 0, rlAlpha = 0, rlAdditive = 0;
    int textureFormat = 0;
    [[nodiscard]] std::int64_t Total() const { return bits + palettised + surface + texture + nativeAlpha + rlAlpha + rlAdditive; }
};

// Apart from the texture, the sizes are worked out from the dimensions and from which forms are
// present, not measured. A 100 x 50 image has 5000 pixels: 20000 bytes of bits, and 6024 bytes if
// palettised. A form that is absent stays 0, which the page later shows as a blank cell.
ImageMemory MemoryOf(MemoryImage* image)
{
    ImageMemory m;
    m.image = image;
    // Widened before the multiplication so that large dimensions cannot overflow an int.
    const std::int64_t pixels = std::int64_t{image->GetWidth()} * image->GetHeight();
    if (image->mBits)
        m.bits = pixels * 4;
    if (const auto* surfaceImage = dynamic_cast<DDImage*>(image); surfaceImage && surfaceImage->PeekSurface())
        m.surface = pixels * 4;
    if (image->IsPalettized())
        m.palettised = pixels + 1024;
    // For a palettised image this size is fixed and does not grow with the pixel count.
    if (image->mNativeAlpha)
        m.nativeAlpha = image->IsPalettized() ? 1024 : pixels * 4;
    if (image->mRLAlpha)
        m.rlAlpha = pixels;
    if (image->mRLAdditive)
        m.rlAdditive = pixels;
    if (image->mTexture) {
        m.texture = image->mTexture->TextureMemory();
        m.textureFormat = image->mTexture->PixelFormat();
    }
    return m;
}

const char* TextureFormatName(int kind)
{
    switch (kind) {
    case platform::texture_a8r8g8b8: return "A8R8G8B8";
    case platform::texture_a4r4g4b4: return "A4R4G4B4";
    case platform::texture_r5g6b5: return "R5G6B5";
    case platform::texture_palette8: return "Palette8";
    // An unknown format gives an empty string, not null, because the caller appends the result to
    // a std::string.
    default: return "";
    }
}

// "<TD>" + the text, or "&nbsp;" for an absent kind or a clear flag, + "</TD>".
std::string Cell(bool present, const std::string& text)
{
    return "<TD>" + (present ? text : std::string("&nbsp;")) + "</TD>\n";
}

// The image's pixels as ARGB rows, from a memory-image copy; empty when it has none.
std::vector<std::uint32_t> PixelsOf(MemoryImage& image)
{
    MemoryImage copy(image);
    const std::uint32_t* bits = copy.GetBits();
    // Negative dimensions are raised to 0 first; converted directly to size_t they would become
    // huge counts. The pixels are then copied out, since the bits belong to the local copy.
    const std::size_t n = static_cast<std::size_t>(std::max(copy.GetWidth(), 0)) * static_cast<std::size_t>(std::max(copy.GetHeight(), 0));
    return bits != nullptr ? std::vector<std::uint32_t>(bits, bits + n) : std::vector<std::uint32_t>{};
}

void WriteThumbnail(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    if (pixels.empty())
        return;
    ImageLib::Image thumb(kThumbnailSize, kThumbnailSize);
    // Each thumbnail pixel is taken from one source pixel, without blending. Rows and columns are
    // mapped separately onto the square, so the picture's proportions are not kept. The index is
    // source row times width plus source column, so pixels must hold width times height entries.
    for (int y = 0; y < kThumbnailSize; ++y)
        for (int x = 0; x < kThumbnailSize; ++x)
            thumb.Row(y)[x] = pixels[static_cast<std::size_t>(ThumbnailSource(height, y, kThumbnailSize)) * width
                                     + ThumbnailSource(width, x, kThumbnailSize)];
    (void)ImageLib::SaveJpeg(path, thumb, 80);
}

}  // namespace

bool AppDisplayModes::CaptureScreen(std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    // The outputs are reset before anything can fail, so a false result leaves no pixels and a
    // size of 0 x 0.
    pixels.clear();
    width = height = 0;
    if (!mDisplay || !mDisplay->GetFrameSurface())
        return false;
    mDisplay->ReadFrame([&](const std::shared_ptr<platform::Surface>& screen) {
        DDImage capture(mDisplay.get());
        capture.SetSurface(screen);
        // The pixels are copied while the temporary image still has the surface; without bits the
        // vector stays empty and the capture counts as failed.
        if (const std::uint32_t* bits = capture.GetBits()) {
            width = capture.GetWidth();
            height = capture.GetHeight();
            pixels.assign(bits, bits + static_cast<std::size_t>(width) * height);
        }
        capture.DropSurface();
    });
    return !pixels.empty();
}

bool AppDisplayModes::SaveScreenPng(const std::string& path)
{
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    // The && matters: with no captured pixels, SavePng is not called and no file is written.
    return CaptureScreen(pixels, width, height) && SavePng(path, pixels.data(), width, height);
}

void TuloAppBase::TakeScreenshot()
{
    // Checked before the folder is made, so that a call with no frame to capture leaves nothing on
    // disk.
    if (!mDisplayModes.Display() || !mDisplayModes.Display()->GetFrameSurface())
        return;
    std::string folder = DataFolder() + "_screenshots";
    CreateFolderPath(folder);
    folder += "/";
    const std::string path = NextScreenshotFile(folder);

    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    (void)mDisplayModes.CaptureScreen(pixels, width, height);
    // The capture's result is read from the vector being empty or not. The update timer is reset
    // only once the file has been saved.
    if (!pixels.empty() && SavePng(path, pixels.data(), width, height))
        ResetUpdateTimer(false);
}

void TuloAppBase::DumpImages()
{
    const std::string folder = DataFolder() + "_dump";
    // The old dump goes first; otherwise files numbered beyond the new image count would remain
    // from a longer dump.
    RemoveFolderTree(folder);
    while (platform::make_directory(folder))
        mServices.clock->sleep_ms(100);

    // The images are read to the end of the page: none may be made or destroyed meanwhile.
    const auto lock = mImages.LockImageSet();
    // All sizes are gathered before any pixels are copied, so the sorting and the totals rest on
    // one pass over the set.
    std::vector<ImageMemory> images;
    for (MemoryImage* image : mImages.ImagesNow())
        images.push_back(MemoryOf(image));
    // Largest first; equal ones keep the set's order.
    std::stable_sort(images.begin(), images.end(), [](const ImageMemory& a, const ImageMemory& b) { return a.Total() > b.Total(); });

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // asctime_r needs room for at least 26 characters. The newline it ends with is mere white
    // space in the page.
    char when[64] = {};
    asctime_r(&local, when);
    std::string html = "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>";
    html += when;
    html += "</B></FONT><BR>\n";
    // Used only as a set of sums: its image pointer stays null, and Total() adds up the forms over
    // all images.
    ImageMemory totals;
    for (const ImageMemory& m : images) {
        totals.bits += m.bits;
        totals.palettised += m.palettised;
        totals.surface += m.surface;
        totals.texture += m.texture;
        totals.nativeAlpha += m.nativeAlpha;
        totals.rlAlpha += m.rlAlpha;
        totals.rlAdditive += m.rlAdditive;
    }
    html += "Total Image Allocation: " + Thousands(totals.Total()) + " bytes<BR>\n";
    html += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>\n";
    // Ties a row to its files. Numbers follow the sorted order, so img0000.png belongs to the
    // image with the largest total.
    int number = 0;
    for (const ImageMemory& m : images) {
        MemoryImage& image = *m.image;
        const std::string png = FormatText("img%04d.png", number);
        const std::string thumb = FormatText("thumb%04d.jpg", number);
        const std::vector<std::uint32_t> pixels = PixelsOf(image);
        // An image without pixels gets no files, but still has its row and uses up a number.
        if (!pixels.empty()) {
            (void)SavePng(folder + "/" + png, pixels.data(), image.GetWidth(), image.GetHeight());
            WriteThumbnail(folder + "/" + thumb, pixels, image.GetWidth(), image.GetHeight());
        }
        html += "<TR>\n";
        html += "<TD><A HREF=" + png + "><IMG SRC=" + thumb + " WIDTH=64 HEIGHT=64></A></TD>\n";
        html += "<TD ALIGN=RIGHT>" + FormatText("%d x %d<BR>%s bytes", image.GetWidth(), image.GetHeight(), Thousands(m.Total()))
                + "</TD>\n";
        html += Cell(m.bits != 0, "mBits<BR>" + Thousands(m.bits));
        html += Cell(m.palettised != 0, "Palletized<BR>" + Thousands(m.palettised));
        html += Cell(m.surface != 0, "DDSurface<BR>" + Thousands(m.surface));
        // Tested by the pointer, not by the size, so a texture that reports 0 bytes is still
        // listed with its format.
        html += Cell(image.mTexture != nullptr,
                     std::string("Texture<BR>") + TextureFormatName(m.textureFormat) + "<BR>" + Thousands(m.texture));
        html += Cell(image.mVolatile, "Volatile");
        html += Cell(image.mForced, "Forced");
        html += Cell(image.mHasAlpha, "HasAlpha");
        html += Cell(image.mHasTrans, "HasTrans");
        html += Cell(m.nativeAlpha != 0, "NativeAlpha<BR>" + Thousands(m.nativeAlpha));
        html += Cell(m.rlAlpha != 0, "RLAlpha<BR>" + Thousands(m.rlAlpha));
        html += Cell(m.rlAdditive != 0, "RLAdditive<BR>" + Thousands(m.rlAdditive));
        html += Cell(!image.GetFilePath().empty(), image.GetFilePath());
        html += "</TR>\n";
        ++number;
    }
    html += "<TD>Totals</TD>\n";
    // The order must follow the columns of the rows above: overall size, mBits, Palletized,
    // DDSurface, Texture.
    for (const std::int64_t total : {totals.Total(), totals.bits, totals.palettised, totals.surface, totals.texture})
        html += "<TD>" + Thousands(total) + "</TD>\n";
    html += "<TD>&nbsp;</TD>\n";
    for (const std::int64_t total : {totals.nativeAlpha, totals.rlAlpha, totals.rlAdditive})
        html += "<TD>" + Thousands(total) + "</TD>\n";
    html += "<TD>&nbsp;</TD>\n";
    // The page is built in memory and written in one go at the end. Failures to write it or an
    // image are ignored, so a dump can be incomplete without any notice.
    html += "</TABLE></CENTER></BODY></HTML>";
    (void)kovra::replace_file(folder + "/imagelist.html", html);
}

}  // namespace Tulo
