#pragma once
// The brush data file: one recorded brush path with the brush that drew it and the cel size of
// the image it was drawn on, so that it can be replayed on images of another size. An object
// stream of plain values: header, u8 0, s32 width, s32 height, the brush, the track.

#include "gui/lib/brush_params.h"
#include "logic/geometry/movement_data.h"

#include "base/math/point2.h"
#include "base/base_fwd.h"

#include <string>

namespace kovra::game::gui {

struct BrushData {
    math::Point2<int> image_size;  // cel size of the image at recording
    lib::BrushParams params;
    logic::MovementData track;

    void write(io::OStream& out) const;
    void read(io::IStream& in);
    // Scales positions by the cel size over the recorded size per axis and the brush by the
    // larger factor. A recorded size without area cannot be scaled from: false, nothing changed.
    bool rescale_to(math::Point2<int> cel_size);

    friend bool operator==(const BrushData&, const BrushData&) = default;
};

// Both throw kovra::io::Failure naming the file. Saving replaces the file only once all of it
// is written; loading reads through the pack layer and returns nothing half read.
void save_brush_data(const std::string& path, const BrushData& data);
[[nodiscard]] BrushData load_brush_data(const std::string& path);

}  // namespace kovra::game::gui
