#pragma once
// The options and the high-score table, and their files. Owned by the main
// form as TMForm::Saved.
namespace selvira {
struct TSavedState {};
}  // namespace selvira
