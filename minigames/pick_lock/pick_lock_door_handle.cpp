/*
 * Maps the lock's progress to a frame number and moves the shown frame there over time. A click, a
 * foul or a warning sets the state and starts one movement; update() advances it and returns to
 * rest when it ends. A success or a foul replaces whatever is running, while a warning starts only
 * from rest. The rest frame follows from the click count, so that count must change before the
 * target of a movement is computed.
 */
#include "minigames/pick_lock/pick_lock_door_handle.h"

#include "minigames/pick_lock/pick_lock.h"
#include "minigames/pick_lock/pick_lock_key.h"
#include "minigames/pick_lock/pick_lock_settings.h"

#include "corvel/skins/animation_data.h"
#include "corvel/skins/skin.h"

#include "framework/image/image.h"

#include "base/log/report.h"

#include <algorithm>

namespace kovra::pick_lock {

namespace {

// The skin's frames of the picture (its cel grid or its frame file). A picture loaded by path
// carries neither, so a single frame that is a column of square frames is cut into them.
std::shared_ptr<corvel::AnimationData> frames_of(Tulo::Image& image)
{
    std::shared_ptr<corvel::AnimationData> frames;
    if (corvel::Skin* skin = corvel::Skin::instance())
        frames = skin->animation(&image);
    const int w = image.GetWidth(), h = image.GetHeight();
    // A picture of 64 by 320 becomes 5 frames. A square picture, or one whose height is no
    // multiple of its width, is not cut.
    if ((!frames || frames->frame_count() <= 1) && w > 0 && h > w && h % w == 0)
        frames = std::make_shared<corvel::AnimationRegularData>(image, h / w);
    return frames;
}

}  // namespace

PickLockDoorHandle::PickLockDoorHandle(PickLock& owner) : m_owner(owner)
{
    const PickLockSettings& s = m_owner.settings();
    m_image = m_owner.image(s.door_handle_path());
    if (!m_image)
        report_expectation("m_image");
    if (m_image)
        m_drawer.set_animation(m_image.get(), frames_of(*m_image));
    // With the play time equal to the frame count, one unit of time is one frame, so set_time()
    // takes frame numbers.
    m_drawer.set_play_time(static_cast<float>(m_drawer.frame_count()));
    m_drawer.set_loop(false);
    m_drawer.set_suppressed(false);
    m_drawer.set_position(s.door_handle_params.position);
    m_drawer.play();
    show_frame(base());
    const DoorHandleParams& d = s.door_handle_params;
    // Each iteration clicks twice, once for the turn and once for the push. With 3 warning frames,
    // 5 success frames and 2 iterations the last rest frame is 3 + 5 * 4 = 23, so 24 frames are
    // needed. Too few are reported, and the handle is still built.
    if (d.warning_click_frames + 1 + d.success_click_frames * s.pick_iterations.size() * 2 >
        static_cast<unsigned>(m_drawer.frame_count()))
        report_expectation("settings().door_handle_params.warning_click_frames + 1 + "
                           "settings().door_handle_params.success_click_frames * "
                           "settings().pick_iterations.size() * 2 <= (UInt)m_drawer.frames()");
}

float PickLockDoorHandle::base() const
{
    const DoorHandleParams& d = m_owner.settings().door_handle_params;
    return static_cast<float>(m_clicks * d.success_click_frames + d.warning_click_frames);
}

void PickLockDoorHandle::move(float from, float to, const game::lib::MovementParams& params)
{
    // The half aims at the middle of a frame, so a small rounding error cannot show its neighbour.
    m_movement.start(from + 0.5f, to + 0.5f, params);
}

void PickLockDoorHandle::show_frame(float frame)
{
    m_drawer.set_time(std::min(frame, static_cast<float>(m_drawer.frame_count())));
}

void PickLockDoorHandle::advance(float dt)
{
    m_movement.update(dt);
    m_drawer.set_time(m_movement.value);
}

void PickLockDoorHandle::start_success_click()
{
    // Taken before the count rises: with 3 warning and 5 success frames the first click runs from
    // 3 to 8.
    const float from = base();
    m_state = state_success_click;
    ++m_clicks;
    move(from, base(), m_owner.settings().door_handle_params.success_click_movement);
}

void PickLockDoorHandle::start_foul()
{
    m_state = state_foul;
    m_clicks = 0;
    // Starts at the frame now shown, since a foul can interrupt a shake or a click. The count is
    // already 0, so the target is the first rest frame.
    move(static_cast<float>(m_drawer.current_frame()), base(), m_owner.settings().door_handle_params.foul_movement_params);
}

void PickLockDoorHandle::update(float dt)
{
    const PickLockSettings& s = m_owner.settings();
    const DoorHandleParams& d = s.door_handle_params;
    const PickLockKey* key = m_owner.key();
    // A key that still warns when the shake ends starts another one at the next update.
    if (key && key->is_warning() && m_state == state_resting) {
        m_state = state_warning;
        m_warning_stage = 0;
        move(base(), base() - static_cast<float>(d.warning_click_frames), d.warning_click_movement[0]);
        m_owner.play_sound("data/sound/game/PickLock/lock_click_warning");
    }
    switch (m_state) {
    case state_warning:
        // A warning level of 0.8 plays the shake at 1.8 times its speed; once the key stops
        // warning, it finishes at normal speed.
        advance(dt * (1.0f + (key ? key->warning_level() : 0.0f)));
        if (!m_movement.finished)
            break;
        if (m_warning_stage == 0) {
            m_warning_stage = 1;
            move(base() - static_cast<float>(d.warning_click_frames), base(), d.warning_click_movement[1]);
        } else {
            m_state = state_resting;
            show_frame(base());
            s.warning_finished(key ? key->action() : action_rotation);
        }
        break;
    case state_success_click:
        advance(dt);
        if (m_movement.finished) {
            // The state changes before the callback, so code run by it finds the handle no longer
            // busy.
            m_state = state_resting;
            s.success_click_finished();
        }
        break;
    case state_foul:
        advance(dt);
        // No callback here: the key waits for the handle to rest and then reports the end of the
        // foul itself.
        if (m_movement.finished)
            m_state = state_resting;
        break;
    case state_resting:
        break;
    }
}

void PickLockDoorHandle::draw(Tulo::Graphics* graphics) { m_drawer.draw_if_visible(graphics); }

}  // namespace kovra::pick_lock
