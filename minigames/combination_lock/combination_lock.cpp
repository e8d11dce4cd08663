/*
 * Runs the play of the lock: it builds the row of drums from the settings, passes frame time and
 * clicks on to them and compares what they show with the combination text. The settings pointer is
 * the switch for the whole game, so drawing, updating, clicking and checking do nothing while it
 * is null. A click starts a turn, later updates bring it to its end, and an accepted check latches
 * the complete flag and starts the opening animation. From then on clicks are ignored, and the end
 * of that animation completes the game.
 */
#include "minigames/combination_lock/combination_lock.h"

#include "minigames/combination_lock/combination_lock_roller.h"
#include "minigames/combination_lock/combination_lock_settings.h"
#include "minigames/common/game_image_cache.h"

#include "corvel/controls/animation_spot.h"
#include "corvel/skins/skin.h"

#include "framework/image/graphics.h"

#include "base/log/log.h"
#include "base/debug/profiler.h"


namespace kovra::combination_lock {

namespace {

// A missing language text is taken as empty (the skin would answer with the key itself).
std::u16string language_text(const std::string& key)
{
    const corvel::Skin* skin = corvel::Skin::instance();
    return skin && skin->exists(key) ? skin->text(key) : std::u16string();
}

}  // namespace

struct CombinationLock::Impl {
    std::shared_ptr<CombinationLockSettings> settings;
    minigames::GameImageCache image_cache;
    // A drum keeps a reference to the game that made it, so one handed out through rollers() must
    // not outlive the game.
    std::vector<std::shared_ptr<CombinationLockRoller>> rollers;
    bool complete = false;
    corvel::AnimationSpot complete_animation;
    std::shared_ptr<Tulo::Image> complete_picture;  // the spot only points to it
};

CombinationLock::CombinationLock() : m(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
CombinationLock::~CombinationLock() = default;

void CombinationLock::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    clear();
    // clear keeps the drums, so without this a second create would append new drums to the old
    // row.
    m->rollers.clear();
    m->settings = std::dynamic_pointer_cast<CombinationLockSettings>(settings);
    if (!m->settings) {
        error_log << "EXPECT: the combination lock was given settings of another game" << std::endl;
        return;
    }
    const CombinationLockSettings& s = *m->settings;
    for (std::size_t n = 0; n < s.roller_positions.size(); ++n) {
        // With lang_xml_path "menu/lock" and n = 1 the key is "menu/lock/rollers/roller1". A drum
        // with a missing text is still added, so drum n keeps matching position n and character n.
        const std::u16string symbols = language_text(s.lang_xml_path + "/rollers/roller" + std::to_string(n));
        // The drum's constructor calls back into settings() and image(), so m->settings has to be
        // set before this loop.
        m->rollers.push_back(std::make_shared<CombinationLockRoller>(*this, static_cast<int>(n), symbols));
    }
    corvel::AnimationSpot& opening = m->complete_animation;
    m->complete_picture = image(s.complete_animation.image_path);
    if (m->complete_picture)
        opening.set_animation(m->complete_picture.get());
    opening.set_play_time(s.complete_animation.play_time);
    opening.set_loop(false);
    opening.set_position(s.complete_animation.position);
    opening.set_suppressed(false);
}

void CombinationLock::clear()
{
    m->settings.reset();
    m->image_cache.clear();
    m->complete = false;
}

// Dereferences without a test, so it may be called only between a successful create and the next
// clear.
const CombinationLockSettings& CombinationLock::settings() const { return *m->settings; }

const std::vector<std::shared_ptr<CombinationLockRoller>>& CombinationLock::rollers() const { return m->rollers; }

std::shared_ptr<Tulo::Image> CombinationLock::image(const std::string& path)
{
    return m->image_cache.get(path);
}

std::u16string CombinationLock::combination() const
{
    return m->settings ? language_text(m->settings->lang_xml_path) : std::u16string();
}

bool CombinationLock::is_combination_set() const
{
    const std::u16string wanted = combination();
    if (wanted.empty())
        error_log << "EXPECT: !str_dst.empty()" << std::endl;
    for (std::size_t n = 0; n < m->rollers.size(); ++n) {
        const CombinationLockRoller& roller = *m->rollers[n];
        // A turning drum keeps its old index until the turn ends, so comparing it now would judge
        // the symbol that is leaving.
        if (roller.state() == CombinationLockRoller::turning)
            return false;
        const int k = roller.symbol_index();
        // A drum without symbols has index -1 and ends the comparison here.
        if (k < 0 || static_cast<std::size_t>(k) >= roller.symbols().size()) {
            error_log << "EXPECT: (UInt)char_index < roller_chars_.size()" << std::endl;
            return false;
        }
        // The length test comes first to guard wanted[n]. Characters beyond the last drum are not
        // compared.
        if (n >= wanted.size() || roller.symbols()[static_cast<std::size_t>(k)] != wanted[n])
            return false;
    }
    return true;
}

void CombinationLock::check()
{
    // The complete flag is tested first, so a repeated check does not restart the opening.
    if (m->complete || !m->settings || !is_combination_set())
        return;
    m->complete = true;
    m->complete_animation.play();
}

bool CombinationLock::is_accepted() const { return m->complete; }

// The flag is needed too, because the animation is also not playing before it has been started.
bool CombinationLock::is_complete() { return m->complete && !m->complete_animation.is_playing(); }

void CombinationLock::draw(Tulo::Graphics* g)
{
    if (!m->settings)
        return;
    if (const std::shared_ptr<Tulo::Image> background = image(m->settings->background))
        g->DrawImage(background.get(), 0, 0);
    for (const auto& roller : m->rollers)
        roller->draw(g);
    m->complete_animation.draw(g);
}

void CombinationLock::on_update(float dt)
{
    ProfileScope scope("CombinationLock::on_update()");
    if (!m->settings)
        return;  // cleared: the drums stay but have nothing to turn by
    for (const auto& roller : m->rollers)
        roller->update(dt);
    m->complete_animation.update(dt);
}

void CombinationLock::on_lbutton_down()
{
    if (m->complete || !m->settings)
        return;
    const math::Point2i mouse = m->settings->mouse();
    for (const auto& roller : m->rollers) {
        if (roller->rect().contains(mouse)) {
            // The first drum in row order that contains the mouse takes the click, so one click
            // turns one drum.
            roller->turn();
            return;
        }
    }
}

}  // namespace kovra::combination_lock
