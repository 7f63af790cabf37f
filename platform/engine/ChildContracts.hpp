#pragma once
// Child contracts: game code that reaches into an object's children by position or by path
// declares what it counts on next to that code, one line per contract:
//   CHILD_CONTRACT(PlayerCharHealth, "2/0", "BuffManager");
// reads: every object carrying a PlayerCharHealth has a child 2, that child has a child 0, and
// a BuffManager sits on it or below it. A contract on a component type holds for the types
// derived from it too. A step of the path is a child index, a child name or
// ".." for the parent; an empty path is the start object itself; an empty component name asks
// only for the child. When the code starts elsewhere than on its own object:
//   FIELD_CHILD_CONTRACT(GameController, "confirmBoxPrefab", "2/0", "Button");
//     starts from the template or object that field names, wherever content sets it;
//   TEMPLATE_CHILD_CONTRACT("ConfirmBox", "1", "Text");
//     starts from the root of that template (which must exist);
//   TAG_CHILD_CONTRACT("Menu", "1/2/4", "");
//     starts from every object carrying that tag.
// The content validator checks every template and scene object against every contract.
#include <string>
#include <vector>

struct ObjectSpec;
class Content;
class Component;

struct ChildContract {
    enum class From { Component, Field, Template, Tag };
    From from = From::Component;
    std::string owner;     // the component, template or tag the code starts from
    std::string field;     // for From::Field: the owner's field that names the start
    std::string path;      // "2/0", "HealthFrame/Frame", "../0"
    std::string carries;   // a component on the child or below it; "" for none
    std::string declared;  // where the contract is declared (file:line)
    // For From::Component and From::Field: whether a component is the owner or derived from it.
    bool (*isOwner)(const Component&) = nullptr;
};

const std::vector<ChildContract>& ChildContracts();
bool DeclareChildContract(ChildContract contract);

// The problems of one object tree (the root and every descendant) against every contract, each
// naming the file, the object, the contract and where it is declared. A field contract whose
// field names a template is looked up in content when given one.
std::vector<std::string> CheckChildContracts(const ObjectSpec& root, const std::string& file,
                                             const Content* content = nullptr);
// Every template and scene of the content against every contract; also every template a
// template contract names is there, and every other contract meets at least one object (one
// that meets none checks nothing, as when its owner, field or tag is misspelt).
std::vector<std::string> CheckChildContracts(const Content& content);

#define PB_CONTRACT_STR_INNER(x) #x
#define PB_CONTRACT_STR(x) PB_CONTRACT_STR_INNER(x)
#define PB_CONTRACT_CONCAT_INNER(a, b) a##b
#define PB_CONTRACT_CONCAT(a, b) PB_CONTRACT_CONCAT_INNER(a, b)
#define PB_DECLARE_CHILD_CONTRACT(from, owner, field, path, carries, isOwner)               \
    [[maybe_unused]] static const bool PB_CONTRACT_CONCAT(pb_child_contract_, __LINE__) = \
        DeclareChildContract({ChildContract::From::from, owner, field, path, carries,      \
                              __FILE__ ":" PB_CONTRACT_STR(__LINE__), isOwner})
#define PB_CONTRACT_IS(Owner) [](const Component& c) { return dynamic_cast<const Owner*>(&c) != nullptr; }
#define CHILD_CONTRACT(Owner, path, carries) \
    PB_DECLARE_CHILD_CONTRACT(Component, #Owner, "", path, carries, PB_CONTRACT_IS(Owner))
#define FIELD_CHILD_CONTRACT(Owner, field, path, carries) \
    PB_DECLARE_CHILD_CONTRACT(Field, #Owner, field, path, carries, PB_CONTRACT_IS(Owner))
#define TEMPLATE_CHILD_CONTRACT(name, path, carries) \
    PB_DECLARE_CHILD_CONTRACT(Template, name, "", path, carries, nullptr)
#define TAG_CHILD_CONTRACT(tag, path, carries) PB_DECLARE_CHILD_CONTRACT(Tag, tag, "", path, carries, nullptr)
