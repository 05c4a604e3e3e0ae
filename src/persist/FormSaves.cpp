// The form's save-file steps: loading at start-up and saving at the orderly exit.
#include "shell/MForm.h"

namespace selvira {

void TMForm::LoadSaveFiles() {
  Saved.LoadAll(Paths.OptionsFile(), Paths.HighScoreFile());
  FullScreenAsLoaded_ = Saved.FullScreen;
  if (FullScreenThisRun) Saved.FullScreen = *FullScreenThisRun;
}

// The two files are always written as a pair: a table saved without its
// checksum (or the other way round) would be reset at the next start. Both
// exit steps therefore write both; a failed write leaves the old pair intact.
void TMForm::SaveOptionsFile() { SavedStateToWrite().SaveAll(Paths.OptionsFile(), Paths.HighScoreFile()); }
void TMForm::SaveHighScoreFile() { SavedStateToWrite().SaveAll(Paths.OptionsFile(), Paths.HighScoreFile()); }

// A display mode chosen on the command line is for this run: unless the
// player switched the mode during play, the file keeps the mode it held.
TSavedState TMForm::SavedStateToWrite() const {
  TSavedState s = Saved;
  if (FullScreenThisRun && s.FullScreen == *FullScreenThisRun) s.FullScreen = FullScreenAsLoaded_;
  return s;
}

}  // namespace selvira
