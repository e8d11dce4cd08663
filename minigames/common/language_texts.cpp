/*
 * Reads texts from the main skin, with a fallback for when there is none.
 */
#include "minigames/common/language_texts.h"

#include "corvel/skins/skin.h"

namespace kovra::minigames {

std::u16string language_text(const std::string& key)
{
    const corvel::Skin* skin = corvel::Skin::instance();
    // Without a skin each byte of the key becomes one UTF-16 unit, which is exact for ASCII keys.
    return skin ? skin->text(key) : std::u16string(key.begin(), key.end());
}

bool language_text_exists(const std::string& key)
{
    const corvel::Skin* skin = corvel::Skin::instance();
    return skin && skin->exists(key);
}

}  // namespace kovra::minigames
