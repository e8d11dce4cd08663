#pragma once
// The handle through which an object closes the tooltip the play screen shows for it: the
// screen's tooltip holds it and binds its close to itself; the object keeps it weakly, so the
// handle expires with the tooltip.

#include <functional>
#include <utility>

namespace kovra::game::logic {

class TooltipInterface {
public:
    explicit TooltipInterface(std::function<void()> close) : m_close(std::move(close)) {}

    // Runs the close function; an empty one throws std::bad_function_call.
    void operator()() const { m_close(); }

private:
    std::function<void()> m_close;
};

}  // namespace kovra::game::logic
