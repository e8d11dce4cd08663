#pragma once
// What the game rules ask of the main skin (the GUI's look), without depending on the GUI:
// whether a key exists, how large a skin image is, a number under a path. The common skin's
// values are core::SkinValues. The GUI installs its implementation at start-up;
// until it does, every question is reported and answered "does not exist" / "no image".

#include "base/math/dimensions2.h"

#include <memory>
#include <optional>
#include <string>

namespace kovra::game::logic {

class SkinQueries {
public:
    virtual ~SkinQueries() = default;
    // Width and height in pixels of the skin's image under the path; empty when there is none.
    virtual std::optional<math::Dimensions2i> image_size(const std::string& path) = 0;
    // Whether the skin has the path (a text, an image or a section).
    virtual bool exists(const std::string& path) = 0;
    // The value of a section's attribute read as a number; empty when the skin has none.
    virtual std::optional<float> float_value(const std::string& /*section*/, const std::string& /*attribute*/)
    {
        return std::nullopt;
    }
};

// The process-wide skin answers; null uninstalls. Main thread only.
void set_skin_queries(std::shared_ptr<SkinQueries> queries);
[[nodiscard]] const std::shared_ptr<SkinQueries>& skin_queries();

// The installed queries' answers; without any, "skin_queries()" is reported and the answer is
// "no image" / false.
[[nodiscard]] std::optional<math::Dimensions2i> skin_image_size(const std::string& path);
[[nodiscard]] bool skin_exists(const std::string& path);
// Without installed queries an attribute value is simply absent, unreported.
[[nodiscard]] std::optional<float> skin_float_value(const std::string& section, const std::string& attribute);

}  // namespace kovra::game::logic
