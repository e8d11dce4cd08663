#pragma once
// The records of the resource manager: one per declared image, sound or font, holding what
// its manifest element said and, once loaded, the object. Release frees the object and keeps
// the record declared.

#include "framework/image/anim_info.h"
#include "framework/image/shared_image_handle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Tulo {

class Font;
class Image;
class SoundManager;

struct BaseRes {
    enum Type : std::int32_t { image = 0, sound = 1, font = 2 };

    explicit BaseRes(Type kind) : type(kind) {}
    virtual ~BaseRes() = default;
    // Frees the loaded object; the record stays declared.
    virtual void Release() {}

    Type type;
    std::string id;
    std::string group;  // the "Resources" group that declared it
    std::string path;   // resolved, or beginning with "!"
    std::map<std::u16string, std::u16string> attributes;  // every attribute of the element
    bool programSupplied = false;  // "!program": the program provides it, the manager never loads it
};

struct ImageRes final : BaseRes {
    ImageRes() : BaseRes(image) {}
    void Release() override { imageHandle.Release(); }
    [[nodiscard]] bool IsLoaded() const { return imageHandle.GetImage() != nullptr; }

    SharedImageHandle imageHandle;
    std::string alphaImagePath;
    std::string alphaGridPath;
    std::string variant;
    bool palettise = true;
    bool a4r4g4b4 = false;
    bool a8r8g8b8 = false;
    bool useSurface = false;
    bool discardBits = false;
    bool minimiseSubdivisions = false;
    int rows = 1;
    int columns = 1;
    std::uint32_t alphaColor = 0xFFFFFF;
    AnimInfo animation;
};

struct SoundRes final : BaseRes {
    SoundRes() : BaseRes(sound) {}
    void Release() override;

    int soundId = -1;
    double volume = -1.0;  // below 0: not given
    int pan = 0;
    SoundManager* soundManager = nullptr;  // the one that holds soundId
};

struct FontRes final : BaseRes {
    FontRes();
    ~FontRes() override;
    void Release() override;

    std::unique_ptr<Font> font;
    std::unique_ptr<Image> fontImage;  // the glyph picture of a font made from an image
    std::string imagePath;
    std::string tags;
    bool sysFont = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int size = 0;
};

}  // namespace Tulo
