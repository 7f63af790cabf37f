#pragma once
// The room client the game plays with. With a "roomUrl" in settings.json ("tcp://host:8471")
// it talks to that roomd. Without one, the first game on the machine to go online hosts the
// room service itself, on 127.0.0.1 at the service's default port, and every later game on the
// machine joins it there: two windows on one machine play online with no set-up.
#include <memory>

#include "platform/services/Room.hpp"

std::unique_ptr<RoomClient> MakeGameRoomClient(World& world);
