/*
 * Holds the settings from create() until clear(), and while they are held draws one cached
 * background at the top left corner. Updates change nothing, and completion is answered with a
 * report and false. Without settings, draw() leaves the target untouched.
 */
#include "minigames/painter/painter.h"

#include "minigames/common/settings_readers.h"

#include "framework/image/graphics.h"

#include "base/debug/profiler.h"
#include "base/xml/xml_attributes_reader.h"

namespace kovra::mini_game_painter {

MiniGamePainterSettings::MiniGamePainterSettings(const corvel::XmlAttributesReader& reader,
                                                 const std::string& base_path, MousePosition mouse)
{
    mouse_position = std::move(mouse);
    graphics_dir = read_text(reader, base_path + "/@graphics_dir");
}

void MiniGamePainter::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    clear();
    // The cast is unchecked, so the caller must pass settings built for this game.
    m_settings = std::static_pointer_cast<MiniGamePainterSettings>(settings);
}

void MiniGamePainter::draw(Tulo::Graphics* g)
{
    if (!m_settings)
        return;
    if (const auto background = minigames::get_image(m_images, m_settings->background_path()))
        g->DrawImage(background.get(), 0, 0);
}

bool MiniGamePainter::is_complete()
{
    (void)m_reports.expect(false, "NOT IMPLEMENTED");
    return false;
}

void MiniGamePainter::on_update(float)
{
    ProfileScope scope("MiniGamePainter::on_update()");
}

}  // namespace kovra::mini_game_painter
