/*
 * Loads pictures through the main skin into a map the caller owns, and limits the report of a
 * failed check to once per text.
 */
#include "minigames/common/image_cache.h"

#include "corvel/skins/skin.h"

#include "framework/image/memory_image.h"

#include "base/log/log.h"
#include "base/log/report.h"

#include <algorithm>

namespace kovra::minigames {

std::shared_ptr<Tulo::Image> get_image(ImageCache& cache, const std::string& path, bool own_copy)
{
    const auto found = cache.find(path);
    if (found != cache.end())
        return found->second;
    corvel::Skin* skin = corvel::Skin::instance();
    std::shared_ptr<Tulo::Image> image = skin ? skin->get_image(path, own_copy) : nullptr;
    if (!image && skin && !path.empty()) {
        // A picture the game's settings name: without it the game shows a gap where it stands.
        std::string shown = path;
        // Only the logged copy is changed; the cache key keeps the path as given.
        std::replace(shown.begin(), shown.end(), '\\', '/');
        error_log << "The mini-game's picture \"" << shown << "\" cannot be loaded" << std::endl;
    }
    // Null is stored too, so a failing path is tried and logged once; a path asked for without a
    // skin stays null until its entry goes.
    cache[path] = image;
    return image;
}

bool ReportOnce::expect(bool condition, const std::string& text)
{
    if (condition)
        return true;
    // A new text gets a false entry here, so only its first failure is reported.
    if (!m_reported[text])
        report_expectation(text.c_str());
    m_reported[text] = true;
    return false;
}

}  // namespace kovra::minigames
