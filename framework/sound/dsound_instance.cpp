/*
 * One playing copy of a loaded sound. Create duplicates the source buffer, so several instances of
 * a sound can run at once with their own volume, pan and pitch. Default and instance settings are
 * kept apart and combined whenever one changes. An instance does not delete itself: Discard, or
 * the end of an auto-discard play, marks it, and the manager frees it after asking IsDiscarded.
 * Without a source it has no buffer and stays silent, yet accepts the same calls.
 */
#include "framework/sound/dsound_manager.h"

#include "framework/display/dx_result_names.h"
#include "platform/audio_device.h"
#include "platform/sound_buffer.h"

#include "base/log/log.h"

#include <algorithm>
#include <cmath>

namespace Tulo {

std::unique_ptr<DSoundInstance> DSoundInstance::Create(DSoundManager* manager, std::shared_ptr<platform::SoundBuffer> source)
{
    std::unique_ptr<DSoundInstance> instance(new DSoundInstance(manager, std::move(source)));
    if (instance->sourceBuffer) {
        const platform::HResult result =
            manager->GetDevice()->duplicate_sound_buffer(*instance->sourceBuffer, instance->ownBuffer);
        if (platform::failed(result)) {
            // One sound cannot be played: the game goes on without it.
            kovra::error_log << "a sound cannot be played: duplicating its buffer failed with "
                             << GetDirectXErrorString(result) << std::endl;
            return nullptr;
        }
        std::uint32_t frequency = 0;
        // If the query fails, baseFrequency keeps its initial value.
        if (!platform::failed(instance->ownBuffer->get_frequency(&frequency)))
            instance->baseFrequency = frequency;
    }
    instance->ApplyVolume();
    return instance;
}

DSoundInstance::DSoundInstance(DSoundManager* manager, std::shared_ptr<platform::SoundBuffer> source)
    : manager(manager), sourceBuffer(std::move(source))
{
}

DSoundInstance::~DSoundInstance() = default;

void DSoundInstance::Discard()
{
    Halt();
    discarded = true;
}

void DSoundInstance::SetDefaultVolume(double factor)
{
    defaultVolume = factor;
    ApplyVolume();
}

void DSoundInstance::SetInstanceVolume(double factor)
{
    instanceVolume = factor;
    ApplyVolume();
}

void DSoundInstance::SetDefaultPan(int pan)
{
    defaultPan = pan;
    ApplyPan();
}

void DSoundInstance::SetInstancePan(int pan)
{
    instancePan = pan;
    ApplyPan();
}

void DSoundInstance::ApplyVolume()
{
    // Three factors multiply, 0.5 * 0.5 * 1.0 = 0.25 for example, and ToAttenuation limits the
    // product to 0..1.
    if (ownBuffer)
        (void)ownBuffer->set_volume(DSoundManager::ToAttenuation(defaultVolume * instanceVolume * manager->GetEffectsVolume()));
}

void DSoundInstance::ApplyPan()
{
    // The sum is kept within the device's range rather than refused.
    const long long pan = static_cast<long long>(defaultPan) + instancePan;
    if (ownBuffer)
        (void)ownBuffer->set_pan(static_cast<std::int32_t>(std::clamp<long long>(pan, platform::dsbpan_left, platform::dsbpan_right)));
}

void DSoundInstance::ShiftPitch(double steps)
{
    if (!ownBuffer)
        return;
    // The constant is the twelfth root of 2, one semitone: 12 steps turn 22050 into 44100. Shifts
    // start from baseFrequency, so repeated calls do not add up.
    double f = baseFrequency * std::pow(1.0594630943592953, steps);
    if (f < 100.0)
        f = 100.0;
    if (f > 100000.0)
        f = 100000.0;
    (void)ownBuffer->set_frequency(static_cast<std::uint32_t>(f));
}

bool DSoundInstance::Start(bool loop, bool autoDiscardWhenDone)
{
    // Halt comes first because it clears autoDiscard; the new value would be lost the other way
    // round. hasPlayed is set even without a buffer, so a silent auto-discard instance counts as
    // finished at once and frees its slot.
    Halt();
    hasPlayed = true;
    autoDiscard = autoDiscardWhenDone;
    if (!ownBuffer)
        return false;
    return !platform::failed(ownBuffer->play(loop));
}

void DSoundInstance::Halt()
{
    if (!ownBuffer)
        return;
    (void)ownBuffer->stop();
    (void)ownBuffer->set_current_position(0);
    // A halted sound looks just like a finished one, so without this an instance stopped by its
    // owner would be discarded.
    autoDiscard = false;
}

bool DSoundInstance::IsSounding()
{
    if (!hasPlayed || !ownBuffer)
        return false;
    std::uint32_t status = 0;
    if (platform::failed(ownBuffer->get_status(&status)))
        return false;
    return (status & platform::dsbstatus_playing) != 0;
}

bool DSoundInstance::IsDiscarded()
{
    // The question itself does the discarding. An instance not yet started is kept, since
    // hasPlayed is still false.
    if (!discarded && autoDiscard && hasPlayed && !IsSounding())
        Discard();
    return discarded;
}

}  // namespace Tulo
