#pragma once

namespace roam {

class Character;

// Getting into and out of vehicles, for the player and for NPCs. A rider's root stays its
// own object, pinned every frame to a seat of the vehicle; the vehicle's manager learns who
// drives it (TheP for the player, AIDriver for an AI driver), and the vehicle moves to the
// layer of its rider: 11 the player's, 13 an AI's, 10 nobody's. The companion rides along
// as the player's passenger without ever driving.

// The input step's part: the player's enter/exit request (the enter button or the Y key),
// and an NPC's boarding, hopping out and following the player in and out.
void VehicleStep(Character& character);
// Every frame while riding: on the seat, the vehicle on the rider's layer.
void SeatInVehicle(Character& character);
// Off at a door; the vehicle is nobody's and can be entered again.
void ExitVehicleActions(Character& character);

}  // namespace roam
