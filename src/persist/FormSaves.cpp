// The form's save-file steps: loading at start-up and saving at the orderly exit.
#include "shell/MForm.h"

namespace selvira {

void TMForm::LoadSaveFiles() { Saved.LoadAll(); }

// The two files are always written as a pair: a table saved without its
// checksum (or the other way round) would be reset at the next start. Both
// exit steps therefore write both; a failed write leaves the old pair intact.
void TMForm::SaveOptionsFile() { Saved.SaveAll(); }
void TMForm::SaveHighScoreFile() { Saved.SaveAll(); }

}  // namespace selvira
