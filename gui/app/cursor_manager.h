#pragma once
// The game's mouse cursors. Every place names the cursor it wants by id (cursor_ids.h); with
// custom cursors on the manager draws that cursor's picture at the mouse position itself, with
// them off it asks the framework for the matching system cursor kind. The game's screen system
// owns the one manager, feeds it the mouse position and draws it last in every frame.

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kovra::game {

// The framework's cursor kind and the operating system's cursor.
class CursorSystem {
public:
    virtual ~CursorSystem() = default;
    [[nodiscard]] virtual int cursor_kind() const = 0;
    virtual void set_cursor_kind(int kind) = 0;
    virtual void show_system_cursor(bool visible) = 0;
};

// Where cursor pictures and their hot spots come from.
class CursorPictures {
public:
    virtual ~CursorPictures() = default;
    // The picture of the named cursor; empty when there is none (no error report).
    [[nodiscard]] virtual std::shared_ptr<Tulo::Image> picture(const std::string& name) = 0;
    // The hot spot set for the cursor, when one is set.
    [[nodiscard]] virtual std::optional<math::Point2i> offset(const std::string& name) = 0;
};

// The application's cursor kind and its window's cursor.
class AppCursorSystem final : public CursorSystem {
public:
    explicit AppCursorSystem(Tulo::TuloAppBase& app) : m_app(app) {}
    [[nodiscard]] int cursor_kind() const override;
    void set_cursor_kind(int kind) override;
    void show_system_cursor(bool visible) override;

private:
    Tulo::TuloAppBase& m_app;
};

// The main skin's pictures "data/gui/cursors/<name>" and offsets at "menu/cursors/<name>".
class SkinCursorPictures final : public CursorPictures {
public:
    [[nodiscard]] std::shared_ptr<Tulo::Image> picture(const std::string& name) override;
    [[nodiscard]] std::optional<math::Point2i> offset(const std::string& name) override;
};

class CursorManager {
public:
    struct CursorData {
        std::shared_ptr<Tulo::Image> image;  // null when no picture was found
        math::Point2i offset{0, 0};          // hot spot inside the picture
    };

    // Neither is owned; both outlive the manager. Custom cursors start off.
    CursorManager(CursorSystem& system, CursorPictures& pictures) : m_system(system), m_pictures(pictures) {}

    // Custom on: the id's loaded cursor becomes current (none for an unknown id). Custom off:
    // the framework shows the id's system kind; the current id stays.
    void set_cursor(int id);
    // Switching on reloads every picture; switching off forgets the current cursor; setting the
    // stored value again does nothing.
    void set_custom(bool on);
    // Loads the fourteen cursors anew and selects the pointer.
    void reload();

    [[nodiscard]] bool is_custom() const { return m_custom; }
    [[nodiscard]] bool is_cursor_shown() const { return m_shown; }
    void show_cursor();
    void hide_cursor();
    // Opacity 0..255 of the drawn picture; the selected cursor stays.
    void set_alpha(int alpha) { m_alpha = alpha; }
    [[nodiscard]] int alpha() const { return m_alpha; }
    void set_position(math::Point2i position) { m_position = position; }
    [[nodiscard]] math::Point2i position() const { return m_position; }

    // The current id's entry: its picture (null when none) and hot spot ((0, 0) when none).
    [[nodiscard]] std::shared_ptr<Tulo::Image> current_image() const;
    [[nodiscard]] math::Point2i current_offset() const;
    [[nodiscard]] int current_id() const { return m_current_id; }

    // Draws the custom cursor (or the picture standing for the framework's hand or dragging
    // kind) when custom cursors are on and the cursor is shown.
    void draw(Tulo::Graphics& g) const;

private:
    void load(const std::string& name);
    [[nodiscard]] const CursorData* find(int id) const;

    CursorSystem& m_system;
    CursorPictures& m_pictures;
    bool m_custom = false;
    bool m_shown = true;
    math::Point2i m_position{0, 0};
    int m_current_id = -1;
    const CursorData* m_current = nullptr;
    std::map<std::string, std::shared_ptr<CursorData>, std::less<>> m_cursors;
    int m_alpha = 255;
};

}  // namespace kovra::game
