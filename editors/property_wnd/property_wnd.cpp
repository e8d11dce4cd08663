// The module's one export: the property window object, made on first call and kept until the
// module is unloaded.

#include "property_window.h"

extern "C" __attribute__((visibility("default"))) kovra::prop_wnd::PropertyWnd* property_wnd_interface()
{
    static kovra::prop_wnd::PropertyWindow window;
    return &window;
}
