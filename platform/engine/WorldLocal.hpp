#pragma once
// A class-wide game field with one value per world. Two worlds in one process (the online
// tests) each see their own; a new world starts from the initial value. The world that is
// being stepped (or entered with World::Scope) is the one whose value is read and written.
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/engine/Ref.hpp"

namespace detail {
// The id of the world whose Scope this thread opened last, 0 outside every Scope.
extern constinit thread_local uint32_t t_scopeWorldId;
uint32_t CurrentWorldIdOutsideScopes();
// Inline: class-wide fields are read many times a frame, always inside the step's Scope.
inline uint32_t CurrentWorldId() {
    const uint32_t id = t_scopeWorldId;
    return id ? id : CurrentWorldIdOutsideScopes();
}
void RegisterWorldLocal(std::function<void(uint32_t)> erase);
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};
}  // namespace detail

template <class T>
class WorldLocal {
public:
    explicit WorldLocal() : WorldLocal(T{}) {}
    WorldLocal(T initial) : initial_(std::move(initial)) {
        detail::RegisterWorldLocal([this](uint32_t world) {
            std::erase_if(entries_, [world](const auto& e) { return e.first == world; });
            last_ = nullptr;
        });
    }
    WorldLocal(const WorldLocal&) = delete;

    T& value() {
        const uint32_t id = detail::CurrentWorldId();
        if (last_ && lastWorld_ == id) return *last_;
        T* found = nullptr;
        for (auto& e : entries_)
            if (e.first == id) {
                found = &e.second;
                break;
            }
        if (!found) found = &entries_.emplace_back(id, initial_).second;
        // A deque keeps its entries in place as it grows; an erase forgets this.
        lastWorld_ = id;
        last_ = found;
        return *found;
    }
    const T& value() const { return const_cast<WorldLocal*>(this)->value(); }
    operator T&() { return value(); }
    operator const T&() const { return value(); }
    WorldLocal& operator=(const T& v) {
        value() = v;
        return *this;
    }
    template <class V>
        requires(std::is_assignable_v<T&, V&&> && !std::is_same_v<std::remove_cvref_t<V>, WorldLocal>)
    WorldLocal& operator=(V&& v) {
        value() = std::forward<V>(v);
        return *this;
    }
    template <class V>
    WorldLocal& operator+=(V v) {
        value() += v;
        return *this;
    }
    template <class V>
    WorldLocal& operator-=(V v) {
        value() -= v;
        return *this;
    }
    template <class V>
    friend bool operator==(const WorldLocal& a, const V& b) {
        return a.value() == b;
    }

    // A class-wide reference reads like the reference itself.
    auto get() const
        requires detail::IsRef<T>::value
    {
        return value().get();
    }
    auto operator->() const {
        if constexpr (detail::IsRef<T>::value)
            return value().operator->();
        else
            return &value();
    }
    auto operator->() {
        if constexpr (detail::IsRef<T>::value)
            return value().operator->();
        else
            return &value();
    }
    auto& operator*() const
        requires detail::IsRef<T>::value
    {
        return *value();
    }
    explicit operator bool() const
        requires detail::IsRef<T>::value
    {
        return static_cast<bool>(value());
    }
    void reset()
        requires detail::IsRef<T>::value
    {
        value().reset();
    }

private:
    T initial_;
    std::deque<std::pair<uint32_t, T>> entries_;
    // The entry read last and its world's id.
    uint32_t lastWorld_ = 0;
    T* last_ = nullptr;
};
