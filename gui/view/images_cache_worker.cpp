/*
 * Builds image caches for a copied renderer list on a background thread, with an atomic flag
 * carrying the stop request in and an atomic counter carrying progress out.
 */
#include "gui/view/images_cache_worker.h"

#include "gui/view/obj_renderer.h"

#include <chrono>

namespace kovra::game::gui {

ImagesCacheWorker::ImagesCacheWorker(std::vector<std::shared_ptr<BasicGameRenderer>> renderers)
    : m_renderers(std::move(renderers))
{
}

ImagesCacheWorker::~ImagesCacheWorker()
{
    stop();
    join();
}

void ImagesCacheWorker::start()
{
    // Assigning over a joinable std::thread ends the program, so a second start does nothing until
    // join().
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void ImagesCacheWorker::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ImagesCacheWorker::run()
{
    for (const auto& renderer : m_renderers) {
        if (m_stop)
            return;
        if (auto* obj_renderer = dynamic_cast<ObjRenderer*>(renderer.get()))
            obj_renderer->create_images_cache();
        ++m_done;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace kovra::game::gui
