#include "platform/engine/Math.hpp"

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

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.magnitude() == 0.0f) return identity();
    // Yaw and pitch from the direction; roll stays zero for our cameras and units.
    (void)up;
    float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    float pitch = -std::asin(Clamp(f.y, -1.0f, 1.0f)) * kRad2Deg;
    return Euler(pitch, yaw, 0);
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
