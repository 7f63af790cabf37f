#include "tests/support/RoutineErrors.hpp"

#include <gtest/gtest.h>

#include "platform/engine/RoutineErrorLog.hpp"

namespace {
ExpectRoutineErrors* g_expecting = nullptr;
}  // namespace

// The one check: installed before any test runs, it turns every logged routine error into a
// failure of the test that was running.
struct RoutineErrorCheck {
    RoutineErrorCheck() {
        RoutineErrorHook() = [](const std::string& line) {
            if (g_expecting)
                g_expecting->lines_.push_back(line);
            else
                ADD_FAILURE() << line;
        };
    }
};
static const RoutineErrorCheck g_routineErrorCheck;

ExpectRoutineErrors::ExpectRoutineErrors() : outer_(g_expecting) { g_expecting = this; }
ExpectRoutineErrors::~ExpectRoutineErrors() { g_expecting = outer_; }
