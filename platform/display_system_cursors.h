#pragma once
// The system mouse cursors over the main window: the standard shapes, two shapes the program
// defines itself from monochrome pictures, or none.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class SystemCursor { arrow, hand, drag, ibeam, no, size_all, size_nesw, size_ns, size_nwse, size_we, wait, none };

// A 32 x 32 picture: 'X' black, 'o' white, anything else transparent; rows and columns not
// given are transparent.
struct MonochromeCursor {
    std::vector<std::string> rows;
    int first_row = 0;
    int first_column = 0;
    int hot_x = 0;
    int hot_y = 0;
};

class SystemCursors {
public:
    virtual ~SystemCursors() = default;
    // Gives hand or drag its picture; the other shapes are the system's own.
    virtual void define(SystemCursor which, const MonochromeCursor& shape) = 0;
    [[nodiscard]] virtual bool is_defined(SystemCursor which) const = 0;
    virtual void set(SystemCursor cursor) = 0;
    [[nodiscard]] virtual SystemCursor current() const = 0;
};

// Remembers what was asked, for tests and runs without a display.
class RecordedSystemCursors final : public SystemCursors {
public:
    void define(SystemCursor which, const MonochromeCursor& shape) override { m_defined.at(static_cast<std::size_t>(which)) = !shape.rows.empty(); }
    bool is_defined(SystemCursor which) const override { return m_defined.at(static_cast<std::size_t>(which)); }
    void set(SystemCursor cursor) override { m_current = cursor; }
    SystemCursor current() const override { return m_current; }

private:
    std::array<bool, 12> m_defined{};
    SystemCursor m_current = SystemCursor::arrow;
};

}  // namespace platform
