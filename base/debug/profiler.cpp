#include "base/debug/profiler.h"

#include "base/log/log.h"
#include "base/debug/profile_node.h"
#include "base/debug/profile_report.h"
#include "base/log/run_log_files.h"

#include <algorithm>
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

    // Zeroes the counters; an open region counts 1 and its time starts now. The owning thread
    // may be entering or leaving at the same moment: then a counter may miss the reset.
    static void reset(ProfileNode& node, std::uint64_t now)
    {
        node.percent = 0.0;
        node.total = 0;
        node.overhead_below = 0;
        node.overhead = 0;
        node.count = 0;
        for (auto& [name, child] : node.children)
            reset(*child, now);
        if (std::uint64_t since = node.open_since.load(); since != 0) {
            node.count = 1;
            node.open_since.compare_exchange_strong(since, now);
        }
    }

    // A copy of the thread's tree with its open regions counted up to now.
    static std::unique_ptr<ProfileNode> snapshot(ProfileThread& thread)
    {
        std::lock_guard guard(thread.lock);
        return thread.root.copy(profile_ticks());
    }

private:
    std::mutex m_lock;
    std::vector<std::unique_ptr<ProfileThread>> m_threads;
};

namespace {

// The first scope of a thread registers it; kept out of line so that every other entry stays short.
[[gnu::noinline, gnu::cold]] ProfileThread* register_this_thread()
{
    return &ProfileRegistry::instance().this_thread();
}

}  // namespace

ProfileScope::ProfileScope(const char* name, bool mark, bool at_root)
    : m_name(name), m_thread(t_thread ? t_thread : register_this_thread())
{
    enter(mark, at_root);
}

ProfileScope::~ProfileScope()
{
    leave();
}

namespace {

// The child of parent for a name, as the owning thread enters it: the one entered last, else
// looked up, else added under the lock (the report may be walking the tree).
[[gnu::noinline]] ProfileNode& looked_up_child(ProfileThread& thread, ProfileNode& parent, const char* name)
{
    ProfileNode* node = nullptr;
    if (const auto found = parent.children.find(name); found != parent.children.end()) {
        node = found->second.get();
    } else {
        std::lock_guard guard(thread.lock);
        node = &parent.child(name);
    }
    parent.last_name = name;
    parent.last_child = node;
    return *node;
}

inline ProfileNode& entered_child(ProfileThread& thread, ProfileNode& parent, const char* name)
{
    if (parent.last_name == name && parent.last_child)
        return *parent.last_child;
    return looked_up_child(thread, parent, name);
}

// Only the owning thread writes a node's counters, so a relaxed load and store add.
template <class T, class V>
void add_to(std::atomic<T>& counter, V amount)
{
    counter.store(counter.load(std::memory_order_relaxed) + static_cast<T>(amount), std::memory_order_relaxed);
}

}  // namespace

// One clock reading each for entering and leaving, where the region's time starts and ends; the
// bookkeeping around them is the calibrated cost charged to the region on each entry. The reading
// on entering comes first: the clock waits for the loads before it, and the bookkeeping's loads
// would lengthen that wait.
void ProfileScope::enter(bool mark, bool at_root)
{
    std::uint64_t start = profile_ticks();
    m_outer = m_thread->top;
    m_thread->top = this;
    ProfileNode& parent = (!m_outer || at_root) ? m_thread->root : *m_outer->m_node;
    m_node = &entered_child(*m_thread, parent, m_name);

    if (!g_calibrated.load(std::memory_order_relaxed) && !g_calibrated.exchange(true)) {
        calibrate();
        start = profile_ticks();  // the trials are not this region's time
    }
    ProfileNode& node = *m_node;
    if (mark && !node.marked.load(std::memory_order_relaxed)) {
        node.marked = true;
        for (ProfileScope* scope = m_outer; scope && !scope->m_node->marked_below; scope = scope->m_outer)
            scope->m_node->marked_below = true;
    }
    add_to(node.count, 1);
    add_to(node.overhead, g_scope_cost.load(std::memory_order_relaxed));
    m_outer_open_since = node.open_since.load(std::memory_order_relaxed);
    m_active = true;
    node.open_since.store(std::max<std::uint64_t>(start, 1), std::memory_order_relaxed);
}

void ProfileScope::leave()
{
    const std::uint64_t end = profile_ticks();
    if (!m_active)
        return;
    // A reset may have moved the start on since the entry.
    ProfileNode& node = *m_node;
    const std::uint64_t since = node.open_since.load(std::memory_order_relaxed);
    add_to(node.total, end > since ? end - since : 0);
    node.open_since.store(m_outer_open_since, std::memory_order_relaxed);
    m_thread->top = m_outer;
    m_active = false;
}

// The cost of a scope that its own time does not hold (the clock reads, the bookkeeping, the
// calls), averaged over trial scopes nested under this one.
void ProfileScope::calibrate()
{
    g_scope_cost.store(0);
    const ProfileTimer trials;
    for (int i = 0; i < kCalibrationScopes; ++i)
        ProfileScope trial(kCalibrationName);
    const std::uint64_t elapsed = trials.elapsed();
    ProfileNode& trial_node = entered_child(*m_thread, *m_node, kCalibrationName);
    const std::uint64_t measured = trial_node.overhead;
    g_scope_cost.store(elapsed > measured ? (elapsed - measured) / kCalibrationScopes : 0);
    // The trials ran inside this scope's entering, before its time starts; charged to the trial
    // node as well, they would be taken out of this region's time.
    trial_node.total = 0;
    trial_node.overhead = 0;
}

void profiler_reset()
{
    for (ProfileThread* thread : ProfileRegistry::instance().threads()) {
        std::lock_guard guard(thread->lock);
        ProfileRegistry::reset(thread->root, profile_ticks());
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
    const std::string& path = run_log_files().profile;
    std::ofstream out;
    if (!path.empty())
        out.open(path, std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        warning_log << "cannot create \"" << (path.empty() ? "profile.log" : path) << "\"" << std::endl;
        return;
    }
    profiler_write_report(out, threshold);
}

}  // namespace kovra
