#include "minigames/gears/contact.h"

#include <cmath>

namespace kovra::gears {

namespace {

int sign(float v)
{
    return (v > 0.0f) - (v < 0.0f);
}

}  // namespace

void Contact::update(float act, float p, float c2)
{
    const bool was_ahead = ahead;
    ahead = sign(act - p) == sign(c2 - p);
    // The needed phase turned back: this step sweeps the other way than the last one. (This
    // step starts where the last one ended, so comparing its start with that end would find a
    // turn at every step and engage at once, before the gap has met the tooth.)
    const int last_sweep = sign(last_required_now - last_required_prev);
    const int this_sweep = sign(c2 - p);
    if (last_required_prev != pi && last_sweep != 0 && this_sweep != 0 && last_sweep != this_sweep) {
        if (was_ahead)
            engaged = true;
        else
            ahead = true;
    }
    last_required_prev = p;
    last_required_now = c2;
    if (was_ahead && !ahead) {
        engaged = true;
        return;
    }
    if (sign(act - p) != sign(c2 - p))
        return;
    if (std::fabs(c2 - p) >= std::fabs(act - p))
        engaged = true;
}

}  // namespace kovra::gears
