/*
 * Adapts BrushEffect to the BrushReplay interface, so that code which brushes an element away
 * depends on the interface alone. Calls pass straight to the effect, except that a failed load is
 * caught and the picture is withheld for some image types.
 */
#include "gui/interface/brush_effect_replay.h"

#include "gui/brush/brush_effect.h"

#include "base/exception.h"
#include "base/log/log.h"
#include "framework/image/memory_image.h"

namespace kovra::game::gui {

namespace {

class BrushEffectReplay final : public BrushReplay {
public:
    void set_image(const std::shared_ptr<Tulo::MemoryImage>& image, int image_type, int mesh_step) override
    {
        m_effect.init(image, image_type, mesh_step);
    }

    void load(const std::string& track_file) override
    {
        try {
            m_effect.load(track_file);
        } catch (const Exception& failure) {
            // The failure ends here, so a caller such as DisappearanceByBrush::start_brushing
            // carries on and starts the replay.
            error_log << "The brush track \"" << track_file << "\" cannot be read: " << failure.what() << std::endl;
        }
    }

    void start(int mode, float playing_time) override { m_effect.start_play(mode, playing_time); }
    void update_play(float dt) override { m_effect.update_play(dt); }
    [[nodiscard]] bool is_finished() const override { return m_effect.is_finished(); }

    [[nodiscard]] std::shared_ptr<Tulo::Image> image() const override
    {
        // With another image type the result is null, and DisappearanceByBrush::draw_at then draws
        // no picture.
        if (m_effect.image_type() != BrushEffect::image_type_simple)
            return nullptr;
        return m_effect.image();
    }

    [[nodiscard]] math::Point2<float> brush_position() const override { return m_effect.brush_position(); }

private:
    BrushEffect m_effect;
};

}  // namespace

std::unique_ptr<BrushReplay> make_brush_effect_replay() { return std::make_unique<BrushEffectReplay>(); }

}  // namespace kovra::game::gui
