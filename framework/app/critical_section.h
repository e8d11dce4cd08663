#pragma once
// The application's headers name the framework's lock from here; it lives in util/, below the
// display that holds one.

#include "framework/util/critical_section.h"
