/*
 * Ties a text spot to the skin and to its property holders. Updaters registered during
 * construction carry font, colour and alignment into the spot, while the text is copied from the
 * skin at each reload. The in-place editor keeps its caret in that same skin text, so moving to
 * another path and destruction both take it out first. Values that cannot be resolved, such as an
 * unknown font or alignment, leave the spot as it was.
 */
#include "corvel/controls/text_spot_prop.h"

#include "corvel/controls/text_spot_editing.h"
#include "corvel/layout_editor/corvel_visual_holders_manager.h"
#include "corvel/skins/skin.h"

#include "framework/fonts/image_font.h"

#include "base/properties/property_manager_registry.h"

namespace kovra::corvel {

namespace {

// A font resource by id, else a font file; the last file font is kept alive here.
class UniversalFontLoader final : public TextSpotProp::FontLoader {
public:
    Tulo::Font* load(const std::string& name) override
    {
        Skin* skin = Skin::instance();
        if (!skin)
            return nullptr;
        // Resources are tried first, so an id wins over a font file of the same name.
        if (Tulo::Font* font = skin->try_font(name))
            return font;
        // A name that loads nothing leaves the kept font alive: the spot may still draw with it.
        if (std::shared_ptr<Tulo::ImageFont> font = skin->image_font(name)) {
            // This lets go of the file font kept before; set_font() gives the spot the new pointer
            // straight after the load.
            m_last = std::move(font);
            return m_last.get();
        }
        return nullptr;
    }

private:
    std::shared_ptr<Tulo::ImageFont> m_last;
};

// The position of text among the three names, or -1 when it is none of them; the match is exact,
// so "Left" is not "left".
int alignment_index(const std::string& text, const char* first, const char* second, const char* third)
{
    if (text == first)
        return 0;
    if (text == second)
        return 1;
    if (text == third)
        return 2;
    return -1;
}

}  // namespace

TextSpotProp::TextSpotProp(Control* owner, const std::string& id, const std::string& text_path,
                           const std::string& spot_manager_id)
    : TextSpotProp(owner, id, nullptr, text_path, spot_manager_id)
{
}

// The spot holder receives a raw pointer to the spot, so the spot is made first. Members are
// destroyed in reverse order of declaration, so the spot also outlives both holders and the
// updaters that refer to it.
TextSpotProp::TextSpotProp(Control* owner, const std::string& id, std::shared_ptr<FontLoader> font_loader,
                           const std::string& text_path, const std::string& spot_manager_id)
    : m_spot(std::make_shared<TextSpot>()),
      m_font_loader(std::move(font_loader)),
      m_spot_holder(std::make_unique<PropertySpotHolder>(m_spot.get(), owner, id, false, spot_manager_id)),
      m_lang_holder(std::make_unique<CorvelPropertyHolder>(id, std::string(lang_property_manager_id))),
      m_text_path(text_path)
{
    init();
}

TextSpotProp::~TextSpotProp()
{
    // The members still exist in the destructor's body, so the skin text and the spot can both be
    // updated here.
    if (m_caret_shown)
        remove_caret();
}

void TextSpotProp::init()
{
    // The loader has to be in place before the font updater is registered, because set_font() uses
    // it without a test.
    if (!m_font_loader)
        m_font_loader = std::make_shared<UniversalFontLoader>();
    (void)m_lang_holder->get_value("font", "",
                                   make_updater<std::string>([this](const std::string& name) { set_font(name); }));
    TextSpot* spot = m_spot.get();
    (void)m_lang_holder->get_color("color", Tulo::Color(0, 0, 0, 255),
                                   make_updater<Tulo::Color>([spot](const Tulo::Color& c) { spot->set_color(c); }));
    (void)m_spot_holder->get_value(
        "rect_alignment_hor", "left",
        make_updater<std::string>([this](const std::string& text) { set_rect_alignment_hor(text); }));
    (void)m_spot_holder->get_value(
        "rect_alignment_ver", "top",
        make_updater<std::string>([this](const std::string& text) { set_rect_alignment_ver(text); }));
    // Without a layout editor no listener is made, and the spot just shows its text.
    if (CorvelVisualHoldersManager* editor = CorvelVisualHoldersManager::instance()) {
        m_editing_listener = make_text_spot_editing_listener(*this);
        editor->add_listener(m_spot_holder.get(), m_editing_listener);
    }
    reload_text();
}

void TextSpotProp::set_text_path(const std::string& path)
{
    // The same path again leaves editing and its history undisturbed.
    if (path == m_text_path)
        return;
    end_editing();
    m_text_path = path;
    reload_text();
}

void TextSpotProp::assign_text_path(const std::string& path)
{
    // Unlike set_text_path(), this ends editing even when the path is the same. An empty path
    // leaves the spot's present text for the owner to replace.
    end_editing();
    m_text_path = path;
    if (path.empty())
        return;
    if (Skin* skin = Skin::instance())
        m_spot->set_text(skin->text(path));
}

void TextSpotProp::reload_text()
{
    Skin* skin = Skin::instance();
    if (m_text_path.empty() || !skin)
        return;
    if (!skin->element_exists(m_text_path))
        skin->set_value(m_text_path, std::u16string());
    // set_text() ends with the text-changed callback, so a mere move of the caret calls it too.
    m_spot->set_text(skin->text(m_text_path));
}

void TextSpotProp::set_text_changed_callback(std::function<void()> callback)
{
    m_spot->set_text_changed_callback(std::move(callback));
}

void TextSpotProp::remove_caret()
{
    Skin* skin = Skin::instance();
    if (skin && !m_text_path.empty()) {
        // The cursor may be -1 or lie past the end of a text that became shorter; nothing is
        // erased then.
        std::u16string text = skin->text(m_text_path);
        if (m_cursor >= 0 && m_cursor < static_cast<int>(text.size()))
            text.erase(static_cast<std::size_t>(m_cursor), 1);
        skin->set_value(m_text_path, text);
        reload_text();
    }
    m_caret_shown = false;
}

void TextSpotProp::end_editing()
{
    // The caret would otherwise land in (or past the end of) the new text, and an undo would
    // write a snapshot of the old text into it.
    if (m_caret_shown && !m_text_path.empty())
        remove_caret();
    // From -1 the next activation puts the caret at the end of the new text.
    m_cursor = -1;
    m_undo->clear();
}

void TextSpotProp::set_font(const std::string& name)
{
    // A name that loads nothing keeps the font in use.
    if (Tulo::Font* font = m_font_loader->load(name))
        m_spot->set_font(font);
}

void TextSpotProp::set_rect_alignment_hor(const std::string& alignment)
{
    // An unknown name gives -1 and the alignment stays as it is.
    const int index = alignment_index(alignment, "left", "center", "right");
    if (index >= 0)
        m_spot->set_rect_alignment_hor(index);
}

void TextSpotProp::set_rect_alignment_ver(const std::string& alignment)
{
    const int index = alignment_index(alignment, "top", "center", "bottom");
    if (index >= 0)
        m_spot->set_rect_alignment_ver(index);
}

}  // namespace kovra::corvel
