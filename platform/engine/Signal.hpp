#pragma once
// A multicast of plain functions: a lower layer declares what it tells ("an enemy died"), a
// higher layer connects to it at start-up, and the lower one emits at the very place where it
// used to call up, so the order of things in a frame stays as it was. With nothing connected an
// emit does nothing. A slot may connect or disconnect others (or itself) while it is being
// called: a slot connected during an emit is first called by the next one; one disconnected
// during an emit is not called again, not even later in the same emit.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;
    using Id = uint32_t;  // 0 is never handed out

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Id connect(Slot slot) {
        if (!slot) return 0;
        const Id id = ++lastId_;
        slots_.push_back({id, std::move(slot)});
        return id;
    }

    // Returns whether the id was connected.
    bool disconnect(Id id) {
        for (Entry& e : slots_) {
            if (e.id != id || id == 0) continue;
            e.id = 0;
            if (depth_ == 0) compact();
            return true;
        }
        return false;
    }

    void clear() {
        for (Entry& e : slots_) e.id = 0;
        if (depth_ == 0) compact();
    }

    void emit(Args... args) {
        const size_t count = slots_.size();
        ++depth_;
        struct Leave {
            Signal& s;
            ~Leave() {
                if (--s.depth_ == 0) s.compact();
            }
        } leave{*this};
        // Index, not iterator: a slot may connect another and grow the vector.
        for (size_t i = 0; i < count; ++i) {
            if (slots_[i].id == 0) continue;
            Slot call = slots_[i].fn;  // a copy: the slot may disconnect itself mid-call
            call(args...);
        }
    }

    bool empty() const {
        for (const Entry& e : slots_)
            if (e.id != 0) return false;
        return true;
    }
    size_t size() const {
        size_t n = 0;
        for (const Entry& e : slots_) n += e.id != 0;
        return n;
    }

private:
    struct Entry {
        Id id;
        Slot fn;
    };
    void compact() {
        std::erase_if(slots_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> slots_;
    Id lastId_ = 0;
    int depth_ = 0;
};
