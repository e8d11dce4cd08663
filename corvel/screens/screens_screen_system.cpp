#include "corvel/screens/screens_screen_system.h"

#include "base/exception.h"
#include "base/log/log.h"
#include "corvel/screens/screen.h"

#include <algorithm>
#include <typeinfo>
#include <string>
#include <vector>

namespace kovra::screens {

namespace {

LogChannel& screen_log()
{
    static LogChannel channel("Pelto.ScreenSystem", LogChannel::warning_flag);
    return channel;
}

// Every screen that reaches or leaves the stack, and when it shows, so that a log tells which
// screens a run went through.
LogChannel& screen_push_log()
{
    static LogChannel channel("Pelto.ScreenSystem.Push", LogChannel::info_flag);
    return channel;
}

void log_popped(const Screen& screen)
{
    screen_push_log() << "popped " << readable_type_name(typeid(screen)) << std::endl;
}

}  // namespace

struct ScreenSystem::Impl {
    struct QueuedCommand {
        std::uint32_t code = 0;
        Screen* screen = nullptr;
    };

    ScreenSystem* owner;
    std::vector<Screen*> stack;  // bottom first; not owned; null for a forgotten screen
    std::vector<QueuedCommand> queue;

    void execute(const QueuedCommand& command);
    void push_screen(Screen* s, bool modal);
    void pop_screen();
    void pop_screen_to(Screen* target);
    [[nodiscard]] Screen* top() const { return stack.empty() ? nullptr : stack.back(); }
};

void ScreenSystem::Impl::push_screen(Screen* s, bool modal)
{
    if (!s)
        return;  // nothing to push: the stack stays as it is
    if (Screen* t = top()) {
        if (!modal)
            t->disable();
        t->on_deactivated();
    }
    // A screen is never stacked twice: pushing it again moves it to the top.
    stack.erase(std::remove(stack.begin(), stack.end(), s), stack.end());
    if (modal)
        s->set_modal(true);
    stack.push_back(s);
    screen_push_log() << "pushed " << (modal ? "modal " : "") << readable_type_name(typeid(*s)) << std::endl;
    if (modal)
        owner->on_modal_screen_pushed(s);
    else
        owner->on_screen_pushed(s);
    s->on_activated();
    s->set_enabled(true);
}

void ScreenSystem::Impl::pop_screen()
{
    while (!stack.empty()) {
        if (Screen* t = stack.back()) {
            log_popped(*t);
            t->disable();
            t->on_deactivated();
        }
        owner->on_screen_popping();
        if (!stack.empty())
            stack.pop_back();
        if (Screen* n = top()) {
            n->on_activated();
            if (!n->is_enabled())
                n->set_enabled(true);  // a screen that was under a modal one is still enabled
        }
        // Forgotten screens are popped on the way down.
        if (stack.empty() || stack.back() != nullptr)
            break;
    }
}

void ScreenSystem::Impl::pop_screen_to(Screen* target)
{
    if (stack.empty())
        return;
    if (Screen* t = stack.back()) {
        log_popped(*t);
        t->disable();
        t->on_deactivated();
    }
    stack.pop_back();
    while (!stack.empty() && stack.back() != target) {
        if (Screen* e = stack.back()) {
            log_popped(*e);
            if (e->is_enabled())
                e->disable();
        }
        stack.pop_back();
    }
    if (Screen* n = top()) {
        n->on_activated();
        if (!n->is_enabled())
            n->set_enabled(true);
    }
}

void ScreenSystem::log_shown(const Screen& screen)
{
    screen_push_log() << "shown " << readable_type_name(typeid(screen)) << std::endl;
}

void ScreenSystem::Impl::execute(const QueuedCommand& command)
{
    switch (command.code) {
    case push_screen_command: push_screen(command.screen, false); break;
    case push_modal_screen_command: push_screen(command.screen, true); break;
    case pop_screen_command: pop_screen(); break;
    case pop_screen_to_command: pop_screen_to(command.screen); break;
    case pop_screen_if_top_command:
        if (command.screen && top() == command.screen)
            pop_screen();
        break;
    case pop_all_command:
        while (!stack.empty())
            pop_screen();
        break;
    case unused_command:
        // Nothing carries this command out; the commands after it still run.
        screen_log() << "screen command 2 is not implemented; skipped" << '\n';
        break;
    default: break;
    }
}

ScreenSystem::ScreenSystem() : m(std::make_unique<Impl>(Impl{this, {}, {}}))
{
}

ScreenSystem::~ScreenSystem() = default;

void ScreenSystem::queue_command(Command code, Screen* screen)
{
    m->queue.push_back({code, screen});
    m_is_changing = true;
}

void ScreenSystem::request_push_screen(Screen* screen)
{
    on_push_requested(screen);
    queue_request(push_screen_command, screen);
}

void ScreenSystem::request_push_modal_screen(Screen* screen)
{
    on_push_modal_requested(screen);
    queue_request(push_modal_screen_command, screen);
}

void ScreenSystem::request_pop_screen()
{
    on_pop_requested();
    queue_request(pop_screen_command, nullptr);
}

void ScreenSystem::request_pop_of_screen(Screen* screen)
{
    on_pop_requested();
    queue_request(pop_screen_if_top_command, screen);
}

void ScreenSystem::queue_request(Command code, Screen* screen)
{
    queue_command(code, screen);
    Screen* t = top_screen();
    if (t && !t->is_modal())
        t->on_change_requested();
    if (t)
        t->on_request_queued();
}

void ScreenSystem::tick()
{
    // Hooks and activated screens may request more changes: they run in this tick too.
    while (!m->queue.empty()) {
        const std::vector<Impl::QueuedCommand> batch = std::move(m->queue);
        m->queue.clear();
        for (const Impl::QueuedCommand& command : batch)
            m->execute(command);
    }
    m_is_changing = !m->queue.empty();
    on_calculating();
    for (std::size_t i = 0; i < m->stack.size(); ++i)  // the end is read again at every entry
        if (Screen* s = m->stack[i]; s && s->is_enabled())
            s->on_calculate();
}

Screen* ScreenSystem::top_screen() const
{
    return m->top();
}

bool ScreenSystem::contains(const Screen* screen) const
{
    return std::find(m->stack.begin(), m->stack.end(), screen) != m->stack.end();
}

bool ScreenSystem::is_empty() const
{
    return m->stack.empty();
}

bool ScreenSystem::has_pending_commands() const
{
    return !m->queue.empty();
}

void ScreenSystem::forget_screen(Screen* screen)
{
    const bool pop_queued = std::any_of(m->queue.begin(), m->queue.end(), [](const Impl::QueuedCommand& c) {
        return c.code == pop_screen_command || c.code == pop_screen_to_command || c.code == pop_all_command;
    });
    if (screen && screen == top_screen() && screen->is_enabled() && !pop_queued)
        request_pop_screen();
    const auto it = std::find(m->stack.begin(), m->stack.end(), screen);
    if (it != m->stack.end())
        *it = nullptr;
    // A queued push of the screen would stack freed memory at the next tick; a pop to it stops at
    // the null entry it left.
    std::erase_if(m->queue, [screen](const Impl::QueuedCommand& c) {
        return c.screen == screen && (c.code == push_screen_command || c.code == push_modal_screen_command);
    });
    for (Impl::QueuedCommand& c : m->queue)
        if (c.screen == screen)
            c.screen = nullptr;
}

}  // namespace kovra::screens
