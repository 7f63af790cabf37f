#include "platform/engine/ChildContracts.hpp"

#include <cctype>
#include <string>
#include <utility>

#include "platform/engine/Content.hpp"

namespace {

std::vector<ChildContract>& Table() {
    static std::vector<ChildContract> table;
    return table;
}

bool Carries(const ObjectSpec& o, const std::string& type) {
    for (const ComponentSpec& c : o.components)
        if (c.type == type) return true;
    return false;
}

bool CarriesBelow(const ObjectSpec& o, const std::string& type) {
    if (Carries(o, type)) return true;
    for (const ObjectSpec& child : o.children)
        if (CarriesBelow(child, type)) return true;
    return false;
}

bool IsIndex(const std::string& step) {
    if (step.empty()) return false;
    for (char ch : step)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

// The child a path names, or nullptr; missing names the first step that is not there.
const ObjectSpec* Follow(const ObjectSpec& from, const std::string& path, std::string& missing) {
    const ObjectSpec* at = &from;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const ObjectSpec* next = nullptr;
        if (IsIndex(step)) {
            const size_t i = std::stoul(step);
            if (i < at->children.size()) next = &at->children[i];
        } else {
            for (const ObjectSpec& child : at->children)
                if (child.name == step) {
                    next = &child;
                    break;
                }
        }
        if (!next) {
            missing = step;
            return nullptr;
        }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

void Check(const ObjectSpec& o, const std::string& file, const std::string& where, std::vector<std::string>& out) {
    for (const ChildContract& c : Table()) {
        if (!Carries(o, c.owner)) continue;
        const std::string head = file + ": " + where + " carries " + c.owner + ", whose code (" + c.declared + ") ";
        std::string missing;
        const ObjectSpec* child = Follow(o, c.path, missing);
        if (!child)
            out.push_back(head + "reaches child '" + c.path + "': there is no child '" + missing + "'");
        else if (!c.carries.empty() && !CarriesBelow(*child, c.carries))
            out.push_back(head + "expects a " + c.carries + " on or below child '" + c.path + "'");
    }
    for (size_t i = 0; i < o.children.size(); ++i)
        Check(o.children[i], file, where + "/" + o.children[i].name, out);
}

}  // namespace

const std::vector<ChildContract>& ChildContracts() { return Table(); }

bool DeclareChildContract(ChildContract contract) {
    Table().push_back(std::move(contract));
    return true;
}

std::vector<std::string> CheckChildContracts(const ObjectSpec& root, const std::string& file) {
    std::vector<std::string> out;
    Check(root, file, root.name, out);
    return out;
}
