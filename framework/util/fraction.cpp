#include "framework/util/fraction.h"

namespace Tulo {

void Fraction::Set(std::int32_t numerator, std::int32_t denominator)
{
    std::int64_t g = numerator, r = denominator;  // 64-bit: INT_MIN % -1 must not trap
    while (r != 0) {
        const std::int64_t next = g % r;
        g = r;
        r = next;
    }
    if (g == 0) {  // (0, 0): nothing to divide by
        mNumerator = numerator;
        mDenominator = denominator;
        return;
    }
    mNumerator = static_cast<std::int32_t>(numerator / g);
    mDenominator = static_cast<std::int32_t>(denominator / g);
}

}  // namespace Tulo
