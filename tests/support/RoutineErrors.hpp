#pragma once
// Every test fails on a routine error a world logs (a routine that threw), unless it holds an
// ExpectRoutineErrors, which collects them for the test to look at instead.
#include <string>
#include <vector>

class ExpectRoutineErrors {
public:
    ExpectRoutineErrors();
    ~ExpectRoutineErrors();
    ExpectRoutineErrors(const ExpectRoutineErrors&) = delete;
    ExpectRoutineErrors& operator=(const ExpectRoutineErrors&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    friend struct RoutineErrorCheck;
    std::vector<std::string> lines_;
    ExpectRoutineErrors* outer_;
};
