/*
 * Frees loaded sounds and fonts; FontRes is completed here because its owning pointers need the
 * full Font and Image types to delete them.
 */
#include "framework/resources/resource_records.h"

#include "framework/image/font.h"
#include "framework/image/image.h"
#include "framework/sound/sound_manager.h"

namespace Tulo {

void SoundRes::Release()
{
    if (soundId >= 0 && soundManager)
        soundManager->UnloadSound(soundId);
    // With the id back at -1, a second Release unloads nothing.
    soundId = -1;
}

FontRes::FontRes() : BaseRes(BaseRes::font) {}
FontRes::~FontRes() = default;

void FontRes::Release()
{
    font.reset();
    fontImage.reset();
}

}  // namespace Tulo
