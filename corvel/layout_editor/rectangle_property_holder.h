#pragma once
// Holders of on-screen items whose rectangle lives in the two properties "position" and
// "dimensions", so that the layout editor can move and resize items it knows only as holders.
// RectanglePropertyHolderBase is the interface; RectanglePropertyHolder keeps the rectangle
// only in its properties (a fresh set gets the position given, or (0, 0), and a size of at
// least 50 x 50). The holders of controls and spots derive from these (control_property_holder.h).

#include "corvel/look/corvel_property_holder.h"

namespace kovra::corvel {

class RectanglePropertyHolderBase : public CorvelPropertyHolder {
public:
    using CorvelPropertyHolder::CorvelPropertyHolder;
    // Leaves the layout editor.
    ~RectanglePropertyHolderBase() override;

    // The item's place in its parent's coordinates and its size.
    [[nodiscard]] virtual math::Point2i position() = 0;
    [[nodiscard]] virtual math::Dimensions2i dimensions() = 0;
    // Write the property texts; the updaters bound to them carry the value to the item.
    virtual void set_position(math::Point2i position) = 0;
    virtual void set_dimensions(math::Dimensions2i size) = 0;
    // In screen coordinates.
    [[nodiscard]] virtual math::Point2i global_position() = 0;
    // Whether the layout editor may pick the item now.
    [[nodiscard]] virtual bool is_selectable() = 0;

protected:
    // Joins the layout editor when it is switched on (on top of the items registered before).
    void register_with_editor();
    // The stored text of a two-int property read back; the fallback when the holder lost its
    // set or the property.
    [[nodiscard]] math::Point2i stored_point(const std::string& name, math::Point2i fallback) const;
    [[nodiscard]] math::Dimensions2i stored_dimensions(const std::string& name, math::Dimensions2i fallback) const;
    // The property's text becomes text; nothing when the holder has no such property.
    void set_text(const std::string& name, const std::string& text);
};

class RectanglePropertyHolder : public RectanglePropertyHolderBase {
public:
    // Declares the rectangle on the common or the language manager; a width or height of 0 or
    // less is declared as 50.
    RectanglePropertyHolder(const std::string& id, math::Point2i position, math::Dimensions2i size, bool common);
    // Declares (0, 0) and 50 x 50 on the manager registered under manager_id.
    RectanglePropertyHolder(const std::string& id, std::string manager_id);

    // The stored texts; a holder whose set is gone answers (0, 0) and 50 x 50 and ignores writes.
    [[nodiscard]] math::Point2i position() override;
    [[nodiscard]] math::Dimensions2i dimensions() override;
    void set_position(math::Point2i position) override;
    void set_dimensions(math::Dimensions2i size) override;
    [[nodiscard]] math::Point2i global_position() override { return position(); }
    [[nodiscard]] bool is_selectable() override { return true; }

private:
    void declare(math::Point2i position, math::Dimensions2i size);
};

// What other parts hear of the layout editor for one holder: key presses, typed characters and
// being shown or hidden in the property window, with the state of the control and shift keys.
class CorvelVisualHoldersEventListener {
public:
    virtual ~CorvelVisualHoldersEventListener() = default;
    virtual void on_key_down(RectanglePropertyHolderBase* holder, int key) {}
    virtual void on_char(RectanglePropertyHolderBase* holder, char16_t character) {}
    virtual void on_activated(RectanglePropertyHolderBase* holder) {}
    virtual void on_deactivated(RectanglePropertyHolderBase* holder) {}

    void set_control_down(bool down) { m_control_down = down; }
    [[nodiscard]] bool control_down() const { return m_control_down; }
    void set_shift_down(bool down) { m_shift_down = down; }
    [[nodiscard]] bool shift_down() const { return m_shift_down; }

private:
    bool m_control_down = false;
    bool m_shift_down = false;
};

}  // namespace kovra::corvel
