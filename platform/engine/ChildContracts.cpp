/*
 * Checks content against the assumptions that game code declares about child objects. Declarations
 * fill one shared table; a Checker then walks each object tree, picks the contracts whose start
 * matches the object, follows the contract's path and writes a sentence for each one that does not
 * hold. The walk carries the chain of ancestors along, because paths may climb to a parent and
 * field values are resolved from a scope above the object. The content-wide check also records
 * which contracts were met, to report those that nothing meets.
 */
#include "platform/engine/ChildContracts.hpp"

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Registry.hpp"

namespace {

// The table lives inside a function so that it exists as soon as the first static declaration in
// any source file adds to it, whatever order those files are initialised in.
std::vector<ChildContract>& Table() {
    static std::vector<ChildContract> table;
    return table;
}

// One idle instance per registered component type, to ask what it derives from.
const Component* Prototype(const std::string& type) {
    // Kept for the whole run, one per type name. An unregistered type is remembered as null, so it
    // is looked up in the registry once and never matches by derivation.
    static std::map<std::string, std::unique_ptr<Component>> made;
    auto it = made.find(type);
    if (it == made.end()) {
        const ComponentType* t = ComponentRegistry::Instance().Find(type);
        it = made.emplace(type, t ? t->create() : nullptr).first;
    }
    return it->second.get();
}

// The first component of the object that is the contract's owner or derives from it.
const ComponentSpec* Owned(const ObjectSpec& o, const ChildContract& c) {
    for (const ComponentSpec& comp : o.components) {
        // The name is compared first, so an exact match needs no instance; only contracts with an
        // isOwner test go on to ask the prototype.
        if (comp.type == c.owner) return &comp;
        if (!c.isOwner) continue;
        if (const Component* p = Prototype(comp.type); p && c.isOwner(*p)) return &comp;
    }
    return nullptr;
}

const ComponentSpec* Has(const ObjectSpec& o, const std::string& type) {
    for (const ComponentSpec& c : o.components)
        if (c.type == type) return &c;
    return nullptr;
}

// Searches the object itself and then its children depth first. Type names are compared exactly
// here, so a component derived from the wanted type does not count.
bool CarriesBelow(const ObjectSpec& o, const std::string& type) {
    if (Has(o, type)) return true;
    for (const ObjectSpec& child : o.children)
        if (CarriesBelow(child, type)) return true;
    return false;
}

// An empty step is no index, which keeps std::stoul from being handed an empty string. A child
// whose name is all digits can be reached by position only.
bool IsIndex(const std::string& step) {
    if (step.empty()) return false;
    for (char ch : step)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

// An object with the chain of objects from its tree's root down to it (itself last).
using Chain = std::vector<const ObjectSpec*>;

const ObjectSpec* ChildNamed(const ObjectSpec& o, const std::string& name) {
    for (const ObjectSpec& child : o.children)
        if (child.name == name) return &child;
    return nullptr;
}

// Walks a path from the end of the chain; false names the first step that is not there.
bool Follow(Chain& at, const std::string& path, std::string& missing) {
    if (path.empty()) return true;
    // For "2/0" the first round takes "2" and moves start to 2, the second takes "0", finds no
    // further slash and stops.
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const ObjectSpec& from = *at.back();
        const ObjectSpec* next = nullptr;
        if (step == "..") {
            // The parent is popped as well because the common push below puts it back. From
            // root/a, ".." leaves just root; at the root itself there is nothing above and the
            // step is reported missing.
            if (at.size() > 1) {
                at.pop_back();
                next = at.back();
                at.pop_back();
            }
        } else if (IsIndex(step)) {
            const size_t i = std::stoul(step);
            if (i < from.children.size()) next = &from.children[i];
        } else {
            next = ChildNamed(from, step);
        }
        if (!next) {
            missing = step;
            return false;
        }
        at.push_back(next);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// Holds what stays the same while one template, scene or single tree is checked. Problems are
// appended to the caller's list, so several checkers can share it.
class Checker {
public:
    Checker(std::string file, std::vector<const ObjectSpec*> roots, const Content* content,
            std::vector<std::string>& out, std::set<const ChildContract*>* checked = nullptr)
        : file_(std::move(file)), roots_(std::move(roots)), content_(content), out_(out), checked_(checked) {}

    void Tree(const ObjectSpec& root) {
        Chain chain{&root};
        Walk(chain, root.name);
    }

    // head: "file: object ..., whose code (where) "
    void Expect(Chain start, const ChildContract& c, const std::string& head) {
        // Marked as met before the path is followed: a contract that fails here has its own
        // message and must not be reported as meeting nothing too. The chain is a copy, so
        // following the path leaves the walk's own chain untouched.
        if (checked_) checked_->insert(&c);
        std::string missing;
        if (!Follow(start, c.path, missing))
            out_.push_back(head + "reaches child '" + c.path + "': there is no child '" + missing + "'");
        else if (!c.carries.empty() && !CarriesBelow(*start.back(), c.carries))
            out_.push_back(head + "expects a " + c.carries + " on or below " +
                           (c.path.empty() ? std::string("it") : "child '" + c.path + "'"));
    }

private:
    // "Wolf (an EnemyController)" when the carried type derives from the owner.
    static std::string Carried(const ComponentSpec& comp, const ChildContract& c) {
        return comp.type == c.owner ? c.owner : comp.type + " (a " + c.owner + ")";
    }

    void Walk(Chain& chain, const std::string& where) {
        // Every contract is tried on every object, and a single object can meet several.
        const ObjectSpec& o = *chain.back();
        for (const ChildContract& c : Table()) {
            const std::string code = "whose code (" + c.declared + ") ";
            switch (c.from) {
                case ChildContract::From::Component:
                    if (const ComponentSpec* comp = Owned(o, c))
                        Expect(chain, c, file_ + ": " + where + " carries " + Carried(*comp, c) + ", " + code);
                    break;
                case ChildContract::From::Tag:
                    if (o.tag == c.owner) Expect(chain, c, file_ + ": " + where + " is tagged " + c.owner + ", " + code);
                    break;
                case ChildContract::From::Field:
                    if (const ComponentSpec* comp = Owned(o, c)) FieldStart(chain, *comp, c, where, code);
                    break;
                // These start from a named template instead of an object met on the walk, so the
                // content-wide check handles them once each.
                case ChildContract::From::Template:
                    break;
            }
        }
        for (const ObjectSpec& child : o.children) {
            // Pushed and popped around the recursion, so the chain always runs from the root to
            // the object being looked at.
            chain.push_back(&child);
            Walk(chain, where + "/" + child.name);
            chain.pop_back();
        }
    }

    // The start a field names: an object path in the field's scope, else a template.
    void FieldStart(const Chain& chain, const ComponentSpec& comp, const ChildContract& c, const std::string& where,
                    const std::string& code) {
        // Field sets are gone through in order and the last one holding the field wins; its scope
        // depth decides where the path starts.
        const ComponentSpec::FieldSet* last = nullptr;
        for (const ComponentSpec::FieldSet& set : comp.fieldSets)
            if (set.fields().is_object() && set.fields().contains(c.field)) last = &set;
        if (!last || !last->fields()[c.field].is_string()) return;  // unset: the code fills it in
        const std::string value = last->fields()[c.field].get<std::string>();
        const std::string head = file_ + ": " + where + " carries " + Carried(comp, c) + " whose field '" + c.field +
                                 "' names '" + value + "', " + code;
        Chain start;
        // An object in scope is preferred to a template of the same name. Without content only
        // objects can be found.
        if (Resolve(chain, last->scopeDepth, value, start)) return Expect(std::move(start), c, head);
        if (const ObjectSpec* t = content_ ? content_->FindTemplate(value) : nullptr) return Expect({t}, c, head);
        // Neither an object nor a template: the loader reports that.
    }

    bool Resolve(const Chain& chain, int scopeDepth, const std::string& path, Chain& out) const {
        std::string rest = path;
        // A negative depth means the path starts at the roots: "Menu/Frame" looks for a root
        // "Menu" and then "Frame" below it. Roots may share a name, so each is tried until the
        // rest of the path fits.
        if (scopeDepth < 0) {
            const std::string first = path.substr(0, path.find('/'));
            rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
            for (const ObjectSpec* r : roots_)
                if (r->name == first) {
                    out = {r};
                    if (FollowNames(out, rest)) return true;
                }
            return false;
        }
        // The depth is the number of levels to climb, stopped at the root. With the chain root, a,
        // b a depth of 1 starts at a, and a depth of 5 starts at root.
        const size_t up = static_cast<size_t>(scopeDepth) < chain.size() ? static_cast<size_t>(scopeDepth) : chain.size() - 1;
        out.assign(chain.begin(), chain.end() - static_cast<std::ptrdiff_t>(up));
        return FollowNames(out, rest);
    }

    // Follows child names as a field path does ("." and empty steps stay put).
    static bool FollowNames(Chain& at, const std::string& path) {
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // Unlike Follow, digits and ".." have no special meaning here: they are looked up as
            // plain child names.
            if (!step.empty() && step != ".") {
                const ObjectSpec* next = ChildNamed(*at.back(), step);
                if (!next) return false;
                at.push_back(next);
            }
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return true;
    }

    std::string file_;
    // The objects a path with negative scope depth may start from: all roots of a scene, or the
    // single root of a template.
    std::vector<const ObjectSpec*> roots_;
    // May be null; field values are then not looked up as templates.
    const Content* content_;
    std::vector<std::string>& out_;
    // Null when nobody asks which contracts were met.
    std::set<const ChildContract*>* checked_;
};

}  // namespace

const std::vector<ChildContract>& ChildContracts() { return Table(); }

bool DeclareChildContract(ChildContract contract) {
    Table().push_back(std::move(contract));
    return true;
}

// Looks at one tree only, so contracts the tree does not meet go unmentioned.
std::vector<std::string> CheckChildContracts(const ObjectSpec& root, const std::string& file, const Content* content) {
    std::vector<std::string> out;
    Checker(file, {&root}, content, out).Tree(root);
    return out;
}

std::vector<std::string> CheckChildContracts(const Content& content) {
    std::vector<std::string> out;
    // Identifies contracts by their address in the table, so none may be declared while a check
    // runs.
    std::set<const ChildContract*> checked;
    for (const std::string& name : content.TemplateNames()) {
        const ObjectSpec* spec = content.FindTemplate(name);
        Checker(spec->file, {spec}, &content, out, &checked).Tree(*spec);
    }
    for (int index : content.BuildIndices()) {
        const SceneSpec* scene = content.FindScene(index);
        // All roots of the scene go to one checker, since a field on one root's object may name an
        // object under another.
        std::vector<const ObjectSpec*> roots;
        for (const ObjectSpec& root : scene->objects) roots.push_back(&root);
        Checker checker(scene->file, roots, &content, out, &checked);
        for (const ObjectSpec& root : scene->objects) checker.Tree(root);
    }
    // Template contracts need their own pass: a missing template is itself a problem, and no walk
    // would come across it.
    for (const ChildContract& c : Table()) {
        if (c.from != ChildContract::From::Template) continue;
        const std::string code = "whose code (" + c.declared + ") ";
        if (const ObjectSpec* t = content.FindTemplate(c.owner))
            Checker(t->file, {t}, &content, out).Expect({t}, c, t->file + ": template " + c.owner + ", " + code);
        else
            out.push_back("template " + c.owner + ", " + code + "counts on it, but there is no such template");
    }
    // A contract nothing in content meets checks nothing: a misspelt owner, field or tag.
    for (const ChildContract& c : Table())
        if (c.from != ChildContract::From::Template && !checked.count(&c))
            out.push_back(c.declared + ": no template or scene object meets the contract on " +
                          (c.from == ChildContract::From::Tag ? "tag " + c.owner
                           : c.from == ChildContract::From::Field ? c.owner + "." + c.field + " (set in content)"
                                                                   : c.owner));
    return out;
}
