/*
 * Runs the pipe board: builds one piece per cell, turns the piece under the mouse and answers
 * where the water flows. Connection questions are traced afresh from the pieces' current
 * rotations, so no flow result is stored that a turn could make stale. The pieces hold a reference
 * to the board and ask it for settings, pictures and supply. Without settings, before create or
 * after clear, the queries answer false or null.
 */
#include "minigames/pipe/pipe_connection.h"

#include "minigames/common/grid_cell.h"

#include "minigames/common/game_image_cache.h"
#include "minigames/pipe/pipe_element.h"
#include "minigames/pipe/pipe_settings.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"

#include "platform/random.h"


namespace kovra::pipe {

namespace {

// The limit matters for boards that no shuffle can change, such as one with only fixed pieces or
// with no pairs to connect.
constexpr int max_shuffles = 10;

}  // namespace

struct PipeConnection::Impl {
    minigames::GameMedia media;
    std::shared_ptr<PipeSettings> settings;
    // Row by row, so a cell's index is also its place here; element_under_mouse relies on this
    // order.
    std::vector<std::shared_ptr<PipeElement>> elements;
    minigames::GameImageCache image_cache;  // kept across clear

    [[nodiscard]] FlowPiece piece_at(std::size_t index) const
    {
        // An index past the end gives a default piece, so a trace never reads outside the board.
        return index < elements.size() ? elements[index]->flow() : FlowPiece{};
    }
};

PipeConnection::PipeConnection(minigames::GameMedia media) : m(std::make_unique<Impl>())
{
    m->media = std::move(media);
}

const minigames::GameMedia& PipeConnection::media() const { return m->media; }
PipeConnection::~PipeConnection() = default;

void PipeConnection::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    // Clearing first means that rejected settings leave an empty board, not the previous game.
    clear();
    m->settings = std::dynamic_pointer_cast<PipeSettings>(settings);
    if (!m->settings) {
        error_log << "EXPECT: the pipe game was given settings of another game" << std::endl;
        return;
    }
    const PipeSettings& s = *m->settings;
    for (int row = 0; row < s.rows(); ++row) {
        for (int column = 0; column < s.columns(); ++column) {
            const math::Point2i cell{column, row};
            const PipeCell& record = s.cells[static_cast<std::size_t>(s.cell_index(cell))];
            const bool rotatable = record.situation < 0;
            const int rotation = rotatable ? platform::rand() % 4 : record.situation;
            // A negative element turns into a huge unsigned number, so it falls back to type 0
            // just like one that is too large.
            const std::size_t type = static_cast<std::size_t>(record.element) < s.elements.size()
                                         ? static_cast<std::size_t>(record.element)
                                         : 0;
            m->elements.push_back(std::make_shared<PipeElement>(*this, cell, s.elements[type], rotation, rotatable));
        }
    }
    // This can only run once all pieces exist, since is_complete traces the whole board. Fixed
    // pieces keep their rotation.
    for (int shuffle = 0; shuffle < max_shuffles && is_complete(); ++shuffle) {
        for (const auto& piece : m->elements) {
            if (piece->is_rotatable())
                piece->set_rotation(platform::rand() % 4);
        }
    }
}

void PipeConnection::clear()
{
    m->elements.clear();
    m->settings.reset();
}

const PipeSettings& PipeConnection::settings() const { return *m->settings; }

const std::vector<std::shared_ptr<PipeElement>>& PipeConnection::elements() const { return m->elements; }

std::shared_ptr<Tulo::Image> PipeConnection::image(const std::string& path)
{
    return m->image_cache.get(path);
}

void PipeConnection::draw(Tulo::Graphics* g)
{
    // Idle pieces go first so that a piece in motion is painted over its neighbours, whatever its
    // place in the list.
    for (const auto& piece : m->elements) {
        if (piece->state() == PipeElement::idle)
            piece->draw(g);
    }
    for (const auto& piece : m->elements) {
        if (piece->state() != PipeElement::idle)
            piece->draw(g);
    }
}

bool PipeConnection::is_reachable(math::Point2i source, math::Point2i target, TargetTest test) const
{
    if (!m->settings)
        return false;
    return trace_flow(
        m->settings->rows(), m->settings->columns(), [this](std::size_t i) { return m->piece_at(i); }, source, target,
        test);
}

bool PipeConnection::is_complete()
{
    if (!m->settings)
        return false;
    // Every pair has to connect, so a list without pairs counts as complete.
    for (const auto& [source, target] : m->settings->need_connect) {
        if (!is_reachable(source, target, TargetTest::end))
            return false;
    }
    return true;
}

bool PipeConnection::is_supplied(math::Point2i cell) const
{
    if (!m->settings)
        return false;
    // One source is enough here, and the water may enter by any opening, whereas completion asks
    // for an end.
    for (const auto& pair : m->settings->need_connect) {
        if (is_reachable(pair.first, cell, TargetTest::opening))
            return true;
    }
    return false;
}

PipeElement* PipeConnection::element_under_mouse() const
{
    if (!m->settings)
        return nullptr;
    const PipeSettings& s = *m->settings;
    const int index = minigames::grid_cell_index(s.mouse(), s.pos, s.element_size, s.rows(), s.columns());
    // A negative index means the mouse is off the board. The pointer is borrowed from the list and
    // lasts until clear.
    return index < 0 ? nullptr : m->elements[static_cast<std::size_t>(index)].get();
}

void PipeConnection::on_update(float dt)
{
    ProfileScope scope("PipeConnection::update()");
    for (const auto& piece : m->elements)
        piece->update(dt);
}

void PipeConnection::on_lbutton_down()
{
    if (PipeElement* piece = element_under_mouse())
        (void)piece->turn(PipeElement::clockwise);
}

void PipeConnection::on_rbutton_down()
{
    if (PipeElement* piece = element_under_mouse())
        (void)piece->turn(PipeElement::counter_clockwise);
}

}  // namespace kovra::pipe
