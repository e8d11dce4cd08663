/*
 * Owns the settings, the key and the door handle, and passes events between them. Input goes to
 * the key, which judges its own position and calls back on_key_success() or on_key_foul(); these
 * start the handle's movements. Both parts read the settings through this object, so the entry
 * points check that settings exist before using them: clear() drops the settings but leaves the
 * parts alive.
 */
#include "minigames/pick_lock/pick_lock.h"

#include "minigames/common/game_media.h"
#include "minigames/common/image_cache.h"
#include "minigames/common/minigame_config.h"
#include "minigames/pick_lock/pick_lock_door_handle.h"
#include "minigames/pick_lock/pick_lock_key.h"
#include "minigames/pick_lock/pick_lock_settings.h"

#include "framework/image/graphics.h"
#include "framework/image/image.h"

#include "base/debug/profiler.h"
#include "base/log/report.h"

namespace kovra::pick_lock {

struct PickLock::Impl {
    minigames::GameMedia media;
    minigames::ImageCache images;
    std::shared_ptr<PickLockSettings> settings;
    std::shared_ptr<PickLockKey> key;
    std::shared_ptr<PickLockDoorHandle> door_handle;
    std::shared_ptr<Tulo::Image> background;
    std::shared_ptr<Tulo::Image> front;
};

PickLock::PickLock(minigames::GameMedia media) : m(std::make_unique<Impl>())
{
    m->media = std::move(media);
}

PickLock::~PickLock()
{
    // The handle and the key refer back to this game and use its settings and pictures, so they
    // are released first.
    m->door_handle.reset();
    m->key.reset();
    m->settings.reset();
    m->background.reset();
    m->front.reset();
    m->images.clear();
}

void PickLock::create(const std::shared_ptr<corvel::MiniGameSettingsBase>& settings)
{
    clear();
    m->door_handle.reset();
    m->key.reset();
    // The cast gives null for settings of another type and for a null argument; both end in the
    // report below.
    m->settings = std::dynamic_pointer_cast<PickLockSettings>(settings);
    if (!m->settings) {
        report_expectation("the pick lock was given settings of another game");
        return;
    }
    m->background = image(m->settings->background_path());
    m->front = image(m->settings->background_1_path());
    // The settings must be stored by now, because both constructors read them. The key is built
    // first and already announces its first phase, at a time when door_handle() is still null.
    m->key = std::make_shared<PickLockKey>(*this);
    m->door_handle = std::make_shared<PickLockDoorHandle>(*this);
}

void PickLock::clear() { m->settings.reset(); }

// Must not be called without settings: the pointer is dereferenced unchecked.
const PickLockSettings& PickLock::settings() const { return *m->settings; }

PickLockPlane* PickLock::pick_lock_plane() { return m->settings ? &m->settings->pick_lock_plane : nullptr; }

std::shared_ptr<Tulo::Image> PickLock::image(const std::string& path) { return minigames::get_image(m->images, path); }

PickLockKey* PickLock::key() const { return m->key.get(); }

PickLockDoorHandle* PickLock::door_handle() const { return m->door_handle.get(); }

void PickLock::play_sound(const std::string& path) { m->media.sound(path); }

void PickLock::on_key_success()
{
    play_sound("data/sound/game/PickLock/success_lock_click");
    if (m->door_handle)
        m->door_handle->start_success_click();
}

void PickLock::on_key_foul()
{
    if (m->door_handle)
        m->door_handle->start_foul();
}

bool PickLock::is_complete()
{
    if (!m->key || !m->door_handle || !m->settings)
        return false;
    // The last push raises the counter at once, but the handle is then still clicking. With 3
    // iterations the game is complete when the counter is 3 and the handle is back at rest.
    return m->key->counter() >= m->settings->pick_iterations.size() && !m->door_handle->is_busy();
}

void PickLock::on_update(float dt)
{
    ProfileScope scope("PickLock::on_update()");
    if (!m->settings || !m->key || !m->door_handle)
        return;
    // The key moves first, so a warning, success or foul it causes now already moves the handle in
    // this update.
    m->key->update(dt);
    m->door_handle->update(dt);
}

void PickLock::on_lbutton_down()
{
    if (m->settings && m->key)
        m->key->on_lbutton_down();
}

void PickLock::on_lbutton_up()
{
    if (m->settings && m->key)
        m->key->on_lbutton_up();
}

void PickLock::draw(Tulo::Graphics* graphics)
{
    if (!m->settings || !m->key || !m->door_handle || !graphics)
        return;
    const PickLockSettings& s = *m->settings;
    if (m->background)
        graphics->DrawImage(m->background.get(), 0, 0);
    // The order is the stacking order: the front picture covers the key and the handle, and the
    // debug drawing lies on top.
    m->door_handle->draw(graphics);
    m->key->draw(graphics);
    if (m->front)
        graphics->DrawImage(m->front.get(), s.background_1_pos.x(), s.background_1_pos.y());
    if (minigames::cheating.value())
        s.pick_lock_plane.draw_debug(*graphics);
}

}  // namespace kovra::pick_lock
