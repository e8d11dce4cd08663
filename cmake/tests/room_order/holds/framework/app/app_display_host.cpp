// The application implements the face its display declares.
#include "framework/app/app_display_host.h"

namespace Tulo {

int AppDisplayHost::WindowWidth() const { return 800; }

}  // namespace Tulo
