// A widget reaching up to the whole application instead of the face its room asks for.
#include "framework/app/tulo_app_base.h"
