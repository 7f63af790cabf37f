#include "platform/engine/FieldText.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cxxabi.h>
#include <memory>
#include <string_view>
#include <nlohmann/json.hpp>

#include "platform/engine/Registry.hpp"

namespace fields::text {
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                 std::free);
    std::string text = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    // A class of one source file's own (a test's fixture) is named as it is written there.
    const std::string anonymous = "(anonymous namespace)::";
    for (size_t at; (at = text.find(anonymous)) != std::string::npos;) text.erase(at, anonymous.size());
    return text;
}

std::string WithArticle(const std::string& name) {
    const bool vowel = !name.empty() && std::string_view("AEIOUaeiou").find(name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name;
}

namespace {
template <class F>
std::string Shortest(F value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

// A double that a float holds exactly (a range written with float literals) is written as that
// float, so 0.1f reads "0.1" rather than its seventeen digits.
std::string Number(double value) {
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return Shortest(value);
    const auto narrow = static_cast<float>(value);
    return static_cast<double>(narrow) == value ? Shortest(narrow) : Shortest(value);
}
std::string Number(float value) { return Shortest(value); }

std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

std::string Vector(std::initializer_list<float> values) {
    std::string out = "[";
    for (float v : values) out += (out.size() > 1 ? ", " : "") + Number(v);
    return out + "]";
}

std::string Call(const PersistentCall& call) {
    return call.method.empty() ? "none" : Quoted(call.component + "." + call.method);
}
}  // namespace fields::text
