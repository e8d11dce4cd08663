/*
 * Runs the puzzle: create loads the pictures, cuts them into pieces and scatters these in the
 * bands around the board, after which updates, clicks and draws are passed on to them. The pieces
 * call back through their Puzzle reference for settings, mouse and sound. The ready flag is set
 * once everything is built; until then draw and keep_loose_pieces_within do nothing and
 * is_complete is false. The order of the list is the drawing order within each pass, and the mouse
 * search walks it backwards.
 */
#include "minigames/puzzle/puzzle.h"

#include "minigames/common/image_cache.h"
#include "minigames/common/minigame_config.h"
#include "minigames/common/zones.h"
#include "minigames/puzzle/piece.h"
#include "minigames/puzzle/piece_cutter.h"
#include "minigames/puzzle/puzzle_settings.h"

#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"
#include "framework/image/memory_image.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"
#include "base/text/to_string.h"

#include <algorithm>

namespace kovra::puzzle {

namespace {

std::shared_ptr<ZoneBox> band(float left, float top, float right, float bottom)
{
    auto box = std::make_shared<ZoneBox>();
    box->set_rect({left, top, right, bottom});
    return box;
}

}  // namespace

struct Puzzle::Impl {
    std::shared_ptr<PuzzleSettings> settings;
    std::shared_ptr<Tulo::Image> board;
    std::vector<std::shared_ptr<Piece>> pieces;
    bool ready = false;

    // Where a piece starts: a random point of a band around the board, the piece wholly inside
    // it where the band is large enough. Without a band of any area, on its place (still loose).
    static math::Point2<int> scatter_position(const ZoneCompound& area, const Piece& piece)
    {
        const auto zone = std::dynamic_pointer_cast<ZoneBox>(area.random_zone());
        if (!zone)
            return piece.home();
        // The right and bottom limits give way by the piece's size: a band from x 0 to 200 and a
        // piece 60 wide leave 0 to 140. For a piece larger than the band the range shrinks to the
        // band's left or top edge.
        math::Rect2<float> r = zone->rect();
        r = {r.left(), r.top(), std::max(r.left(), r.right() - static_cast<float>(piece.image()->GetWidth())),
             std::max(r.top(), r.bottom() - static_cast<float>(piece.image()->GetHeight()))};
        ZoneBox fitted;
        fitted.set_rect(r);
        const math::Point2<float> p = fitted.random_point();
        return {static_cast<int>(p.x()), static_cast<int>(p.y())};
    }

    // Needs the settings in place first, since Piece::home asks the owner for image_pos.
    void build_pieces(Puzzle& owner, const minigames::GameMedia& media)
    {
        const PuzzleSettings& s = *settings;
        board = media.image(s.back_fname, true);
        const auto picture = std::dynamic_pointer_cast<Tulo::MemoryImage>(media.image(s.image_fname, true));
        const auto mask = std::dynamic_pointer_cast<Tulo::MemoryImage>(media.image(s.mask_fname, true));
        // The scatter area needs the board's size and the cut needs both pictures' pixels.
        if (!KOVRA_EXPECT(board && picture && mask))
            return;
        const auto bw = static_cast<float>(board->GetWidth());
        const auto bh = static_cast<float>(board->GetHeight());
        const auto ix = static_cast<float>(s.image_pos.x());
        const auto iy = static_cast<float>(s.image_pos.y());
        const auto sw = static_cast<float>(s.screen_size.x());
        const auto sh = static_cast<float>(s.screen_size.y());
        // For a screen of 800 x 600 and a board of 600 x 400 at (100, 50), the bands above and
        // below span the full width, y 0 to 50 and 450 to 600. Left is x 0 to 100 and right 700 to
        // 800, both as high as the board. A board touching a screen edge leaves that band without
        // area.
        ZoneCompound area;
        area.add(band(0, 0, sw, iy));             // above
        area.add(band(0, iy + bh, sw, sh));       // below
        area.add(band(0, iy, ix, iy + bh));       // left
        area.add(band(ix + bw, iy, sw, iy + bh)); // right
        for (auto& piece : cut_pieces(owner, picture, mask, s.shadow_alpha)) {
            piece->set_position(minigames::puzzle_pieces_set_orig_positions.value() ? piece->home_offset()
                                                                                    : scatter_position(area, *piece));
            pieces.push_back(std::move(piece));
        }
        ready = true;
    }
};

Puzzle::Puzzle(minigames::GameMedia media) : m_media(std::move(media)), m(std::make_unique<Impl>()) {}

Puzzle::~Puzzle() = default;

// Starts from an empty game, so a second create that fails does not leave the earlier pieces
// behind.
void Puzzle::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    clear();
    m->settings = std::dynamic_pointer_cast<PuzzleSettings>(settings);
    if (!KOVRA_EXPECT(m->settings))
        return;
    m->build_pieces(*this, m_media);
}

void Puzzle::clear()
{
    m->settings.reset();
    m->board.reset();
    m->pieces.clear();
    m->ready = false;
}

bool Puzzle::ready() const { return m->ready; }

void Puzzle::draw(Tulo::Graphics* graphics)
{
    if (!m->ready)
        return;
    graphics->DrawImage(m->board.get(), m->settings->image_pos.x(), m->settings->image_pos.y());
    // Placed pieces first, so that loose ones always lie above them.
    for (const bool attached : {true, false})
        for (const auto& piece : m->pieces)
            if (piece->is_attached() == attached)
                piece->draw(graphics);
    if (minigames::cheating.value()) {
        corvel::Skin* skin = corvel::Skin::instance();
        if (Tulo::Font* font = skin ? skin->try_font("DebugFont") : nullptr) {
            graphics->SetFont(font);
            graphics->SetColor(Tulo::Color(255, 255, 255, 255));
            const std::string text = "Pieces num: " + to_string(static_cast<int>(m->pieces.size()));
            // Widening char by char is enough here, as the text is plain ASCII.
            graphics->DrawString(std::u16string(text.begin(), text.end()), 50, 50);
        }
    }
}

bool Puzzle::is_complete()
{
    // A dropped piece counts once its glide has ended, not at the release. Pieces settled by the
    // cutter count from the start.
    return m->ready && std::all_of(m->pieces.begin(), m->pieces.end(), [](const auto& p) { return p->is_settled(); });
}

// Must not be called without settings. The pieces that use it are made after create has set them.
const PuzzleSettings& Puzzle::settings() const { return *m->settings; }

math::Point2<int> Puzzle::image_pos() const { return m->settings ? m->settings->image_pos : math::Point2<int>{}; }

void Puzzle::keep_loose_pieces_within(math::Rect2<int> area)
{
    if (!m->ready)
        return;
    // A shift of (-5, 8) widens the box tested below by 5 on the left and by 8 at the bottom.
    const math::Point2<int> shadow = m->settings->shadow_shift;
    for (const auto& piece : m->pieces) {
        if (piece->is_attached())
            continue;
        const math::Point2<int> at = piece->position();
        // The piece's picture and its shadow beside it.
        const int left = at.x() + std::min(0, shadow.x()), top = at.y() + std::min(0, shadow.y());
        const int right = at.x() + piece->image()->GetWidth() + std::max(0, shadow.x());
        const int bottom = at.y() + piece->image()->GetHeight() + std::max(0, shadow.y());
        // First back from the right and bottom, then the left and top have the last word. In an
        // area from x 100 to 500, a picture from 480 to 540 moves by -40 and one from 90 to 150 by
        // 10. One from 100 to 600 is too wide and stays at 100.
        int dx = std::min(0, area.right() - right), dy = std::min(0, area.bottom() - bottom);
        dx = std::max(dx, area.left() - left);
        dy = std::max(dy, area.top() - top);
        piece->set_position({at.x() + dx, at.y() + dy});
    }
}

math::Point2<int> Puzzle::mouse_position() const { return m->settings ? m->settings->mouse() : math::Point2<int>{}; }

std::shared_ptr<Piece> Puzzle::piece_under_mouse() const
{
    const math::Point2<int> mouse = mouse_position();
    // From the back, so that of overlapping loose pieces the one drawn last, on top, is taken.
    for (auto it = m->pieces.rbegin(); it != m->pieces.rend(); ++it)
        if (!(*it)->is_attached() && (*it)->hit_test(mouse))
            return *it;
    return nullptr;
}

void Puzzle::play_sound(const std::string& path) const { m_media.sound(path, false); }

const std::vector<std::shared_ptr<Piece>>& Puzzle::pieces() const { return m->pieces; }

void Puzzle::on_update(float dt)
{
    ProfileScope scope("Puzzle::on_update()");
    for (std::size_t i = 0; i < m->pieces.size(); ++i)
        m->pieces[i]->update(dt);
}

void Puzzle::on_lbutton_down()
{
    if (const auto piece = piece_under_mouse())
        piece->catch_piece();
}

void Puzzle::on_lbutton_up()
{
    // Which piece is held is not stored here: the others return at once from release_piece.
    for (std::size_t i = 0; i < m->pieces.size(); ++i)
        m->pieces[i]->release_piece();
}

}  // namespace kovra::puzzle
