// stub until the lead's work lands: the ultimate attack itself. Weak, so the controller's own
// definition replaces it at link time once it exists.
#include "core/GameController.hpp"

__attribute__((weak)) void GameController::StartUltimate() {}
