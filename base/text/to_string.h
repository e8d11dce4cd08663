#pragma once
// Decimal text of a number, independent of the locale.

#include <string>

namespace kovra {

[[nodiscard]] std::string to_string(int value);

}  // namespace kovra
