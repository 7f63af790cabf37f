#pragma once
// Two peers of one online battle, joined by the in-process room service (over loopback sockets
// when PB_ROOM_CARRIER=socket; ctest runs every suite of the fixture both ways): the first peer
// creates the room (actor 1), the second joins it (actor 2). Each peer is a battle world of the
// test's own kind (the hero battle, the unit battle, the battle world...), made by the test's
// maker with its seed and the hub; both step together at fixed frames.
//
//   class KnightOnline : public ::testing::Test, protected two_peers::TwoPeers<HeroBattle> {
//       KnightOnline() : TwoPeers(PvpHeroPeer, 1, 2) {}
//       void SetUp() override { ASSERT_TRUE(Join()); ... }
//   };
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/GameController.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Services.hpp"

namespace two_peers {

constexpr float kFrame = 1.0f / 60.0f;

// The world of a peer: its owned `world`, or its `w`.
template <class Peer>
World& WorldOf(Peer& p) {
    if constexpr (requires { p.world->Step(kFrame); })
        return *p.world;
    else
        return p.w;
}

// The hub's carrier the environment asks for.
inline InProcessRoomHub::Carrier CarrierFromEnvironment() {
    const char* carrier = std::getenv("PB_ROOM_CARRIER");
    return carrier && std::string(carrier) == "socket" ? InProcessRoomHub::Carrier::LoopbackSocket
                                                       : InProcessRoomHub::Carrier::Direct;
}

// Whether the build runs the suite once more over sockets (CMakeLists.txt lists the suites).
bool RunsOverSockets(const std::string& suite);

template <class Peer>
class TwoPeers {
public:
    using Maker = std::function<std::unique_ptr<Peer>(InProcessRoomHub& hub, uint64_t seed)>;

    TwoPeers(const Maker& make, uint64_t seedA, uint64_t seedB)
        : ownA_(make(hub, seedA)), ownB_(make(hub, seedB)), a(*ownA_), b(*ownB_) {
        // Every suite of this fixture runs on both carriers: a new one is added to the list.
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
            EXPECT_TRUE(RunsOverSockets(test->test_suite_name()))
                << test->test_suite_name() << " uses the two-peer fixture but is not in PB_TWO_PEER_SUITES";
        }
    }
    TwoPeers(const TwoPeers&) = delete;
    TwoPeers& operator=(const TwoPeers&) = delete;

    static RoomClient& Room(Peer& p) { return WorldOf(p).services().room(); }

    // Both connect, a makes the room, b joins it.
    ::testing::AssertionResult Join() {
        // One after the other, as the direct hub has them: over sockets two connects sent at
        // once reach the service in either order.
        if (!Room(a).Connect("Ann", "1.0")) return ::testing::AssertionFailure() << "the first peer could not connect";
        Settle();
        if (!Room(b).Connect("Bob", "1.0")) return ::testing::AssertionFailure() << "the second peer could not connect";
        Step();
        Room(a).JoinRandomOrCreateRoom();
        Step();
        Room(b).JoinRandomOrCreateRoom();
        Step();
        if (!Room(a).inRoom() || !Room(b).inRoom()) return ::testing::AssertionFailure() << "the peers are not in one room";
        return ::testing::AssertionSuccess();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Settle();
            WorldOf(a).Step(kFrame);
            Settle();
            WorldOf(b).Step(kFrame);
        }
    }
    // Over sockets, everything either peer sent is answered and in both inboxes, as the direct
    // hub has it at once: a's, then b's (which follows a's on the service), then a's again.
    void Settle() {
        if (hub.carrier() == InProcessRoomHub::Carrier::Direct) return;
        EXPECT_TRUE(Room(a).Settle());
        EXPECT_TRUE(Room(b).Settle());
        EXPECT_TRUE(Room(a).Settle());
    }
    // Frames of game time on both, rounded to whole frames.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // An object the peer creates over the network (it owns it); nullptr when it cannot.
    static GameObject* NetworkCreate(Peer& p, const std::string& templ, Vector3 at) {
        World::Scope scope(WorldOf(p));
        return Room(p).NetworkInstantiate(templ, at, Quaternion::identity());
    }
    static int32_t ViewId(GameObject* g) { return g->GetComponent<NetworkView>()->viewId; }
    // The peer's object of a networked original (nullptr while it has not arrived).
    static GameObject* Copy(Peer& p, GameObject* original) {
        NetworkView* v = Room(p).FindView(ViewId(original));
        return v ? v->gameObject() : nullptr;
    }
    static bool Frozen(Peer& p) {
        World::Scope scope(WorldOf(p));
        return GameController::frozen;
    }

    InProcessRoomHub hub{CarrierFromEnvironment()};

private:
    std::unique_ptr<Peer> ownA_, ownB_;

public:
    Peer& a;
    Peer& b;
};

}  // namespace two_peers
