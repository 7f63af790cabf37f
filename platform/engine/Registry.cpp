/*
 * Keeps the process-wide table of component types and runs methods on components by name.
 * Registration fills the table through Add; lookups by name go through a hash, and lookups by C++
 * type first turn the type into its name. InvokeRpc and InvokePersistentCall both use the table to
 * get from a method name to a callable, but the first reports refusals as text while the second
 * silently does nothing.
 */
#include "platform/engine/Registry.hpp"

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so registrations run by static initializers in other source files
    // find it ready whatever their order.
    static ComponentRegistry r;
    return r;
}

ComponentType& ComponentRegistry::Add(const std::string& name, std::type_index t,
                                      std::function<std::unique_ptr<Component>()> create) {
    auto& type = byName_[name];
    // The view must look at the map's own key, not at the caller's name, which may die after this
    // call. Map nodes never move, so both the key and &type stay valid as more types are added.
    hashed_.emplace(std::string_view(byName_.find(name)->first), &type);
    type.name = name;
    type.type = t;
    type.create = std::move(create);
    byType_[t] = name;
    detail::ClassOf(t);  // the class id is given here
    return type;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = hashed_.find(std::string_view(name));
    return it == hashed_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : Find(it->second);
}

std::optional<RpcFrom> ComponentRegistry::RpcPermission(const std::string& method) const {
    std::optional<RpcFrom> result;
    for (const auto& [name, type] : byName_) {
        auto it = type.rpcs.find(method);
        if (it == type.rpcs.end()) continue;
        // Owner wins over Anyone in either order: Anyone then Owner gives Owner, and Owner then
        // Anyone stays Owner.
        if (!result || it->second.from == RpcFrom::Owner) result = it->second.from;
    }
    return result;
}

std::string InvokeRpc(GameObject& target, const std::string& method, const nlohmann::json& args) {
    // Every declaring component's arguments are checked before any of them runs.
    std::vector<std::pair<Ref<Component>, std::function<void(Component&)>>> calls;
    for (const auto& c : target.components()) {
        if (c->destroyPending()) continue;
        const std::string& typeName = c->typeName();
        if (typeName.empty()) continue;
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) continue;
        auto m = type->rpcs.find(method);
        if (m == type->rpcs.end()) continue;
        try {
            calls.emplace_back(Ref<Component>(c.get()), m->second.bind(args));
        } catch (const FieldError& e) {
            // Returning here drops the calls already bound for earlier components, so none of them
            // runs.
            return typeName + "." + method + ": " + e.what();
        } catch (const nlohmann::json::exception& e) {
            return typeName + "." + method + ": " + e.what();
        }
    }
    if (calls.empty()) return "no component on '" + target.name + "' declares the remote call '" + method + "'";
    // An earlier call may destroy a later component, so each one is resolved again through its Ref
    // just before its turn.
    for (auto& [ref, call] : calls)
        if (Component* c = ref.get(); c && !c->destroyPending()) call(*c);
    return "";
}

namespace fields {
const std::string& ComponentNameOf(std::type_index t) {
    static const std::string unknown = "the component";
    const ComponentType* ct = ComponentRegistry::Instance().Find(t);
    return ct ? ct->name : unknown;
}
}  // namespace fields

void InvokePersistentCall(const PersistentCall& call) {
    GameObject* target = call.target.get();
    if (!target) return;  // its object is gone: the handler does nothing, as in the editor
    if (call.component == "GameObject") {
        // An argument that is not a boolean counts as false and deactivates the target.
        if (call.method == "SetActive") target->SetActive(call.argument.is_boolean() && call.argument.get<bool>());
        return;
    }
    const ComponentType* t = ComponentRegistry::Instance().Find(call.component);
    if (!t) return;
    auto m = t->methods.find(call.method);
    if (m == t->methods.end()) return;
    for (auto& c : target->components())
        if (c->typeName() == call.component && !c->destroyPending()) {
            m->second(*c, call.argument);
            // Only the first live component of that name gets the call, unlike InvokeRpc, which
            // runs on every match.
            return;
        }
}
