#include <gtest/gtest.h>

#include "platform/engine/World.hpp"

TEST(Smoke, WorldSteps) {
    World w;
    w.Step();
    EXPECT_EQ(w.frameCount(), 1u);
}
