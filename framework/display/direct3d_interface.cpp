/*
 * Opens a Direct3D device on a display's draw surface, brackets the drawing in scenes and keeps
 * the textures of the images drawn. InitFromDDInterface takes window, size and surface from the
 * display and goes on to InitD3D, which fills the limits shared by the whole program. From then on
 * PreDraw begins a scene when a draw needs one and Flush ends it. CreateImageTexture enters images
 * in mImageSet, and RemoveImage or Cleanup takes them out and deletes their textures. Failures
 * given to CheckD3DError replace the error text and are stored through the interface opened last.
 */
#include "framework/display/direct3d_interface.h"

#include "framework/display/direct3d_texture_data.h"
#include "framework/display/display_interface.h"
#include "framework/display/dx_result_names.h"
#include "framework/image/draw_mode.h"
#include "framework/image/image_bits.h"
#include "framework/image/memory_image.h"
#include "framework/display/display_host.h"

#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace Tulo {

namespace {

// Besides the device's limits this holds the filter last set, which SetLinearFilter relies on, and
// whether the render target failed.
D3DLimits gLimits;
std::string gErrorText;
// The 3D halves open on displays, the last opened at the back: its display's application stores
// each failure. A failure may be checked on the loading worker, so the list has a lock.
std::mutex gOpenInterfacesLock;
std::vector<const D3DInterface*> gOpenInterfaces;

// The caller must hold gOpenInterfacesLock. An interface that is not in the list is ignored.
void forget_open_interface(const D3DInterface* d3d)
{
    std::erase(gOpenInterfaces, d3d);
}

}  // namespace

D3DLimits& GetD3DLimits()
{
    return gLimits;
}

const std::string& GetD3DErrorText()
{
    return gErrorText;
}

void ClearD3DErrorText()
{
    gErrorText.clear();
}

// Returns true on failure, so callers can leave with a plain if. Only the latest failure is kept,
// as each one replaces the text.
bool CheckD3DError(platform::HResult hr, const char* what)
{
    if (!platform::failed(hr))
        return false;
    gErrorText = std::string(what) + ": " + GetDirectXErrorString(hr);
    const std::lock_guard lock(gOpenInterfacesLock);
    if (!gOpenInterfaces.empty())
        gOpenInterfaces.back()->StoreRuntimeError(gErrorText);
    return true;
}

void D3DInterface::StoreRuntimeError(const std::string& text) const
{
    if (mDisplay && mDisplay->mHost)
        mDisplay->mHost->WriteRegText("Test3D\\RuntimeError", text);
}

void SetLinearFilter(platform::Direct3DDevice* device, bool linear)
{
    // Skips the device call when the filter is already right. Code that sets the device's filter
    // directly must therefore update gLimits.linearFilter too, as PreDraw does.
    if (linear == gLimits.linearFilter)
        return;
    CheckD3DError(device->set_linear_filter(linear), linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point");
    gLimits.linearFilter = linear;
}

bool D3DInterface::InitFromDDInterface(DDInterface* display)
{
    ClearD3DErrorText();
    mDisplay = display;
    {
        // Removing before adding keeps a repeated start from listing this interface twice and
        // moves it to the back. It is listed before anything can fail, so errors of the start
        // itself are stored through this display.
        const std::lock_guard lock(gOpenInterfacesLock);
        forget_open_interface(this);
        gOpenInterfaces.push_back(this);
    }
    mWindow = display->Window();
    mWidth = display->GetWidth();
    mHeight = display->GetHeight();
    mDrawSurface = display->DrawSurface();
    if (!mDrawSurface) {
        CheckD3DError(platform::dderr_invalidobject, "Query DrawSurface");
        return false;
    }
    return InitD3D();
}

bool D3DInterface::InitD3D()
{
    // The device is not created here; it must have been set beforehand.
    if (!mDevice) {
        CheckD3DError(platform::dderr_nodirectdrawhw, "QueryInterface IID_IDirect3D7");
        return false;
    }
    if (CheckD3DError(mDevice->set_render_target(mDrawSurface), "CreateDevice IID_IDirect3DHALDevice"))
        return false;
    mDeviceOpen = true;
    const platform::Direct3DCaps caps = mDevice->caps();
    gLimits.minTextureWidth = caps.min_texture_width;
    gLimits.minTextureHeight = caps.min_texture_height;
    gLimits.maxTextureWidth = caps.max_texture_width;
    gLimits.maxTextureHeight = caps.max_texture_height;
    gLimits.maxTextureAspectRatio = caps.max_texture_aspect_ratio;
    gLimits.linearFilter = false;
    // A maximum width of 0 counts as no limits reported, and square textures of 64 by 64 are
    // assumed.
    if (gLimits.maxTextureWidth == 0) {
        gLimits.minTextureWidth = gLimits.minTextureHeight = gLimits.maxTextureWidth = gLimits.maxTextureHeight = 64;
        gLimits.maxTextureAspectRatio = 1;
    }
    // Keeps sizes between 1 and 2048: a reported maximum of 4096 becomes 2048 and a minimum of 0
    // becomes 1.
    gLimits.maxTextureWidth = std::min(gLimits.maxTextureWidth, 2048);
    gLimits.maxTextureHeight = std::min(gLimits.maxTextureHeight, 2048);
    gLimits.minTextureWidth = std::max(gLimits.minTextureWidth, 1);
    gLimits.minTextureHeight = std::max(gLimits.minTextureHeight, 1);
    // Zero means no limit on the aspect ratio. With sides of at most 2048, no texture can reach
    // 65536.
    if (gLimits.maxTextureAspectRatio == 0)
        gLimits.maxTextureAspectRatio = 65536;
    gLimits.supportedFormats = caps.texture_formats;
    // Palette textures are ruled out when palette entries cannot carry alpha.
    if (!caps.alpha_palette)
        gLimits.supportedFormats &= ~platform::texture_palette8;
    SetupViewport();
    mDevice->clear(0xFF000000);
    return true;
}

void D3DInterface::SetupViewport()
{
    // The display's size serves when there is no window. Of the client rectangle only the size is
    // used, so the viewport starts at 0, 0.
    platform::SurfaceRect client{0, 0, mWidth, mHeight};
    if (mDisplay && mWindow != platform::no_window)
        client = mDisplay->mHost->Services().windows->client_rect_on_screen(mWindow);
    mViewport = {0, 0, client.width(), client.height(), 0.0f, 1.0f};
    mDevice->set_viewport(mViewport);
}

// Must succeed before each draw. The first call after a Flush sets the render target, begins a
// scene and restores the default states; further calls in the same scene only repeat the first
// test.
bool D3DInterface::PreDraw()
{
    if (!mDeviceOpen || (mDisplay && mDisplay->mHost->SizeMinimized()))
        return false;
    if (!mSceneBegun) {
        // A failure here is noted as a flag in the limits rather than as error text, and the next
        // draw tries again.
        if (platform::failed(mDevice->set_render_target(mDrawSurface))) {
            gLimits.renderTargetFailed = true;
            return false;
        }
        gLimits.renderTargetFailed = false;
        if (CheckD3DError(mDevice->begin_scene(), "BeginScene"))
            return false;
        mDevice->set_blend(true, platform::BlendFactor::src_alpha, platform::BlendFactor::inv_src_alpha);
        mDevice->set_linear_filter(false);
        mDevice->set_texture_address(platform::TextureAddress::clamp);
        mSceneBegun = true;
        // Matches the filter just set on the device; a stale value would make SetLinearFilter skip
        // a change that is needed.
        gLimits.linearFilter = false;
    }
    return true;
}

// Does nothing outside a scene. Otherwise the error text is cleared as well, so it must be read
// before the scene ends.
void D3DInterface::Flush()
{
    if (!mSceneBegun)
        return;
    mDevice->end_scene();
    mSceneBegun = false;
    ClearD3DErrorText();
}

D3DInterface::~D3DInterface()
{
    Cleanup();
    const std::lock_guard lock(gOpenInterfacesLock);
    forget_open_interface(this);
}

void D3DInterface::Cleanup()
{
    // The scene ends before the textures it may use are deleted.
    Flush();
    for (MemoryImage* image : mImageSet) {
        delete image->mTexture;
        // Images can outlive this interface, so their pointers are reset; a later draw then
        // creates a new texture. A second Cleanup finds the set empty.
        image->mTexture = nullptr;
        image->mTextureOwner = nullptr;
    }
    mImageSet.clear();
    mDeviceOpen = false;
    mDrawSurface.reset();
}

bool D3DInterface::CreateImageTexture(MemoryImage* image)
{
    bool created = false;
    bool purge = false;
    if (!image->mTexture) {
        image->mTexture = new TextureData();
        image->mTextureOwner = this;
        purge = image->mPurgeRequested;
        created = true;
        if (mDisplay) {
            std::lock_guard lock(mDisplay->DisplayLock());
            mImageSet.insert(image);
        } else {
            mImageSet.insert(image);
        }
    }
    image->mTexture->CheckCreateTextures(image, mDevice);
    // The bits may go only after the textures have been filled from them, and only when the
    // texture was first created in this call.
    if (created && purge)
        image->DiscardBits();
    return image->mTexture->PixelFormat() != 0;
}

void D3DInterface::RemoveImage(MemoryImage* image)
{
    // Stays without a lock when there is no display; otherwise it holds the display's lock to the
    // end of the method.
    std::unique_lock<CriticalSection> lock;
    if (mDisplay)
        lock = std::unique_lock(mDisplay->DisplayLock());
    delete image->mTexture;
    image->mTexture = nullptr;
    image->mTextureOwner = nullptr;
    mImageSet.erase(image);
}

namespace {

// The texel widened back to 32-bit ARGB; the 16-bit kinds come back opaque.
std::uint32_t FromTexel(std::uint32_t t, int kind, const std::array<std::uint32_t, platform::palette_size>& palette)
{
    switch (kind) {
    case platform::texture_a4r4g4b4:
        // Each four-bit channel moves to the top of its byte and the low half stays zero: 0xF3A
        // becomes 0xFFF030A0.
        return ((t & 0xF00) << 12) | ((t & 0xF0) << 8) | ((t & 0xF) << 4) | 0xFF000000u;
    case platform::texture_r5g6b5:
        // The low bits are not filled in, so full red, 0xF800, comes back as 0xF8 and not 0xFF.
        return ((t & 0xF800) << 8) | ((t & 0x7E0) << 5) | ((t & 0x1F) << 3) | 0xFF000000u;
    case platform::texture_palette8:
        return palette[t & 0xFF];
    default:
        return t;
    }
}

// The palette's entries as ARGB; false when it cannot be read.
bool PaletteColours(const platform::Palette* palette, std::array<std::uint32_t, platform::palette_size>& colours)
{
    std::array<platform::PaletteEntry, platform::palette_size> entries;
    if (!palette || platform::failed(palette->get_entries(0, platform::palette_size, entries.data())))
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const platform::PaletteEntry& e = entries[i];
        // The flags byte of an entry is taken as its alpha.
        colours[i] = static_cast<std::uint32_t>(e.flags) << 24 | static_cast<std::uint32_t>(e.red) << 16
                     | static_cast<std::uint32_t>(e.green) << 8 | e.blue;
    }
    return true;
}

}  // namespace

// Rebuilds the image's 32-bit pixels from its textures, piece by piece. False when the textures do
// not hold this image's pixels, the palette cannot be read or a piece cannot be locked or
// unlocked; in the last case some pixels may already have been written.
bool D3DInterface::RecoverBits(MemoryImage* image)
{
    TextureData* data = image->mTexture;
    if (!data || !data->HoldsPixelsOf(*image))
        return false;
    const int kind = data->PixelFormat();
    std::array<std::uint32_t, platform::palette_size> palette{};
    if (kind == platform::texture_palette8 && !PaletteColours(data->Palette().get(), palette))
        return false;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    if (!image->mBits)
        image->mBits = UnclearedBits(static_cast<std::size_t>(width) * height);
    // The guard sits one past the last pixel, so the buffer needs width * height + 1 entries.
    image->mBits[static_cast<std::size_t>(width) * height] = kBitsGuard;
    const int bytes = platform::texture_bytes_per_texel(kind);
    for (int row = 0; row < data->PieceRows(); ++row) {
        for (int col = 0; col < data->PieceColumns(); ++col) {
            const TextureDataPiece& piece = data->Pieces()[static_cast<std::size_t>(row) * data->PieceColumns() + col];
            platform::LockedArea area;
            if (!piece.Texture() || CheckD3DError(piece.Texture()->lock(nullptr, area), "Lock Texture"))
                return false;
            const int x0 = col * data->PieceWidth();
            const int y0 = row * data->PieceHeight();
            // A piece may reach beyond the image. With pieces 64 wide and an image 100 wide, the
            // second starts at 64 and only 36 columns are copied.
            const int cw = std::min(piece.GetWidth(), width - x0);
            const int ch = std::min(piece.GetHeight(), height - y0);
            for (int y = 0; y < ch; ++y) {
                const std::uint8_t* texels = area.bits + static_cast<std::ptrdiff_t>(y) * area.pitch;
                std::uint32_t* out = image->mBits.get() + static_cast<std::size_t>(y0 + y) * width + x0;
                for (int x = 0; x < cw; ++x) {
                    // Starts at zero because texels of one or two bytes fill only the low part of
                    // it.
                    std::uint32_t t = 0;
                    std::memcpy(&t, texels + static_cast<std::ptrdiff_t>(x) * bytes, static_cast<std::size_t>(bytes));
                    out[x] = FromTexel(t, kind, palette);
                }
            }
            if (CheckD3DError(piece.Texture()->unlock(), "Texture Unlock"))
                return false;
        }
    }
    return true;
}

void D3DInterface::SetBlendMode(DrawMode drawMode)
{
    switch (drawMode) {
    case DrawMode::normal:
        mDevice->set_blend(true, platform::BlendFactor::src_alpha, platform::BlendFactor::inv_src_alpha);
        break;
    case DrawMode::additive:
        mDevice->set_blend(true, platform::BlendFactor::src_alpha, platform::BlendFactor::one);
        break;
    case DrawMode::multiply:
        // The source itself adds nothing; what is already there is multiplied by the source
        // colour, so white leaves it unchanged.
        mDevice->set_blend(true, platform::BlendFactor::zero, platform::BlendFactor::src_color);
        break;
    // Any other mode keeps the blending that was set last.
    default:
        break;
    }
}

}  // namespace Tulo
