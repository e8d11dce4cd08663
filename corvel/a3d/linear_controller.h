#pragma once
// Float controllers: a value from a shared float key track (or a constant without track) at
// the local time, handed to the target. MethodLinearController hands it to one setter of its
// target class (a material's opacity, a mesh morph's morph time).

#include "base/objects/ptr_ref.h"
#include "corvel/a3d/controller.h"
#include "corvel/a3d/key_tracks.h"

namespace kovra::g {

template <class T>
class LinearController;

template <>
class LinearController<float> : public Controller {
public:
    LinearController() = default;
    // Shares the track with the source.
    LinearController(const LinearController& other) = default;

    // Record: the controller record, u8 version 0 (ignored when read), the track as a shared
    // reference, f32 constant value. Loading replaces the time range by the track's.
    void save(io::OStream& out) const override;
    void load(io::IStream& in) override;

    void update(float time) override;
    // Hands the value to the target.
    virtual void apply(const float& value) = 0;

    [[nodiscard]] const PtrRef<FloatTrack>& track() const { return m_track; }
    void set_track(PtrRef<FloatTrack> track) { m_track = std::move(track); }
    [[nodiscard]] float value() const { return m_value; }
    void set_value(float v) { m_value = v; }

private:
    PtrRef<FloatTrack> m_track;
    float m_value = 0;
    float m_track_begin = 0;
    float m_track_end = 1;
};

template <class Target, class Value, void (Target::*Setter)(Value)>
class MethodLinearController final : public LinearController<Value> {
public:
    // A target of another class (a controller put into the wrong list by a damaged file) is
    // left alone: the setter is never called on what is not its class.
    void apply(const Value& value) override
    {
        if (auto* target = dynamic_cast<Target*>(this->target()))
            (target->*Setter)(value);
    }
};

}  // namespace kovra::g
