#pragma once
// The sound effects of the program: up to 256 loaded sounds, each known by an id from 0 to
// 255, and up to 32 instances playing them. An instance is one playing of a sound with its own
// volume, pan and pitch. Volumes are linear factors (1.0 full), pans are in hundredths of a
// decibel from -10000 (left) to 10000 (right).
//
// Callers never delete an instance: they Discard it, or Start it with auto-discard, and the
// manager deletes it when it needs the slot. An instance is not used after it is discarded.

#include "platform/window_system.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Tulo {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    // Halts, then marks the instance finished with.
    virtual void Discard() = 0;
    virtual void SetDefaultVolume(double factor) = 0;
    virtual void SetDefaultPan(int pan) = 0;
    // Playback frequency moved by equal-tempered semitones (fractional and negative allowed).
    virtual void ShiftPitch(double steps) = 0;
    virtual void SetInstanceVolume(double factor) = 0;
    virtual void SetInstancePan(int pan) = 0;
    // Halts, then plays from the start; false when there is nothing to play (a silent instance).
    virtual bool Start(bool loop, bool autoDiscard) = 0;
    // Stops and rewinds; clears auto-discard.
    virtual void Halt() = 0;
    [[nodiscard]] virtual bool IsSounding() = 0;
    // Discards a finished auto-discard instance first.
    [[nodiscard]] virtual bool IsDiscarded() = 0;
    [[nodiscard]] virtual double GetInstanceVolume() = 0;
};

class SoundManager {
public:
    SoundManager() : mSerial(NextSerial()) {}
    virtual ~SoundManager() = default;
    // Different for every manager the process makes (never 0), so that whoever keeps handles
    // to a manager's instances can tell that the manager was replaced, even at the same address.
    [[nodiscard]] std::uint64_t Serial() const { return mSerial; }
    [[nodiscard]] virtual bool HasOutputDevice() = 0;
    // The id already holding the path, else the highest free id loaded from it; -1 when no id
    // is free or the file does not load. The path carries no extension.
    virtual int LoadSoundFile(const std::string& path) = 0;
    // Loads the path into the id (unloading what it held); false for an id outside 0..255 or a
    // file that does not load. Without an output device nothing is loaded and the answer is true.
    virtual bool LoadSoundInto(int id, const std::string& path) = 0;
    virtual void UnloadSound(int id) = 0;
    // The factor applied to every instance (now and later).
    virtual void SetEffectsVolume(double factor) = 0;
    // Defaults for instances made afterwards; false for an id outside 0..255.
    virtual bool SetSoundDefaultVolume(int id, double factor) = 0;
    virtual bool SetSoundDefaultPan(int id, int pan) = 0;
    // A new instance of the id's sound; null when the id is not loaded or all 32 slots are busy.
    [[nodiscard]] virtual SoundInstance* CreateInstance(int id) = 0;
    virtual void UnloadAllSounds() = 0;
    virtual void DeleteAllInstances() = 0;
    // The system's wave-out volume, 0 to 1.
    [[nodiscard]] virtual double GetSystemWaveVolume() = 0;
    virtual void SetSystemWaveVolume(double volume) = 0;
    // The window the output belongs to changed (a new display mode).
    virtual void AttachWindow(platform::WindowHandle window, bool windowed) = 0;
    // Halts every instance, keeping its auto-discard flag.
    virtual void StopAllInstances() = 0;
    // The lowest free id; -1 when all are taken.
    [[nodiscard]] virtual int FindFreeSoundId() = 0;
    [[nodiscard]] virtual int CountLoadedSounds() = 0;

private:
    static std::uint64_t NextSerial()
    {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    std::uint64_t mSerial;
};

}  // namespace Tulo
