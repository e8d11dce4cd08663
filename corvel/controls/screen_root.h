#pragma once
// What a screen's root control answers about its screen, so that any control can ask whether
// it stands on the top screen (the layout editor picks only controls there).

namespace kovra::corvel {

class ScreenRoot {
public:
    virtual ~ScreenRoot() = default;
    // Whether the root's screen is the top one of its screen stack.
    [[nodiscard]] virtual bool is_top_screen() const = 0;
};

}  // namespace kovra::corvel
