#pragma once
// How a lower layer finds a higher layer's object of a world without knowing its class: the
// lower layer declares what it reads of it (Link), the higher one hands over the finder at
// start-up (a static registration in its own file). Without a finder (a build or test world
// without that layer) Of gives nothing, and the callers go on as when the object is missing.
class World;

template <class Link>
class WorldFinder {
public:
    using Finder = Link* (*)(World& world);
    // Returns true so that a static registration can hold it.
    static bool SetFinder(Finder find) {
        finder_ = find;
        return true;
    }
    // The world's object, or nullptr.
    static Link* Of(World& world) { return finder_ ? finder_(world) : nullptr; }

private:
    static inline Finder finder_ = nullptr;
};
