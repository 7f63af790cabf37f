// The engine's small maths against values worked out by hand, in single precision.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/Math.hpp"

namespace {

constexpr float kTight = 1e-5f;

// A turn about the vertical axis by the given degrees, written out: (0, sin(a/2), 0, cos(a/2)).
Quaternion Yaw(float sinHalf, float cosHalf) { return {0, sinHalf, 0, cosHalf}; }

void ExpectRotation(Quaternion got, Quaternion want) {
    // q and -q are the same rotation.
    const float sign = Quaternion::Dot(got, want) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(got.x * sign, want.x, kTight);
    EXPECT_NEAR(got.y * sign, want.y, kTight);
    EXPECT_NEAR(got.z * sign, want.z, kTight);
    EXPECT_NEAR(got.w * sign, want.w, kTight);
}

const Quaternion kYaw90 = Yaw(0.70710678f, 0.70710678f);
const Quaternion kYaw45 = Yaw(0.38268343f, 0.92387953f);
const Quaternion kYaw30 = Yaw(0.25881905f, 0.96592583f);

}  // namespace

TEST(QuaternionMaths, AngleBetweenRotations) {
    const Quaternion id = Quaternion::identity();
    EXPECT_NEAR(Quaternion::Angle(id, kYaw90), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(kYaw45, kYaw90), 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(id, Yaw(1.0f, 0.0f)), 180.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(kYaw90, kYaw90), 0.0f);
    EXPECT_EQ(Quaternion::Angle(kYaw90, Yaw(-0.70710678f, -0.70710678f)), 0.0f) << "q and -q are one rotation";
    EXPECT_EQ(Quaternion::Angle(id, Quaternion::Euler(0, 0.01f, 0)), 0.0f) << "all but equal counts as equal";
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

TEST(QuaternionMaths, SlerpTakesTheShorterArcAndClampsItsStep) {
    const Quaternion id = Quaternion::identity();
    ExpectRotation(Quaternion::Slerp(id, kYaw90, 0.5f), kYaw45);
    ExpectRotation(Quaternion::Slerp(id, kYaw90, 0.0f), id);
    ExpectRotation(Quaternion::Slerp(id, kYaw90, 1.0f), kYaw90);
    ExpectRotation(Quaternion::Slerp(id, kYaw90, 2.0f), kYaw90);
    ExpectRotation(Quaternion::Slerp(id, kYaw90, -1.0f), id);
    // A turn of 270 degrees is the same as one of -90: halfway is -45, not 135.
    ExpectRotation(Quaternion::Slerp(id, Yaw(0.70710678f, -0.70710678f), 0.5f), Yaw(-0.38268343f, 0.92387953f));
    // Nearly equal rotations blend linearly and still come out normalized.
    const Quaternion q = Quaternion::Slerp(id, Quaternion::Euler(0, 1, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, kTight);
    ExpectRotation(q, Yaw(0.0043633231f, 0.99999048f));
    ExpectRotation(Quaternion::SlerpUnclamped(id, kYaw45, 2.0f), kYaw90);
}

TEST(QuaternionMaths, RotateTowardsTurnsAtMostTheGivenDegrees) {
    const Quaternion id = Quaternion::identity();
    ExpectRotation(Quaternion::RotateTowards(id, kYaw90, 30.0f), kYaw30);
    ExpectRotation(Quaternion::RotateTowards(id, kYaw90, 90.0f), kYaw90);
    ExpectRotation(Quaternion::RotateTowards(id, kYaw90, 120.0f), kYaw90);  // never past the goal
    // A negative step turns away.
    ExpectRotation(Quaternion::RotateTowards(id, kYaw90, -30.0f), Yaw(-0.25881905f, 0.96592583f));
    EXPECT_EQ(Quaternion::RotateTowards(kYaw45, kYaw45, 10.0f), kYaw45);
}

TEST(Mathf, RepeatWrapsIntoTheLength) {
    struct Case {
        float t, length, want;
    };
    const Case cases[] = {
        {7, 5, 2},   {-1, 5, 4}, {5, 5, 0}, {0, 5, 0}, {2.5f, 1, 0.5f}, {-7.5f, 2.5f, 0},
        // In single precision 1 / 0.1f rounds to exactly 10, so nothing is left over (in double
        // the quotient is 9.99999985 and 0.0999999866 would remain).
        {1.0f, 0.1f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::Repeat(c.t, c.length), c.want) << c.t << " in " << c.length;
}

TEST(Mathf, PingPongBouncesBetweenZeroAndTheLength) {
    struct Case {
        float t, length, want;
    };
    const Case cases[] = {
        {0, 3, 0}, {1.5f, 3, 1.5f}, {3, 3, 3}, {4, 3, 2}, {6, 3, 0}, {7, 3, 1}, {-1, 3, 1}, {0.5f, 0.25f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Mathf::PingPong(c.t, c.length), c.want) << c.t << " over " << c.length;
}

TEST(Vector2Maths, MoveTowardsStepsWithoutOvershooting) {
    struct Case {
        Vector2 from, to;
        float maxDelta;
        Vector2 want;
    };
    const Case cases[] = {
        {{0, 0}, {3, 4}, 2, {1.2f, 1.6f}},
        {{0, 0}, {3, 4}, 5, {3, 4}},     // exactly the distance
        {{0, 0}, {3, 4}, 10, {3, 4}},    // never past it
        {{0, 0}, {3, 4}, -1, {-0.6f, -0.8f}},  // a negative step moves away
        {{1, 1}, {1, 1}, 0, {1, 1}},
        {{1, 2}, {1, -2}, 1, {1, 1}},
    };
    for (const Case& c : cases) {
        const Vector2 got = Vector2::MoveTowards(c.from, c.to, c.maxDelta);
        EXPECT_NEAR(got.x, c.want.x, kTight) << c.maxDelta;
        EXPECT_NEAR(got.y, c.want.y, kTight) << c.maxDelta;
    }
}

TEST(MathLookRotation, ADirectionTurnsTheSameWhateverWasAskedBeforeIt) {
    // Asked after eight unrelated directions, a direction is worked out afresh.
    auto fresh = [](Vector3 d) {
        for (int i = 1; i <= 8; ++i) Quaternion::LookRotation({static_cast<float>(i), -7.5f, 0.25f * i});
        return Quaternion::LookRotation(d);
    };
    auto same = [](Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const Vector3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0.3f, -0.5f, 2}, {-1, 2, -3}, {0, -1, 0.001f}, {0, 0, 0}};
    for (const Vector3& d : dirs) {
        const Quaternion answer = fresh(d);
        EXPECT_TRUE(same(Quaternion::LookRotation(d), answer));
        EXPECT_TRUE(same(Quaternion::LookRotation(d), answer)) << "asked twice in a row";
        // Each part of the direction changed alone, asked right after the direction itself.
        for (int part = 0; part < 3; ++part) {
            Vector3 other = d;
            (part == 0 ? other.x : part == 1 ? other.y : other.z) += 0.75f;
            SCOPED_TRACE(part);
            const Quaternion otherAnswer = fresh(other);
            Quaternion::LookRotation(d);
            EXPECT_TRUE(same(Quaternion::LookRotation(other), otherAnswer));
            EXPECT_TRUE(same(Quaternion::LookRotation(d), answer));
        }
    }
}
