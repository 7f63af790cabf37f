/*
 * Keeps one table of component classes and type queries, and works out from live instances which
 * class is which type. ClassOf hands out indices in the order classes are first seen,
 * RegisterQuery adds a query and asks one live instance per class, and ClassOfInstance settles
 * what is still unknown when an instance is attached. Each answer learnt moves the epoch.
 */
#include "platform/engine/ComponentClass.hpp"

#include <memory>
#include <unordered_map>

#include "platform/engine/GameObject.hpp"

namespace detail {
namespace {
struct Classes {
    std::vector<std::unique_ptr<ComponentClass>> all;
    std::unordered_map<std::type_index, ComponentClass*> byType;
    std::vector<QueryTest> queries;
    // By class index: how many queries the class has every answer for. Every component attached
    // asks, so a class answered for all of them returns at once.
    std::vector<size_t> answered;
    uint64_t epoch = 1;
};
Classes& Table() {
    static Classes t;
    return t;
}

void LearnAll(ComponentClass& cls, const Component& c) {
    Classes& t = Table();
    if (cls.index >= t.answered.size()) t.answered.resize(cls.index + 1, 0);
    if (t.answered[cls.index] == t.queries.size()) return;
    if (cls.isA.size() < t.queries.size()) cls.isA.resize(t.queries.size(), -1);
    // Only unknown answers are worked out: with three queries and isA {1, -1, 0}, query 1 alone
    // runs its test and the epoch moves by one.
    for (size_t q = 0; q < cls.isA.size(); ++q)
        if (cls.isA[q] < 0) {
            cls.isA[q] = t.queries[q](c) ? 1 : 0;
            ++t.epoch;
        }
    t.answered[cls.index] = t.queries.size();
}
}  // namespace

ComponentClass& ClassOf(std::type_index type) {
    Classes& t = Table();
    auto it = t.byType.find(type);
    if (it != t.byType.end()) return *it->second;
    t.all.push_back(std::make_unique<ComponentClass>(type, static_cast<uint32_t>(t.all.size())));
    ComponentClass& cls = *t.all.back();
    cls.isA.assign(t.queries.size(), -1);
    t.byType.emplace(type, &cls);
    return cls;
}

ComponentClass& ClassOfInstance(const Component& c) {
    ComponentClass& cls = ClassOf(std::type_index(typeid(c)));
    LearnAll(cls, c);
    return cls;
}

uint32_t RegisterQuery(QueryTest test) {
    Classes& t = Table();
    const auto id = static_cast<uint32_t>(t.queries.size());
    t.queries.push_back(test);
    // A class without a live instance keeps -1. Its entry in answered is now below the number of
    // queries, so LearnAll looks again when the next instance is attached.
    for (auto& cls : t.all) {
        cls->isA.resize(t.queries.size(), -1);
        if (const Component* c = AnyLiveInstance(cls->index)) {
            cls->isA[id] = test(*c) ? 1 : 0;
            ++t.epoch;
        }
    }
    return id;
}

bool LearnIsA(ComponentClass& cls, const Component& c, uint32_t query) {
    LearnAll(cls, c);
    return query < cls.isA.size() && cls.isA[query] == 1;
}

uint64_t IsAEpoch() { return Table().epoch; }

}  // namespace detail
