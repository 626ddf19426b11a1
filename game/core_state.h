#pragma once

// Whether the core controller (the event player) runs: queued or playing events, an open confirm
// box, a pending level change or a busy interface. The world, the player and the frame loop give
// way to it while it does.
bool core_controller_running();
