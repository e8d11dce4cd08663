/*
 * Keeps the cursor selection and draws it from cached pictures, or passes it on as a system cursor
 * kind when custom cursors are off. reload fills a map by name, set_cursor points m_current at one
 * of its entries, and draw uses that entry unless the framework's kind calls for another. The two
 * adapters at the top connect this logic to the application, its window and the skin.
 */
#include "gui/app/cursor_manager.h"

#include "gui/app/cursor_ids.h"

#include "corvel/skins/skin.h"
#include "framework/app/tulo_app_base.h"
#include "framework/image/graphics.h"
#include "framework/image/image.h"
#include "base/config/config_value.h"
#include "platform/services.h"
#include "platform/window_system.h"

namespace kovra::game {
namespace {

const corvel::ConfigValueReadOnly<bool> debug_cursor_pos("debug/@cursor_pos", false);

}  // namespace

int AppCursorSystem::cursor_kind() const
{
    return m_app.GetCursorKind();
}

void AppCursorSystem::set_cursor_kind(int kind)
{
    m_app.SetCursorKind(kind);
}

void AppCursorSystem::show_system_cursor(bool visible)
{
    m_app.Services().windows->show_cursor(visible);
}

std::shared_ptr<Tulo::Image> SkinCursorPictures::picture(const std::string& name)
{
    corvel::Skin* skin = corvel::Skin::instance();
    return skin ? skin->get_image("data/gui/cursors/" + name) : nullptr;
}

std::optional<math::Point2i> SkinCursorPictures::offset(const std::string& name)
{
    corvel::Skin* skin = corvel::Skin::instance();
    const std::string path = "menu/cursors/" + name;
    if (!skin || !skin->attribute_exist(path, "offset"))
        return std::nullopt;
    return skin->offset(path);
}

// An entry is stored even when no picture is found, so the id can still be selected and draw
// simply paints no picture for it.
void CursorManager::load(const std::string& name)
{
    auto data = std::make_shared<CursorData>();
    data->image = m_pictures.picture(name);
    if (data->image) {
        if (const auto offset = m_pictures.offset(name))
            data->offset = *offset;
        else
            data->offset = {data->image->GetCelWidth() / 2, data->image->GetCelHeight() / 2};
    }
    m_cursors[name] = std::move(data);
}

const CursorManager::CursorData* CursorManager::find(int id) const
{
    const auto found = m_cursors.find(cursor_name(id));
    return found == m_cursors.end() ? nullptr : found->second.get();
}

void CursorManager::set_cursor(int id)
{
    if (m_custom) {
        m_current = find(id);
        m_current_id = m_current ? id : cursor_none;
        return;
    }
    const int kind = cursor_system_kind(id);
    // The framework is only called when the kind really changes.
    if (m_system.cursor_kind() != kind)
        m_system.set_cursor_kind(kind);
}

void CursorManager::set_custom(bool on)
{
    if (on == m_custom)
        return;
    // Must be set before reload, whose final set_cursor call branches on it.
    m_custom = on;
    if (on)
        reload();
    else
        m_current = nullptr;
}

void CursorManager::reload()
{
    // m_current is a raw pointer into entries owned by m_cursors, so it is dropped before they are
    // destroyed.
    m_current = nullptr;
    m_cursors.clear();
    for (int id = 0; id < cursor_count; ++id)
        load(std::string(cursor_name(id)));
    set_cursor(cursor_pointer);
}

void CursorManager::show_cursor()
{
    m_system.show_system_cursor(true);
    m_shown = true;
}

void CursorManager::hide_cursor()
{
    m_system.show_system_cursor(false);
    m_shown = false;
}

// Looks the entry up by id, not through m_current, so it still answers after set_custom(false) has
// cleared that pointer.
std::shared_ptr<Tulo::Image> CursorManager::current_image() const
{
    const CursorData* data = find(m_current_id);
    return data ? data->image : nullptr;
}

math::Point2i CursorManager::current_offset() const
{
    const CursorData* data = find(m_current_id);
    return data ? data->offset : math::Point2i{0, 0};
}

void CursorManager::draw(Tulo::Graphics& g) const
{
    if (!m_custom || !m_shown)
        return;
    const CursorData* data = m_current;
    // A widget that asked the framework for its hand or dragging cursor gets the custom picture.
    if (const int kind = m_system.cursor_kind(); kind != system_cursor_arrow) {
        // A kind with no entry, such as system_cursor_none, leaves the selected cursor in place.
        if (const CursorData* standing_in = find(cursor_id_of_system_kind(kind)))
            data = standing_in;
    }
    const int x = m_position.x();
    const int y = m_position.y();
    if (data && data->image) {
        g.PushState();
        g.SetColor(Tulo::Color(255, 255, 255, m_alpha));
        g.SetTintImages(true);
        // Puts the hot spot on the mouse position: mouse (100, 80) with offset (16, 10) draws the
        // picture at (84, 70).
        g.DrawImage(data->image.get(), x - data->offset.x(), y - data->offset.y());
        g.PopState();
    }
    // The cross marks the exact mouse position, even when there is no picture to draw.
    if (debug_cursor_pos.value()) {
        g.PushState();
        g.SetColor(Tulo::Color(0, 0, 0));
        g.DrawLine(x - 5, y, x + 5, y);
        g.DrawLine(x, y - 5, x, y + 5);
        g.PopState();
    }
}

}  // namespace kovra::game
