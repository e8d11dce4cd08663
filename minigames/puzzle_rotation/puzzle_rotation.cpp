/*
 * Builds a board of tiles from the settings, shares one picture cache among them and hands mouse
 * presses to the tile under the cursor. create() stores the settings before it makes tiles,
 * because a tile's constructor calls back into settings() and image(). update and draw then pass
 * over m_elements, where each tile runs its own movement. No solved flag is kept: completion is
 * worked out from the tiles at every call.
 */
#include "minigames/puzzle_rotation/puzzle_rotation.h"

#include "minigames/common/grid_cell.h"
#include "minigames/puzzle_rotation/puzzle_rotation_element.h"
#include "minigames/puzzle_rotation/puzzle_rotation_settings.h"

#include "framework/image/graphics.h"
#include "framework/image/image_host.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "platform/random.h"

#include <algorithm>

namespace kovra::puzzle_rotation {

namespace {

// The low two bits of the generator's next number.
int random_orientation() { return platform::rand() & 3; }

// Asked anew at each call, so a change of display mode reaches tiles that are already moving.
// Without a host the answer is no.
bool image_host_is_3d()
{
    const Tulo::ImageHost* host = Tulo::GetDefaultImageHost();
    return host && host->IsDisplay3D();
}

}  // namespace

// An empty display_3d falls back to the image host; a test can pass its own answer instead.
PuzzleRotation::PuzzleRotation(minigames::GameMedia media, std::function<bool()> display_3d)
    : m_media(std::move(media)), m_display_3d(display_3d ? std::move(display_3d) : image_host_is_3d)
{
}

PuzzleRotation::~PuzzleRotation() = default;

void PuzzleRotation::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    // Comes before the cast, so refused settings leave an empty game and not the previous board.
    clear();
    auto own = std::dynamic_pointer_cast<PuzzleRotationSettings>(settings);
    if (!KOVRA_EXPECT(own))
        return;
    m_settings = std::move(own);
    // Rows on the outside give the row-major order that element_at_mouse() indexes: with 3
    // columns, column 1 of row 1 lands at index 4.
    for (int row = 0; row < m_settings->rows(); ++row)
        for (int column = 0; column < m_settings->columns(); ++column)
            m_elements.push_back(std::make_shared<PuzzleRotationElement>(*this, math::Point2<int>{column, row},
                                                                         random_orientation()));
    // The bound ends the loop even when every draw comes out solved, which a 1 x 1 board does with
    // one draw in four.
    for (int i = 0; i < 10 && is_complete(); ++i)
        shuffle();
}

void PuzzleRotation::clear()
{
    // The tiles go with the settings they read: a cleared game is empty.
    m_elements.clear();
    m_settings.reset();
    m_images.clear();
}

// Changes orientations but not states, so it belongs before any press, while all tiles rest.
void PuzzleRotation::shuffle()
{
    for (const auto& element : m_elements)
        element->set_orientation(random_orientation());
}

// Valid only between a successful create() and clear(); m_settings is null otherwise.
const PuzzleRotationSettings& PuzzleRotation::settings() const { return *m_settings; }

std::shared_ptr<Tulo::Image> PuzzleRotation::image(const std::string& path)
{
    const auto found = m_images.find(path);
    if (found != m_images.end())
        return found->second;
    // A null result is stored too, so a missing picture is not asked for again on each frame.
    return m_images[path] = m_media.image(path, true);
}

void PuzzleRotation::play_sound(const std::string& path) const { m_media.sound(path, false); }

bool PuzzleRotation::display_3d() const { return m_display_3d(); }

PuzzleRotationElement* PuzzleRotation::element_at_mouse() const
{
    if (!m_settings)
        return nullptr;
    const PuzzleRotationSettings& s = *m_settings;
    const int index = minigames::grid_cell_index(s.mouse(), s.board_pos, s.cell_size, s.rows(), s.columns());
    // A negative index means that no cell holds the mouse.
    return index >= 0 && static_cast<std::size_t>(index) < m_elements.size()
               ? m_elements[static_cast<std::size_t>(index)].get()
               : nullptr;
}

const std::vector<std::shared_ptr<PuzzleRotationElement>>& PuzzleRotation::elements() const { return m_elements; }

void PuzzleRotation::draw(Tulo::Graphics* graphics)
{
    if (!m_settings)
        return;
    const auto background = image(m_settings->background_path());
    if (m_reports.expect(background != nullptr, "background"))
        graphics->DrawImage(background.get(), 0, 0);
    // Lifted tiles lie over resting ones.
    for (const bool busy : {false, true})
        for (const auto& element : m_elements)
            if ((element->state() != PuzzleRotationElement::resting) == busy)
                element->draw(graphics);
}

bool PuzzleRotation::is_complete()
{
    // The settings test matters for an empty game: all_of is true for an empty range.
    return m_settings && std::all_of(m_elements.begin(), m_elements.end(), [](const auto& e) {
               return e->state() == PuzzleRotationElement::resting && e->orientation() == 0;
           });
}

void PuzzleRotation::on_update(float dt)
{
    ProfileScope scope("PuzzleRotation::on_update()");
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i]->update(dt);
}

void PuzzleRotation::press(int direction)
{
    // Null outside the board and in an empty game, so past the check m_settings is set and a miss
    // posts no action.
    PuzzleRotationElement* element = element_at_mouse();
    if (!element)
        return;
    element->press(direction);
    m_settings->post_action_23();  // also for a busy tile
}

void PuzzleRotation::on_lbutton_down() { press(PuzzleRotationElement::left_turn); }

void PuzzleRotation::on_rbutton_down() { press(PuzzleRotationElement::right_turn); }

}  // namespace kovra::puzzle_rotation
