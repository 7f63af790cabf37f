#include "platform/engine/Math.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
constexpr float kRad2Deg = 180.0f / 3.14159265358979f;
}

float RoundHalfEven(float value) {
    float fl = std::floor(value);
    float diff = value - fl;
    if (diff > 0.5f) return fl + 1.0f;
    if (diff < 0.5f) return fl;
    // Exactly half way: pick the even neighbour.
    return std::fmod(fl, 2.0f) == 0.0f ? fl : fl + 1.0f;
}

int32_t RoundToInt(float value) {
    const float r = RoundHalfEven(value);
    // Out of range (and NaN) saturates: converting such a float to an integer is undefined.
    if (!(r > -2147483648.0f)) return r != r ? 0 : INT32_MIN;
    if (r >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(r);
}

int32_t ClampToInt32(int64_t value) {
    if (value < INT32_MIN) return INT32_MIN;
    if (value > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(value);
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    auto axis = [](float deg, float ax, float ay, float az) {
        float h = deg * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return Quaternion{ax * s, ay * s, az * s, std::cos(h)};
    };
    // Rotation order z, x, y: q = qy * qx * qz
    return axis(ey, 0, 1, 0) * axis(ex, 1, 0, 0) * axis(ez, 0, 0, 1);
}

namespace {
Quaternion LookRotationOf(Vector3 forward) {
    Vector3 f = forward.normalized();
    if (f.magnitude() == 0.0f) return Quaternion::identity();
    // Yaw and pitch from the direction; roll stays zero for our cameras and units.
    float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    float pitch = -std::asin(Clamp(f.y, -1.0f, 1.0f)) * kRad2Deg;
    return Quaternion::Euler(pitch, yaw, 0);
}

// The last few directions looked along and their rotations: the camera and the faces that turn
// to it ask for the same few directions frame after frame. A direction counts as the same only
// in every bit.
struct LookedAlong {
    static constexpr size_t kKept = 4;
    struct Seen {
        Vector3 forward;
        Quaternion rotation;
    };
    std::array<Seen, kKept> seen{};
    size_t count = 0, next = 0;
};
thread_local LookedAlong t_lookedAlong;
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    (void)up;
    LookedAlong& m = t_lookedAlong;
    for (size_t i = 0; i < m.count; ++i)
        if (std::memcmp(&m.seen[i].forward, &forward, sizeof forward) == 0) return m.seen[i].rotation;
    const Quaternion r = LookRotationOf(forward);
    m.seen[m.next] = {forward, r};
    m.next = (m.next + 1) % LookedAlong::kKept;
    m.count = std::min(m.count + 1, LookedAlong::kKept);
    return r;
}

Vector3 Quaternion::eulerAngles() const {
    Vector3 f = *this * Vector3::forward();
    Vector3 r = *this * Vector3::right();
    float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    float pitch = -std::asin(Clamp(f.y, -1.0f, 1.0f)) * kRad2Deg;
    float roll = std::asin(Clamp(r.y, -1.0f, 1.0f)) * kRad2Deg;
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 d = target - current;
    const float squared = d.x * d.x + d.y * d.y;
    if (squared == 0.0f || (maxDelta >= 0.0f && squared <= maxDelta * maxDelta)) return target;
    const float dist = std::sqrt(squared);
    return {current.x + d.x / dist * maxDelta, current.y + d.y / dist * maxDelta};
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-5f) return identity();
    return {x / m, y / m, z / m, w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Rotations this close count as equal: acos near 1 is all rounding.
    if (dot > 1.0f - 1e-6f) return 0.0f;
    return std::acos(dot) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    if (dot < 0.0f) {
        // q and -q are one rotation: take the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1.0f - t;
    float wb = t;
    if (dot < 0.9995f) {
        const float theta = std::acos(dot);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    // Nearly equal rotations blend linearly; both ways end normalized.
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

namespace Mathf {
float Repeat(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
}  // namespace Mathf
