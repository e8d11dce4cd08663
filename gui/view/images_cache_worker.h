#pragma once
// The level loading worker: on a thread of its own it builds the image caches of every object
// renderer of a renderer list, one renderer at a time with a 1 ms pause after each, while the
// main thread shows the loading progress. Play starts only after join(); until then the main
// thread must neither draw nor update the renderers (their drawers refuse, reporting it).

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace kovra::game::gui {

class BasicGameRenderer;

class ImagesCacheWorker {
public:
    // Copies the list: renderers added later are not built here (their first draw builds them).
    explicit ImagesCacheWorker(std::vector<std::shared_ptr<BasicGameRenderer>> renderers);
    // Stops and joins.
    ~ImagesCacheWorker();
    ImagesCacheWorker(const ImagesCacheWorker&) = delete;
    ImagesCacheWorker& operator=(const ImagesCacheWorker&) = delete;

    void start();
    // Asks the worker to stop after the renderer it is building.
    void stop() { m_stop = true; }
    // Waits for the worker without a time limit.
    void join();
    // Renderers done so far (of any kind), and whether all are.
    [[nodiscard]] std::size_t done() const { return m_done; }
    [[nodiscard]] std::size_t total() const { return m_renderers.size(); }
    [[nodiscard]] bool finished() const { return m_done == m_renderers.size(); }

private:
    void run();

    std::vector<std::shared_ptr<BasicGameRenderer>> m_renderers;
    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_done{0};
    std::thread m_thread;
};

}  // namespace kovra::game::gui
