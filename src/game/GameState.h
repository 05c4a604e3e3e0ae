#pragma once
// The state of one game: score, lives, level, the registries of live objects.
// Owned by the main form as TMForm::Game.
namespace selvira {
struct TGameState {};
}  // namespace selvira
