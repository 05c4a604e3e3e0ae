#pragma once
// The spawning director. A level only decides which kinds of craft, turret and
// pick-up may appear and how many kills end it; three spawners, called once
// per game frame in the order turrets, craft, pick-ups, roll dice every frame
// once their kind of object has been absent long enough. The state they share
// lives in TGameState (spawn fields).
#include <cstdint>

namespace selvira {

class IGameHost;

// Sets up level n (n >= 1) and opens its banner window.
void StartLevel(IGameHost& host, int32_t n);
void SpawnTurrets(IGameHost& host);
void SpawnMonsters(IGameHost& host);
void SpawnPickups(IGameHost& host);

}  // namespace selvira
