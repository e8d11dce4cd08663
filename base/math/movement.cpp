/*
 * Moves a float to its target in time steps and streams both the settings and the running state.
 * The settings hold magnitudes; start gives the accelerations the sign of the direction of travel,
 * and update relies on those signs to accelerate, brake and detect arrival. A movement therefore
 * needs start or load before its updates mean anything.
 */
#include "base/math/movement.h"

#include "base/exception.h"
#include "base/io/stream_values.h"
#include "base/xml/xml_attributes_reader.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

namespace kovra::game::lib {

namespace {

float movement_sign(float x)
{
    if (x > 0.0f)
        return 1.0f;
    return x == 0.0f ? 0.0f : -1.0f;
}

float movement_required_float(const corvel::XmlAttributesReader& xml, const std::string& key)
{
    (void)xml.required_value(key);  // reports a missing key
    try {
        return xml.get_float(key, 0.0f);
    } catch (const std::exception& e) {
        // The key is appended so that the error tells which of the three settings could not be
        // read.
        const std::string message = std::string(e.what()) + " (key \"" + key + "\")";
        throw Exception(message.c_str());
    }
}

}  // namespace

void MovementParams::read(const corvel::XmlAttributesReader& xml, std::string_view key)
{
    const std::string base(key);
    accel_abs = movement_required_float(xml, base + "/@accel_abs");
    speed_max_abs = movement_required_float(xml, base + "/@speed_max_abs");
    back_accel_abs = movement_required_float(xml, base + "/@back_accel_abs");
}

void MovementParams::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    // The stream carries no field names, so load must list the fields in this same order.
    for (const float field : {accel_abs, speed_max_abs, back_accel_abs})
        io::write_pod<4>(out, field);
}

void MovementParams::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    for (float* field : {&accel_abs, &speed_max_abs, &back_accel_abs})
        io::read_pod<4>(in, *field);
}

void Movement::start(float from, float to, const MovementParams& params)
{
    // Going from 10 to 4 with accel_abs 2 gives s = -1 and accel = -2; speed_max stays unsigned.
    const float s = movement_sign(to - from);
    value = from;
    target = to;
    speed = 0.0f;
    accel = s * params.accel_abs;
    back_accel = s * params.back_accel_abs;
    speed_max = params.speed_max_abs;
    finished = from == to;
}

void Movement::update(float dt)
{
    // A zero dt must leave here, because the braking estimate divides by it.
    if (finished || dt == 0.0f)
        return;
    if (speed == 0.0f && (accel == 0.0f || speed_max == 0.0f)) {
        // Missing settings read as 0: rather than stand short of the target for ever (and keep
        // whoever waits for it waiting), the move happens at once.
        value = target;
        finished = true;
        return;
    }

    bool brake = false;
    if (back_accel != 0.0f) {
        const float time_to_stop = speed / back_accel;
        if (time_to_stop > 0.0f) {
            const float steps = time_to_stop / dt;
            // Sums the steps still to come, each moving by the speed after its reduction. With
            // speed 10, back_accel 10 and dt 0.1, steps is 10 and the distance 10 - 5.5 = 4.5.
            const float distance =
                std::fabs(speed * dt * steps - back_accel * dt * dt * ((steps + 1.0f) * steps) / 2.0f);
            brake = std::fabs(value - target) <= distance;
        }
    }

    if (brake) {
        const float before = speed;
        speed -= back_accel * dt;
        // A sign change means braking went past standstill; without the reset the value would move
        // backwards.
        if (movement_sign(speed) != movement_sign(before))
            speed = 0.0f;
    } else {
        speed += accel * dt;
        if (std::fabs(speed) > speed_max)
            speed = movement_sign(speed) * speed_max;
    }

    float next = value + speed * dt;
    // Landing on the target or crossing it changes the sign of the difference, so both cases
    // finish here with the exact target value.
    if (movement_sign(value - target) != movement_sign(next - target)) {
        next = target;
        finished = true;
    }
    value = next;
}

void Movement::save(io::OStream& out) const
{
    io::write_pod<1>(out, std::uint8_t{0});
    for (const float field : {value, target, speed, accel, back_accel, speed_max})
        io::write_pod<4>(out, field);
    io::write_pod<1>(out, finished);
}

void Movement::load(io::IStream& in)
{
    std::uint8_t version = 0;
    io::read_pod<1>(in, version);
    for (float* field : {&value, &target, &speed, &accel, &back_accel, &speed_max})
        io::read_pod<4>(in, *field);
    io::read_pod<1>(in, finished);
}

}  // namespace kovra::game::lib
