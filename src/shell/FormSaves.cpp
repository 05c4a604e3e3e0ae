// The form's save-file steps: loading at start-up and saving at the orderly exit.
#include <cstdio>

#include "shell/MForm.h"

namespace selvira {

void TMForm::LoadSaveFiles() {
  const std::string note = Saved.LoadAll(Paths.OptionsFile(), Paths.HighScoreFile());
  if (!note.empty()) std::fprintf(stderr, "selvira: %s\n", note.c_str());
  FullScreenAsLoaded_ = Saved.FullScreen;
  if (FullScreenThisRun) Saved.FullScreen = *FullScreenThisRun;
}

// The two files are always written as a pair: a table saved without its
// checksum (or the other way round) would be reset at the next start. The
// first exit step writes both; the second only tries again when that failed
// (a passing fault), so a lasting one is reported once.
void TMForm::SaveOptionsFile() {
  const TSaveResult result = SavedStateToWrite().SaveAll(Paths.OptionsFile(), Paths.HighScoreFile());
  PairSaved_ = result.Ok;
  SaveFailure_ = result.Message();
}

void TMForm::SaveHighScoreFile() {
  if (PairSaved_) return;
  const std::string first = SaveFailure_;
  SaveOptionsFile();
  if (!PairSaved_ && !first.empty()) SaveFailure_ = first;  // the cause, not its echo
}

// A display mode chosen on the command line is for this run: unless the
// player switched the mode during play, the file keeps the mode it held.
TSavedState TMForm::SavedStateToWrite() const {
  TSavedState s = Saved;
  if (FullScreenThisRun && s.FullScreen == *FullScreenThisRun) s.FullScreen = FullScreenAsLoaded_;
  return s;
}

}  // namespace selvira
