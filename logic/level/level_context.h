#pragma once
// What loading a level asks of its game beyond the objects' questions: the play parameters,
// the pictures' drawing parameters and the registration of the data a level description
// declares for its dynamic objects.

#include "logic/geometry/obj_drawing_image_params.h"
#include "logic/objects/obj_context.h"

#include <string>

namespace kovra::game::logic {

struct PlayParams;

class LevelContext : public ObjContext {
public:
    [[nodiscard]] virtual PlayParams& play_params() = 0;
    [[nodiscard]] virtual const PlayParams& play_params() const = 0;

    [[nodiscard]] virtual ObjDrawingImageParams image_params(const std::string& presentation_name) const = 0;
    virtual std::string register_dyn_obj_data(const std::string& level_path, const std::string& element_path) const = 0;
    virtual std::string register_state_presentation(const std::string& obj_name, const std::string& level_path,
                                                    const std::string& presentation_path) const = 0;

protected:
    LevelContext() = default;
    LevelContext(const LevelContext&) = default;
    LevelContext& operator=(const LevelContext&) = default;
};

}  // namespace kovra::game::logic
