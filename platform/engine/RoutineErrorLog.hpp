#pragma once
// A routine that throws ends; its world logs the error with its host's name and the frame goes
// on. Every such line also reaches this hook, when one is set (the test support fails the test
// that was running).
#include <functional>
#include <string>

std::function<void(const std::string&)>& RoutineErrorHook();
