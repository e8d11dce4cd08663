/*
 * Builds the framework's slider from skin images and gives its fraction to the owner as a
 * percentage. A move reaches the shared listener with a widget id, the registry finds the
 * slidebar, and report runs the change callback.
 */
#include "corvel/controls/slidebar.h"

#include "corvel/controls/widget_id_registry.h"
#include "corvel/controls/widget_skin.h"
#include "corvel/skins/skin.h"

namespace kovra::corvel {

namespace impl {

class Listener : public Tulo::SliderListener {
public:
    void OnSliderMoved(int id, double fraction) override;
};

}  // namespace impl

namespace {

using SlidebarRegistry = impl::WidgetIdRegistry<Slidebar, impl::Listener>;

SlidebarRegistry& slidebars() { return SlidebarRegistry::instance(); }

// Truncated, but a percentage set and read back stays the same (0.29 is 28.999... in binary).
int to_percent(double fraction) { return static_cast<int>(fraction * 100.0 + 1e-9); }

}  // namespace

void impl::Listener::OnSliderMoved(int id, double fraction)
{
    // A slidebar that is gone has no entry any more, so its id is ignored.
    if (const Slidebar* slidebar = slidebars().find(id))
        slidebar->report(fraction);
}

Slidebar::Images Slidebar::images_of(const std::string& skin_path)
{
    Skin* skin = Skin::instance();
    if (!skin)
        return {};
    // A missing track leaves null in its place, while a missing thumb ends construction here.
    return {skin->try_image(skin_path + "/track"), skin->image(skin_path + "/thumb")};
}

Slidebar::Slidebar(Tulo::WidgetContainer* parent, const std::string& skin_path)
    : Slidebar(parent, skin_path, images_of(skin_path))
{
}

// The images are read before the id is taken: a missing thumb leaves no id behind.
Slidebar::Slidebar(Tulo::WidgetContainer* parent, const std::string& skin_path, Images images)
    : Tulo::Slider(images.track, images.thumb, slidebars().add(this), slidebars().listener()), m_skin_path(skin_path),
      m_parent(parent)
{
    if (Skin* skin = Skin::instance())
        set_bounds_from_skin(*this, *skin, skin_path);
    if (parent)
        parent->InsertChild(this);
}

Slidebar::~Slidebar()
{
    // Removed first, so that no lookup can return a slidebar that is being destroyed.
    slidebars().remove(Id());
    if (m_parent)
        m_parent->DetachChild(this);
}

// A fraction of 0.999 gives 99; 100 is kept for the very end of the track.
int Slidebar::percent() const { return to_percent(Fraction()); }

void Slidebar::set_change_callback(std::function<void(int)> callback) { m_on_change = std::move(callback); }

void Slidebar::report(double fraction) const
{
    // Uses the same conversion as percent(), so the callback and a later query agree on the same
    // fraction.
    if (m_on_change)
        m_on_change(to_percent(fraction));
}

}  // namespace kovra::corvel
