// Turning one declared record into its object: a shared image with its storage, cel and
// animation settings and merged alpha images, a system font, a copy of another font or an
// image font, and a sound id of the sound manager.
#include "framework/resources/resource_manager.h"

#include "framework/fonts/image_font.h"
#include "framework/fonts/sys_font.h"
#include "framework/image/memory_image.h"
#include "framework/resources/resource_host.h"
#include "framework/sound/sound_manager.h"
#include "framework/surface/dd_image.h"
#include "framework/util/format_text.h"

#include <vector>

namespace Tulo {

namespace {

// The tags of a font record: pieces between commas and blanks, empty ones skipped.
std::vector<std::string> SplitTags(const std::string& text)
{
    std::vector<std::string> tags;
    std::string piece;
    // The added comma flushes the last piece. "shadow, glow" gives "shadow" at the comma, nothing
    // at the blank because the piece is empty by then, and "glow" at the added comma.
    for (const char c : text + ",") {
        if (c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            if (!piece.empty())
                tags.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    return tags;
}

}  // namespace

// Fetches the shared image, merges alpha if this request created it, then applies the record's
// settings. The handle is stored only once the merges have succeeded, so a failed record still
// counts as unloaded and can be tried again.
bool ResourceManager::FillImageRecord(ImageRes* record)
{
    bool created = false;
    SharedImageHandle handle = mHost->GetSharedImage(record->path, record->variant, &created, record->alphaColor);
    MemoryImage* image = handle.GetImage();
    if (!image) {
        handle.Release();
        return RecordError(FormatText("Failed to load image: %s", record->path.c_str()));
    }
    // Later requests for the same path and variant get pixels that are merged already. Records
    // that give one picture different alpha images therefore need different variants. With both
    // kinds of alpha given, the grid comes second and overwrites the first.
    if (created) {
        const bool merged = (record->alphaImagePath.empty() || ApplyAlphaImage(record, image)) &&
                            (record->alphaGridPath.empty() || ApplyAlphaGrid(record, image));
        if (!merged) {
            // The unmerged picture must not be found by the next load as if it were whole.
            handle.Release();
            // Works only after the handle is released, since an entry that is still held is not
            // dropped.
            mHost->ForgetSharedImage(record->path, record->variant);
            return false;
        }
    }
    // The merges rewrite alpha, and the surface branch below decides by mHasAlpha.
    image->UpdateAlphaFlags();
    record->imageHandle = handle;
    // This is a plain assignment on a shared image, so the record loaded last decides, unless the
    // surface branch below raises it again.
    image->mPurgeRequested = record->discardBits;
    if (record->useSurface) {
        image->UpdateAlphaFlags();
        // An opaque picture lives in its surface; one with partial alpha keeps its bits.
        if (!image->mHasAlpha) {
            // The cast gives null for a plain memory image, which then gets only the purge
            // request.
            if (auto* surfaceImage = dynamic_cast<DDImage*>(image))
                surfaceImage->mWantsSurface = true;
            image->mPurgeRequested = true;
        }
    }
    // A memory image has no surface yet, so it is palettised at once.
    if (record->palettise)
        (void)image->Palletize();
    // Flags are only added, so records sharing one image accumulate their flags on it.
    if (record->a4r4g4b4)
        image->mD3DFlags |= 4;
    if (record->a8r8g8b8)
        image->mD3DFlags |= 8;
    if (record->minimiseSubdivisions)
        image->mD3DFlags |= 1;
    if (record->animation.mAnimType != AnimInfo::None)
        image->mAnimInfo = std::make_unique<AnimInfo>(record->animation);
    image->SetCelRows(record->rows);
    image->SetCelColumns(record->columns);
    // Comes last because the merges and the palettising need the pixels.
    if (image->mPurgeRequested)
        image->DiscardBits();
    OnRecordLoaded(record);
    return true;
}

bool ResourceManager::ApplyAlphaImage(ImageRes* record, MemoryImage* image)
{
    const std::unique_ptr<MemoryImage> alpha = mHost->LoadImageFile(record->alphaImagePath);
    if (!alpha)
        return RecordError(FormatText("Failed to load image: %s", record->alphaImagePath.c_str()));
    // The loop below uses one index for both pictures, so their sizes must match exactly.
    if (alpha->GetWidth() != image->GetWidth() || alpha->GetHeight() != image->GetHeight())
        return RecordError(FormatText("AlphaImage size mismatch between %s and %s", record->path.c_str(),
                                      record->alphaImagePath.c_str()));
    std::uint32_t* bits = image->GetBits();
    const std::uint32_t* source = alpha->GetBits();
    const std::size_t count = static_cast<std::size_t>(image->GetWidth()) * image->GetHeight();
    for (std::size_t i = 0; i < count; ++i)
        bits[i] = (bits[i] & 0x00FFFFFF) | (source[i] << 24);
    image->MarkBitsChanged();
    return true;
}

bool ResourceManager::ApplyAlphaGrid(ImageRes* record, MemoryImage* image)
{
    const std::unique_ptr<MemoryImage> grid = mHost->LoadImageFile(record->alphaGridPath);
    if (!grid)
        return RecordError(FormatText("Failed to load image: %s", record->alphaGridPath.c_str()));
    // Rows and columns must be at least 1, as both divide. The division rounds down: an image 100
    // wide with 3 columns has cels of 33, and its last pixel column keeps its alpha.
    const int celWidth = image->GetWidth() / record->columns;
    const int celHeight = image->GetHeight() / record->rows;
    if (grid->GetWidth() != celWidth || grid->GetHeight() != celHeight)
        return RecordError(FormatText("GridAlphaImage size mismatch between %s and %s", record->path.c_str(),
                                      record->alphaGridPath.c_str()));
    std::uint32_t* bits = image->GetBits();
    const std::uint32_t* source = grid->GetBits();
    const int width = image->GetWidth();
    for (int r = 0; r < record->rows; ++r)
        for (int c = 0; c < record->columns; ++c)
            for (int y = 0; y < celHeight; ++y)
                for (int x = 0; x < celWidth; ++x) {
                    // Every cel gets the same grid. In a 128x64 image of 4 columns and 2 rows,
                    // cels are 32x32; r=1, c=2, y=5, x=3 writes pixel 37*128+67 = 4803 from grid
                    // pixel 5*32+3 = 163.
                    std::uint32_t& pixel = bits[static_cast<std::size_t>(r * celHeight + y) * width + c * celWidth + x];
                    pixel = (pixel & 0x00FFFFFF) | (source[static_cast<std::size_t>(y) * celWidth + x] << 24);
                }
    image->MarkBitsChanged();
    return true;
}

// A system font takes precedence, then an image path, then a "!ref:" path; otherwise the path goes
// to the font host. The new font stays local until all checks pass.
bool ResourceManager::FillFontRecord(FontRes* record)
{
    std::unique_ptr<Font> font;
    if (record->sysFont) {
        // No Windows 95 family here: bold is always honoured.
        font = std::make_unique<SysFont>(record->path, record->size, record->bold, record->italic, record->underline);
    } else if (record->imagePath.empty()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. "!ref:FONT_MAIN" leaves "FONT_MAIN".
        if (record->path.rfind("!ref:", 0) == 0) {
            const std::string other = record->path.substr(5);
            // This lookup loads nothing, so the referenced font must be loaded already, for
            // instance by standing earlier in the group.
            Font* target = LookupFont(other);
            if (!target)
                return RecordError("Ref font not found: " + other);
            font = target->Clone();
        } else {
            font = std::make_unique<ImageFont>(mHost->GetFontHost(), record->path);
        }
    } else {
        std::unique_ptr<MemoryImage> picture = mHost->LoadImageFile(record->imagePath);
        if (!picture)
            return RecordError(FormatText("Failed to load image: %s", record->imagePath.c_str()));
        picture->UpdateAlphaFlags();
        // The font is built on a plain pointer to the picture, so the record takes ownership first
        // and must keep the picture as long as the font.
        record->fontImage = std::move(picture);
        font = std::make_unique<ImageFont>(record->fontImage.get(), record->path);
    }
    // Image fonts from any branch are checked here, clones included; a system font passes straight
    // through.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font.get())) {
        if (!imageFont->fontData || !imageFont->fontData->loaded)
            return RecordError(FormatText("Failed to load font: %s", record->path.c_str()));
        const std::vector<std::string> tags = SplitTags(record->tags);
        if (!tags.empty()) {
            for (const std::string& tag : tags)
                imageFont->AddFontTag(tag);
            imageFont->EnsureLayersActive();
        }
    }
    // A non-null font is what LoadPendingStep and FetchFont take as loaded, so it is set only
    // after every check.
    record->font = std::move(font);
    OnRecordLoaded(record);
    return true;
}

bool ResourceManager::FillSoundRecord(SoundRes* record)
{
    SoundManager* sounds = mHost->GetSoundManager();
    if (!sounds)
        return RecordError(FormatText("Failed to load sound: %s", record->path.c_str()));
    const int id = sounds->FindFreeSoundId();
    if (id < 0)
        return RecordError("Out of free sound ids");
    if (!sounds->LoadSoundInto(id, record->path))
        return RecordError(FormatText("Failed to load sound: %s", record->path.c_str()));
    // A negative volume leaves the manager's default alone, while 0.0 is passed on as a real
    // setting.
    if (record->volume >= 0.0)
        (void)sounds->SetSoundDefaultVolume(id, record->volume);
    if (record->pan != 0)
        (void)sounds->SetSoundDefaultPan(id, record->pan);
    // Set only after the load succeeded: on failure soundId stays -1 and a later group load tries
    // again. The manager is stored beside it because the id has meaning only there.
    record->soundId = id;
    record->soundManager = sounds;
    OnRecordLoaded(record);
    return true;
}

}  // namespace Tulo
