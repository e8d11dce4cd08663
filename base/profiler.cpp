#include "base/profiler.h"

#include "base/log.h"
#include "base/profile_node.h"
#include "base/profile_report.h"

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

namespace kovra {

namespace {
// One text, so that the calibration scopes share one node.
constexpr char kCalibrationName[] = "one_profile_time_measure";
constexpr int kCalibrationScopes = 100;

std::atomic<bool> g_calibrated{false};
std::atomic<std::uint64_t> g_scope_cost{0};  // the unmeasured cost of one scope, in ticks

thread_local ProfileThread* t_thread = nullptr;
}  // namespace

// Every thread's record, in order of creation; records outlive their threads.
class ProfileRegistry {
public:
    static ProfileRegistry& instance()
    {
        static ProfileRegistry* registry = new ProfileRegistry;  // scopes may run during exit
        return *registry;
    }

    ProfileThread& this_thread()
    {
        if (!t_thread) {
            std::lock_guard guard(m_lock);
            m_threads.push_back(std::make_unique<ProfileThread>());
            t_thread = m_threads.back().get();
        }
        return *t_thread;
    }

    std::vector<ProfileThread*> threads()
    {
        std::lock_guard guard(m_lock);
        std::vector<ProfileThread*> list;
        for (const auto& thread : m_threads)
            list.push_back(thread.get());
        return list;
    }

    static void reset(ProfileNode& node)
    {
        node.percent = 0.0;
        node.total = node.overhead_below = node.overhead = 0;
        node.count = 0;
        for (auto& [name, child] : node.children)
            reset(*child);
        if (node.active_scope && node.active_scope->m_active) {
            node.count = 1;
            node.active_scope->m_timer.restart();
        }
    }

    // A copy of the thread's tree with its open regions counted up to now.
    static std::unique_ptr<ProfileNode> snapshot(ProfileThread& thread)
    {
        std::lock_guard guard(thread.lock);
        for (auto& [name, child] : thread.root.children)
            if (child->active_scope)
                child->active_scope->accumulate();
        return thread.root.copy();
    }

private:
    std::mutex m_lock;
    std::vector<std::unique_ptr<ProfileThread>> m_threads;
};

ProfileScope::ProfileScope(const char* name, bool mark, bool at_root)
    : m_name(name), m_thread(&ProfileRegistry::instance().this_thread())
{
    enter(mark, at_root);
}

ProfileScope::~ProfileScope()
{
    leave();
}

// Two clock readings each for entering and leaving: the bookkeeping's start and end, the
// end being also where the region's time starts (and the start where it ends).
void ProfileScope::enter(bool mark, bool at_root)
{
    const std::uint64_t begin = profile_ticks();
    std::unique_lock guard(m_thread->lock);
    m_outer = m_thread->top;
    m_thread->top = this;
    ProfileNode& parent = (!m_outer || at_root) ? m_thread->root : *m_outer->m_node;
    m_node = &parent.child(m_name);
    m_node->active_scope = this;

    if (!g_calibrated.load(std::memory_order_relaxed) && !g_calibrated.exchange(true)) {
        guard.unlock();  // the trial scopes take the lock themselves
        calibrate();
        guard.lock();
    }
    if (mark && !m_node->marked) {
        m_node->marked = true;
        for (ProfileScope* scope = m_outer; scope && !scope->m_node->marked_below; scope = scope->m_outer)
            scope->m_node->marked_below = true;
    }
    ++m_node->count;
    m_active = true;
    const std::uint64_t end = profile_ticks();
    m_node->overhead += g_scope_cost.load(std::memory_order_relaxed) + (end - begin);
    m_timer.restart_at(end);  // the region's time starts after the bookkeeping
}

void ProfileScope::leave()
{
    const std::uint64_t begin = profile_ticks();
    std::lock_guard guard(m_thread->lock);
    if (m_active) {
        // The report may have counted the region up to a moment after `begin`.
        m_node->total += m_timer.elapsed_until(begin);
        m_node->active_scope = nullptr;
        m_thread->top = m_outer;
        m_active = false;
    }
    m_node->overhead += profile_ticks() - begin;
}

// The cost of a scope that its own measurement cannot see (the clock reads around it, the
// calls), averaged over trial scopes nested under this one.
void ProfileScope::calibrate()
{
    g_scope_cost.store(0);
    const ProfileTimer trials;
    for (int i = 0; i < kCalibrationScopes; ++i)
        ProfileScope trial(kCalibrationName);
    const std::uint64_t elapsed = trials.elapsed();
    std::lock_guard guard(m_thread->lock);
    ProfileNode& trial_node = m_node->child(kCalibrationName);
    const std::uint64_t measured = trial_node.overhead;
    g_scope_cost.store(elapsed > measured ? (elapsed - measured) / kCalibrationScopes : 0);
    // The trials ran inside this scope's entering, which charges their whole cost to this
    // node; charged to the trial node as well, it would be taken out of this region's time.
    trial_node.total = 0;
    trial_node.overhead = 0;
}

void ProfileScope::accumulate()
{
    const ProfileTimer cost;
    if (m_active) {
        m_node->total += m_timer.elapsed();
        for (auto& [name, child] : m_node->children)
            if (child->active_scope)
                child->active_scope->accumulate();
        m_timer.restart();
    }
    m_node->overhead += cost.elapsed();
}

void profiler_reset()
{
    for (ProfileThread* thread : ProfileRegistry::instance().threads()) {
        std::lock_guard guard(thread->lock);
        ProfileRegistry::reset(thread->root);
    }
}

void profiler_write_report(std::ostream& out, float threshold)
{
    for (ProfileThread* thread : ProfileRegistry::instance().threads()) {
        const std::unique_ptr<ProfileNode> tree = ProfileRegistry::snapshot(*thread);
        prepare_profile_tree(*tree);
        write_profile_tree(out, *tree, threshold, profile_ticks_per_second());
    }
}

void profiler_write_report(float threshold)
{
    std::ofstream out("profile.log", std::ios::out | std::ios::trunc);
    if (!out) {
        warning_log << "cannot create \"profile.log\"" << std::endl;
        return;
    }
    profiler_write_report(out, threshold);
}

}  // namespace kovra
