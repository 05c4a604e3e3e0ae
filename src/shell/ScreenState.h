#pragma once
// Screen and message-window state, the menu buttons and the input edge flags.
// Owned by the main form as TMForm::Screen.
namespace selvira {
struct TScreenState {};
}  // namespace selvira
