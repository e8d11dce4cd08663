#pragma once
// The mini-game "carving": the player copies the pattern of a finished example onto a blank
// surface by stamping it with instruments. A stamp makes the upper layer transparent under the
// instrument's mask (revealing the lower layer) and darkens a shadow layer drawn multiplied over
// the surface. The game is complete when, per instrument, the stamps match the instrument's
// marks one to one within the distance tolerance. While the mouse is over the surface the system
// cursor is hidden and the instrument's own cursor is drawn.

#include "minigames/common/mini_game_base.h"
#include "corvel/corvel_fwd.h"
#include "framework/framework_fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace kovra::carving {

struct CarvingSettings;

class Carving : public corvel::MiniGameBase {
public:
    Carving();
    // Shows the system cursor again when the game hid it.
    ~Carving() override;

    // Loads the example, the layers and each instrument's marks from CarvingSettings (other
    // settings are reported and build nothing); instrument 0 is selected.
    void create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings) override;
    // Drops the settings.
    void clear() override;
    void draw(Tulo::Graphics* g) override;
    [[nodiscard]] bool is_complete() override;

    // The instrument the next stamps use (the host's instrument buttons call this).
    void select_instrument(std::size_t n);
    // One button per instrument n under the parent (the host's root control), from the skin at
    // skin_path + "/instrument_" + n, showing the instrument's "button-normal", "button-active"
    // and "button-selected" pictures and selecting it; the game keeps them.
    void create_instrument_buttons(corvel::Control* parent, const std::string& skin_path);
    [[nodiscard]] std::size_t selected_instrument() const;
    // Whether the stamps made can no longer give the pattern: some stamp finds no mark of its
    // instrument of its own within the tolerance (one off every mark, two where one mark wants
    // one, more stamps than marks). Stamps are never taken back, so such a surface stays
    // unfinished until it starts again.
    [[nodiscard]] bool cannot_be_finished() const;
    // The surface as it was made: no stamps, the upper layer whole, the shadow clear; the
    // selected instrument stays.
    void start_again();
    [[nodiscard]] std::size_t stamp_count(std::size_t instrument) const;
    // Instrument n's marks, in the example's pixels.
    [[nodiscard]] const std::vector<math::Point2i>& marks(std::size_t instrument) const;
    [[nodiscard]] std::shared_ptr<Tulo::MemoryImage> upper_layer() const;
    [[nodiscard]] const Tulo::MemoryImage* shadow_layer() const;
    // The picture at the path, loaded once for the game and owned by it (the layers are written to).
    [[nodiscard]] std::shared_ptr<Tulo::Image> image(const std::string& path);

protected:
    void on_update(float dt) override;
    void on_lbutton_down() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace kovra::carving
