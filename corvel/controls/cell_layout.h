#pragma once
// A grid layout described in skin XML that places controls and spots by cell name (the story
// dialogue pages lay out their talk area with it). The element at the node path holds rows,
// the rows hold cells; a cell has a name ("cn"), an alignment and paddings, and cells of one
// name next to each other merge into one spanning cell. Column widths and row heights follow
// the bound contents; spans too small for their content widen their columns (or rows).
// Bind, then lay out (or let the object go: the destructor lays out what was not).

#include "base/math/point2.h"
#include "base/math/dimensions2.h"
#include "base/math/rect2.h"
#include "framework/framework_fwd.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kovra::corvel {

class BasicSpot;
class Control;

class CellLayout {
public:
    // Reads the table at the node path of the file (files are read once per run and kept).
    // A missing file or element leaves an empty table, on which every call does nothing.
    CellLayout(const std::string& file_name, const std::string& node_path);
    ~CellLayout();
    CellLayout(const CellLayout&) = delete;
    CellLayout& operator=(const CellLayout&) = delete;

    // The span of that name holds the control (or spot) from now on; unknown names do nothing.
    void bind_control(Control* control, const std::string& cell_name);
    void bind_spot(BasicSpot* spot, const std::string& cell_name);
    void layout();

    [[nodiscard]] math::Point2i position() const;
    // After a layout: the largest right and bottom edges of the placed contents, plus 1.
    [[nodiscard]] math::Dimensions2i size() const;
    // The named span's edges (left, top, right, bottom); all 0 for an unknown name.
    [[nodiscard]] math::Rect2i cell_rect(const std::string& cell_name) const;
    // Outlines every named span in the context's colour.
    void draw_cells(Tulo::Graphics* g) const;
    [[nodiscard]] int row_count() const;
    [[nodiscard]] int column_count() const;

private:
    struct Table;
    // At most one of control and spot is set.
    void bind(const std::string& cell_name, Control* control, BasicSpot* spot);

    std::unique_ptr<Table> m;
};

}  // namespace kovra::corvel
