#pragma once
// Child contracts: game code that reaches into an object's children by position or by path
// declares what it counts on next to that code, one line per contract:
//   CHILD_CONTRACT(PlayerCharHealth, "2/0", "BuffManager");
// reads: every object carrying a PlayerCharHealth has a child 2, that child has a child 0, and
// a BuffManager sits on it or below it. A step of the path is a child index or a child name;
// an empty component name asks only for the child. The content validator checks every
// template and scene object against every contract.
#include <string>
#include <vector>

struct ObjectSpec;

struct ChildContract {
    std::string owner;     // the component the code starts from
    std::string path;      // "2/0", "HealthFrame/Frame"
    std::string carries;   // a component on the child or below it; "" for none
    std::string declared;  // where the contract is declared (file:line)
};

const std::vector<ChildContract>& ChildContracts();
bool DeclareChildContract(ChildContract contract);

// The problems of one object tree (the root and every descendant) against every contract, each
// naming the file, the object, the contract and where it is declared.
std::vector<std::string> CheckChildContracts(const ObjectSpec& root, const std::string& file);

#define PB_CONTRACT_STR_INNER(x) #x
#define PB_CONTRACT_STR(x) PB_CONTRACT_STR_INNER(x)
#define PB_CONTRACT_CONCAT_INNER(a, b) a##b
#define PB_CONTRACT_CONCAT(a, b) PB_CONTRACT_CONCAT_INNER(a, b)
#define CHILD_CONTRACT(Owner, path, carries)                                             \
    [[maybe_unused]] static const bool PB_CONTRACT_CONCAT(pb_child_contract_, __LINE__) = \
        DeclareChildContract({#Owner, path, carries, __FILE__ ":" PB_CONTRACT_STR(__LINE__)})
