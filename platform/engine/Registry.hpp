#pragma once
// Component registry. Each component class declares its editor fields (and the methods that
// editor event handlers and remote calls may name) in one table; the content loader, the
// validator and the event dispatch all read that table.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Content.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/FieldText.hpp"
#include "platform/engine/GameObject.hpp"

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reader needs from the build that is applying it.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual const ObjectSpec* FindTemplate(const std::string& name) = 0;
    // Runs after every object of the build exists; a reference field resolves there.
    virtual void Defer(std::function<void()> step) = 0;
    // The object a path names, in the scope of the field being applied; throws FieldError.
    virtual GameObject* ResolvePath(const std::string& path) = 0;
};

// A handler bound in the editor: a method of a component on a scene object, with an argument.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    nlohmann::json argument;
};
void InvokePersistentCall(const PersistentCall& call);

namespace fields {
inline void Read(const nlohmann::json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false");
    out = j.get<bool>();
}
template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
void Read(const nlohmann::json& j, I& out, LoadContext&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    // An integer that does not fit the field is refused, never wrapped.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<I>::max())
                          : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
                                (std::is_unsigned_v<I> ||
                                 j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<I>::max()));
    if (!fits) throw FieldError(j.dump() + " does not fit a " + std::to_string(8 * sizeof(I)) + "-bit integer");
    out = j.get<I>();
}
inline void Read(const nlohmann::json& j, float& out, LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number");
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) throw FieldError(j.dump() + " does not fit a 32-bit float");
    out = static_cast<float>(d);
}
inline void Read(const nlohmann::json& j, double& out, LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number");
    out = j.get<double>();
}
inline void Read(const nlohmann::json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text");
    out = j.get<std::string>();
}
template <class E>
    requires std::is_enum_v<E>
void Read(const nlohmann::json& j, E& out, LoadContext&) {
    static_assert(NamedEnum<E>, "an enum an editor field holds declares its names with ENUM_NAMES");
    if (!j.is_string()) throw FieldError("expected one of " + EnumChoices<E>() + ", got " + j.dump());
    const std::optional<E> value = EnumFromName<E>(j.get<std::string>());
    if (!value) throw FieldError("'" + j.get<std::string>() + "' is not one of " + EnumChoices<E>());
    out = *value;
}
void Read(const nlohmann::json& j, Vector2& out, LoadContext&);
void Read(const nlohmann::json& j, Vector3& out, LoadContext&);
void Read(const nlohmann::json& j, Color& out, LoadContext&);
void Read(const nlohmann::json& j, Prefab& out, LoadContext& ctx);
void Read(const nlohmann::json& j, PersistentCall& out, LoadContext& ctx);
void Read(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx);

// A value type of the game's own (a tuning row written as one JSON object) reads itself with
// a ReadField found next to the type:
//   void ReadField(const nlohmann::json& j, EnemyScalingRow& out, LoadContext& ctx);
template <class V>
    requires requires(const nlohmann::json& j, V& v, LoadContext& c) { ReadField(j, v, c); }
void Read(const nlohmann::json& j, V& out, LoadContext& ctx) {
    ReadField(j, out, ctx);
}

const std::string& ComponentNameOf(std::type_index t);

template <class T>
    requires std::is_base_of_v<Component, T>
void Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) throw FieldError("expected an object path or null");
    GameObject* target = ctx.ResolvePath(j.get<std::string>());
    Ref<T>* slot = &out;
    std::string path = j.get<std::string>();
    ctx.Defer([slot, target, path] {
        T* c = target->GetComponent<T>();
        if (!c) throw FieldError("object '" + path + "' has no " + ComponentNameOf(typeid(T)));
        *slot = c;
    });
}
template <class V>
void Read(const nlohmann::json& j, std::vector<V>& out, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            Read(j[i], out[i], ctx);
        } catch (const FieldError& e) {
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
    }
}
}  // namespace fields

// Who may send a remote call through a networked object: its owner alone (the default), or
// any peer in the room.
enum class RpcFrom { Owner, Anyone };

// A remote-call receiver. bind decodes a JSON argument list into a call ready to run on a
// component, or throws FieldError naming what does not fit; nothing runs before every
// argument has been checked.
struct RpcMethod {
    RpcFrom from = RpcFrom::Owner;
    size_t argumentCount = 0;
    std::function<std::function<void(Component&)>(const nlohmann::json& args)> bind;
};

// The values an editor field allows, both ends included; for a list, each element's.
struct FieldRange {
    double min = -HUGE_VAL;
    double max = HUGE_VAL;
};

namespace fields {
// Numbers and lists of numbers carry a range; nothing else does.
template <class V>
inline constexpr bool kRangeable = std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
template <class E>
inline constexpr bool kRangeable<std::vector<E>> = std::is_arithmetic_v<E> && !std::is_same_v<E, bool>;

template <class V>
void CheckRange(const V& value, const FieldRange& range) {
    if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
        const auto v = static_cast<double>(value);
        if (!(v >= range.min && v <= range.max)) {
            auto text = [](double x) {
                std::string t = std::to_string(x);
                t.erase(t.find_last_not_of('0') + 1);
                if (!t.empty() && t.back() == '.') t.pop_back();
                return t;
            };
            throw FieldError(text(v) + " is outside the allowed range " + text(range.min) + ".." + text(range.max));
        }
    } else if constexpr (requires { value.size(); value[0]; }) {
        for (size_t i = 0; i < value.size(); ++i) {
            try {
                CheckRange(value[i], range);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
}
}  // namespace fields

struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    using FieldApply = std::function<void(Component&, const nlohmann::json&, LoadContext&)>;
    std::map<std::string, FieldApply> fields;
    // The apply of a field by a hash of its name (a build looks one up for every value it sets);
    // nullptr for a field the type does not have.
    const FieldApply* FindField(std::string_view field) const {
        auto it = hashedFields_.find(field);
        return it == hashedFields_.end() ? nullptr : it->second;
    }
    // The field's entry in fields, made when it is new.
    FieldApply& FieldSlot(const std::string& field) {
        auto [it, fresh] = fields.try_emplace(field);
        if (fresh) hashedFields_.emplace(std::string_view(it->first), &it->second);
        return it->second;
    }
    std::vector<std::string> fieldOrder;
    // The declared range of the fields that have one.
    std::map<std::string, FieldRange> ranges;
    // One line per field saying what it is for, shown in the content reference.
    std::map<std::string, std::string> docs;
    // Each field's type in words and its value on a component, as the content reference writes them.
    struct FieldText {
        std::string type;
        std::function<std::string(const Component&)> value;
    };
    std::map<std::string, FieldText> texts;
    // Registered by a test's fixture, not by the game: left out of the content reference.
    bool fixture = false;
    using MethodCall = std::function<void(Component&, const nlohmann::json&)>;
    std::map<std::string, MethodCall> methods;
    std::map<std::string, RpcMethod> rpcs;

    ComponentType() = default;
    // The hashed names point into this type's own maps: a type stays where it was registered.
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

private:
    std::unordered_map<std::string_view, const FieldApply*> hashedFields_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    ComponentType& Add(const std::string& name, std::type_index t, std::function<std::unique_ptr<Component>()> create);
    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(std::type_index t) const;
    // Every registered type, by name.
    const std::map<std::string, ComponentType>& Types() const { return byName_; }
    // Who may send the remote call of that name: Anyone only when every component type that
    // declares it says so; nullopt when no type declares it.
    std::optional<RpcFrom> RpcPermission(const std::string& method) const;

private:
    std::map<std::string, ComponentType> byName_;
    // The same types by a hash of the name: a build looks one up for every component it makes
    // and every field set it applies.
    std::unordered_map<std::string_view, const ComponentType*> hashed_;
    std::map<std::type_index, std::string> byType_;
};

namespace detail {
template <class A>
A ArgumentAs(const nlohmann::json& j) {
    if constexpr (std::is_same_v<A, bool>) {
        if (!j.is_boolean()) throw FieldError("expected a true/false argument");
    } else if constexpr (std::is_integral_v<A>) {
        if (!j.is_number_integer()) throw FieldError("expected an integer argument");
    } else if constexpr (std::is_floating_point_v<A>) {
        if (!j.is_number()) throw FieldError("expected a number argument");
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (!j.is_string()) throw FieldError("expected a text argument");
    }
    return j.get<A>();
}

// The argument types a remote call may take.
template <class A>
inline constexpr bool kIsRpcArgument =
    std::is_same_v<A, bool> || std::is_same_v<A, int32_t> || std::is_same_v<A, float> ||
    std::is_same_v<A, std::string> || std::is_same_v<A, std::vector<float>> || std::is_same_v<A, std::vector<bool>> ||
    std::is_same_v<A, std::vector<int32_t>>;

inline bool RpcValue(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}
inline bool RpcValue(const nlohmann::json& j, int32_t& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT32_MAX)) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}
inline bool RpcValue(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}
inline bool RpcValue(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}
// The longest list a remote call may carry: a spell's rolls come twenty at a time. A longer one
// is refused by its size, before any element is decoded.
inline constexpr size_t kMaxRpcListLength = 64;
template <class E>
bool RpcValue(const nlohmann::json& j, std::vector<E>& out) {
    if (!j.is_array() || j.size() > kMaxRpcListLength) return false;
    out.clear();
    out.reserve(j.size());
    for (const auto& e : j) {
        E v{};
        if (!RpcValue(e, v)) return false;
        out.push_back(v);
    }
    return true;
}

template <class A>
const char* RpcTypeName() {
    if constexpr (std::is_same_v<A, bool>) return "true/false";
    else if constexpr (std::is_same_v<A, int32_t>) return "a 32-bit integer";
    else if constexpr (std::is_same_v<A, float>) return "a number";
    else if constexpr (std::is_same_v<A, std::string>) return "a text";
    else if constexpr (std::is_same_v<A, std::vector<float>>) return "a list of numbers";
    else if constexpr (std::is_same_v<A, std::vector<bool>>) return "a list of true/false";
    else return "a list of 32-bit integers";
}

template <class A>
A RpcArgumentAt(const nlohmann::json& args, size_t index) {
    A value{};
    if (!RpcValue(args[index], value))
        throw FieldError("argument " + std::to_string(index + 1) + " should be " + RpcTypeName<A>() + ", got " +
                         args[index].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return value;
}

template <class T, class R, class Owner, class... A, size_t... I>
std::function<void(Component&)> BindRpc(R (Owner::*fn)(A...), const nlohmann::json& args,
                                        std::index_sequence<I...>) {
    if (!args.is_array()) throw FieldError("the arguments are not a list");
    if (args.size() != sizeof...(A))
        throw FieldError("expected " + std::to_string(sizeof...(A)) + " argument(s), got " +
                         std::to_string(args.size()));
    // Braced: the arguments are checked left to right, so the first misfit is the one reported.
    std::tuple<std::remove_cvref_t<A>...> decoded{RpcArgumentAt<std::remove_cvref_t<A>>(args, I)...};
    return [fn, decoded = std::move(decoded)](Component& c) {
        T& self = static_cast<T&>(c);
        if constexpr (std::is_same_v<R, Routine>) {
            // A receiver written as a routine starts on the component that declares it.
            c.StartRoutine((self.*fn)(std::get<I>(decoded)...));
        } else {
            (self.*fn)(std::get<I>(decoded)...);
        }
    };
}
}  // namespace detail

// Runs the remote call on every live component of target whose type declares it (normally
// one). Returns an empty text when it ran, else why it was refused (no such call, a wrong
// argument count or type); a refused call runs nowhere.
std::string InvokeRpc(GameObject& target, const std::string& method, const nlohmann::json& args);

template <class T>
class ComponentTable {
public:
    explicit ComponentTable(ComponentType& t) : type_(t) {}

    template <class V, class Owner>
        requires std::is_base_of_v<Owner, T>
    ComponentTable& Field(const std::string& name, V Owner::*member) {
        Describe(name, member);
        type_.FieldSlot(name) = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            fields::Read(j, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }
    // A field with the values it allows: the loader refuses a value outside them.
    //   t.Field("waves", &BattleManager::waves, {1, 100});
    template <class V, class Owner>
        requires(std::is_base_of_v<Owner, T> && fields::kRangeable<V>)
    ComponentTable& Field(const std::string& name, V Owner::*member, FieldRange range) {
        Describe(name, member);
        type_.ranges[name] = range;
        type_.FieldSlot(name) = [member, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            V value{};
            fields::Read(j, value, ctx);
            fields::CheckRange(value, range);
            static_cast<T&>(c).*member = std::move(value);
        };
        return *this;
    }
    // The list field registered last, when written, holds at least one entry: an empty list in
    // content is a slip (a wave of nobody), and leaving the field out gives its default.
    ComponentTable& NonEmpty() {
        const std::string name = type_.fieldOrder.back();
        ComponentType::FieldApply apply = type_.fields[name];
        type_.fields[name] = [apply](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            if (j.is_array() && j.empty()) throw FieldError("an empty list; leave the field out instead");
            apply(c, j, ctx);
        };
        return *this;
    }
    // What the field registered last is for, in one line, as the content reference shows it:
    //   t.Field("waves", &BattleManager::waves, {1, 100}).Doc("How many waves the stage sends.");
    ComponentTable& Doc(const std::string& text) {
        if (!type_.fieldOrder.empty()) type_.docs[type_.fieldOrder.back()] = text;
        return *this;
    }
    // A method editor handlers may bind, with no argument or with one.
    template <class R, class Owner>
        requires std::is_base_of_v<Owner, T>
    ComponentTable& Method(const std::string& name, R (Owner::*fn)()) {
        type_.methods[name] = [fn](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    template <class R, class A, class Owner>
        requires std::is_base_of_v<Owner, T>
    ComponentTable& Method(const std::string& name, R (Owner::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        type_.methods[name] = [fn](Component& c, const nlohmann::json& j) {
            (static_cast<T&>(c).*fn)(detail::ArgumentAs<Plain>(j));
        };
        return *this;
    }

    // A remote-call receiver, dispatched by name with its arguments decoded from a JSON list:
    //   t.Rpc("AutoAttackRPC", &Knight::AutoAttackRPC);
    // Arguments may be bool, int32_t, float, std::string and vectors of float, bool or int32_t.
    // A receiver that returns a Routine is started on the component.
    template <class R, class Owner, class... A>
        requires std::is_base_of_v<Owner, T>
    ComponentTable& Rpc(const std::string& name, R (Owner::*fn)(A...), RpcFrom from = RpcFrom::Owner) {
        static_assert((detail::kIsRpcArgument<std::remove_cvref_t<A>> && ...),
                      "remote-call arguments are bool, int32_t, float, std::string or vectors of float, bool, "
                      "int32_t");
        RpcMethod m;
        m.from = from;
        m.argumentCount = sizeof...(A);
        m.bind = [fn](const nlohmann::json& args) {
            return detail::BindRpc<T>(fn, args, std::index_sequence_for<A...>{});
        };
        type_.rpcs[name] = std::move(m);
        return *this;
    }
    // A receiver built elsewhere (the spell table builds the hero classes' spell receivers).
    ComponentTable& Rpc(const std::string& name, RpcMethod method) {
        type_.rpcs[name] = std::move(method);
        return *this;
    }

private:
    template <class V, class Owner>
    void Describe(const std::string& name, V Owner::*member) {
        type_.fieldOrder.push_back(name);
        type_.texts[name] = {fields::TypeWords<V>(), [member](const Component& c) {
                                 return fields::ValueText(static_cast<const T&>(c).*member);
                             }};
    }

    ComponentType& type_;
};

// The tests' build defines PB_TEST_COMPONENTS=1, so the types its fixtures register are marked.
#ifndef PB_TEST_COMPONENTS
#define PB_TEST_COMPONENTS 0
#endif

template <class T>
bool RegisterComponentType(const std::string& name, void (*describe)(ComponentTable<T>&), bool fixture = false) {
    auto& type = ComponentRegistry::Instance().Add(name, typeid(T), [] { return std::make_unique<T>(); });
    type.fixture = fixture;
    ComponentTable<T> table(type);
    describe(table);
    return true;
}

// Registers a component class by name and opens its field table:
//   REGISTER_COMPONENT(Text) { t.Field("text", &Text::text); }
#define REGISTER_COMPONENT(T)                                                                       \
    static void PB_CONCAT(pb_describe_, T)(ComponentTable<T> & t);                                 \
    [[maybe_unused]] static const bool PB_CONCAT(pb_registered_, T) =                              \
        RegisterComponentType<T>(#T, &PB_CONCAT(pb_describe_, T), PB_TEST_COMPONENTS);             \
    static void PB_CONCAT(pb_describe_, T)([[maybe_unused]] ComponentTable<T> & t)

#ifndef PB_CONCAT
#define PB_CONCAT_INNER(a, b) a##b
#define PB_CONCAT(a, b) PB_CONCAT_INNER(a, b)
#endif
