#pragma once
// The names content writes an enum's values by. An enum that an editor field holds declares its
// names next to its declaration, in the order the content reference lists them:
//   ENUM_NAMES(ModelShape, {"Box", ModelShape::Box}, {"Sphere", ModelShape::Sphere});
// The loader reads a field of that enum by name only and refuses a number or an unknown name
// with an error that lists the names.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires { EnumNames<E>::kValues; };

#define ENUM_NAMES(E, ...)                                                                   \
    template <>                                                                              \
    struct EnumNames<E> {                                                                    \
        static constexpr std::pair<std::string_view, E> kValues[] = {__VA_ARGS__};           \
    }

// The value of a name; nullopt for a name the enum does not have.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [n, v] : EnumNames<E>::kValues)
        if (n == name) return v;
    return std::nullopt;
}

// The name of a value; "" for a value without one.
template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [n, v] : EnumNames<E>::kValues)
        if (v == value) return n;
    return {};
}

// The names, as the errors and the content reference list them: "Box, Sphere, Capsule".
template <NamedEnum E>
std::string EnumChoices() {
    std::string out;
    for (const auto& [n, v] : EnumNames<E>::kValues) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}
