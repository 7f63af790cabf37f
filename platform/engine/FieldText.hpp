#pragma once
// How the content reference shows an editor field: its type in words a content author reads
// ("a number", "a list of templates", "one of Box, Sphere") and a value written as content
// writes it ("0.5", "\"Idle\"", "[0, 1, 0]", "null").
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"

struct PersistentCall;

namespace fields {
namespace text {
template <class V>
struct ListOf : std::false_type {};
template <class E>
struct ListOf<std::vector<E>> : std::true_type {
    using Element = E;
};
template <class V>
struct OptionalOf : std::false_type {};
template <class E>
struct OptionalOf<std::optional<E>> : std::true_type {
    using Element = E;
};
template <class V>
struct RefOf : std::false_type {};
template <class E>
struct RefOf<Ref<E>> : std::true_type {
    using Element = E;
};

// The class name of a type, as the source writes it ("EnemyTurnRow").
std::string TypeName(const std::type_info& type);
// The name with its article: "a Slider", "an Image".
std::string WithArticle(const std::string& name);
std::string Number(double value);
std::string Number(float value);
std::string Quoted(const std::string& text);
std::string Vector(std::initializer_list<float> values);
std::string Call(const PersistentCall& call);
}  // namespace text

// The type in words: "a whole number"; plural, for the elements of a list: "whole numbers".
template <class V>
std::string TypeWords(bool plural = false) {
    using namespace text;
    if constexpr (std::is_same_v<V, bool>) {
        return plural ? "true/false values" : "true/false";
    } else if constexpr (std::is_integral_v<V>) {
        return plural ? "whole numbers" : "a whole number";
    } else if constexpr (std::is_floating_point_v<V>) {
        return plural ? "numbers" : "a number";
    } else if constexpr (std::is_same_v<V, std::string>) {
        return plural ? "texts" : "a text";
    } else if constexpr (std::is_enum_v<V>) {
        return (plural ? "names, each one of " : "one of ") + EnumChoices<V>();
    } else if constexpr (std::is_same_v<V, Vector2>) {
        return plural ? "pairs [x, y]" : "a pair [x, y]";
    } else if constexpr (std::is_same_v<V, Vector3>) {
        return plural ? "vectors [x, y, z]" : "a vector [x, y, z]";
    } else if constexpr (std::is_same_v<V, Color>) {
        return plural ? "colours (\"#RRGGBB\" or [r, g, b, a])" : "a colour (\"#RRGGBB\" or [r, g, b, a])";
    } else if constexpr (std::is_same_v<V, Prefab>) {
        return plural ? "templates (by name)" : "a template (by name, or null)";
    } else if constexpr (std::is_same_v<V, PersistentCall>) {
        return plural ? "handlers (target, component, method, argument)"
                      : "a handler (target, component, method, argument)";
    } else if constexpr (RefOf<V>::value) {
        using E = typename RefOf<V>::Element;
        if constexpr (std::is_same_v<E, GameObject>) {
            return plural ? "object references (paths)" : "an object reference (a path, or null)";
        } else {
            const std::string component = WithArticle(TypeName(typeid(E)));
            return plural ? "references to objects with " + component
                          : "a reference to an object with " + component + " (a path, or null)";
        }
    } else if constexpr (ListOf<V>::value) {
        return plural ? "lists of " + TypeWords<typename ListOf<V>::Element>(true)
                      : "a list of " + TypeWords<typename ListOf<V>::Element>(true);
    } else if constexpr (OptionalOf<V>::value) {
        return TypeWords<typename OptionalOf<V>::Element>(plural) + ", or null";
    } else {
        // A value type of the game's own, written as one object of its keys.
        return plural ? TypeName(typeid(V)) + " rows" : WithArticle(TypeName(typeid(V))) + " row";
    }
}

// The value as content writes it.
template <class V>
std::string ValueText(const V& value) {
    using namespace text;
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return Number(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return Quoted(value);
    } else if constexpr (std::is_enum_v<V>) {
        const std::string_view name = EnumName(value);
        return name.empty() ? "(no name)" : Quoted(std::string(name));
    } else if constexpr (std::is_same_v<V, Vector2>) {
        return Vector({value.x, value.y});
    } else if constexpr (std::is_same_v<V, Vector3>) {
        return Vector({value.x, value.y, value.z});
    } else if constexpr (std::is_same_v<V, Color>) {
        return Vector({value.r, value.g, value.b, value.a});
    } else if constexpr (std::is_same_v<V, Prefab>) {
        return value ? Quoted(value.name()) : "null";
    } else if constexpr (std::is_same_v<V, PersistentCall>) {
        return Call(value);
    } else if constexpr (RefOf<V>::value) {
        return value.get() ? "(an object)" : "null";
    } else if constexpr (ListOf<V>::value) {
        // A long list shows its first elements and its length.
        constexpr size_t kShown = 4;
        std::string out = "[";
        size_t written = 0;
        for (const auto& e : value) {
            if (written == kShown && value.size() > 2 * kShown)
                return out + ", ... (" + std::to_string(value.size()) + " in all)]";
            out += (written++ ? ", " : "") + ValueText(e);
        }
        return out + "]";
    } else if constexpr (OptionalOf<V>::value) {
        return value ? ValueText(*value) : "null";
    } else {
        return "(the row's own defaults)";
    }
}
}  // namespace fields
