// The form's online submission, links and exit actions.
#include "online/Links.h"
#include "online/OnlineConfig.h"
#include "online/Submit.h"
#include "shell/MForm.h"

namespace selvira {

// Without an HTTP service no score is sent. The host comes from the first readable online config
// file, which is read again on each call.
void TMForm::SubmitScore() {
  if (Platform.Http == nullptr) return;
  ::selvira::SubmitScore(*Platform.Http, ReadFirstOnlineConfig(Paths.OnlineConfigFiles).Host, Screen.EntryName, Game.Score,
                         Saved.OptionsText);
}

std::string TMForm::WorldHighScorePage() { return WorldPageUrl(ReadFirstOnlineConfig(Paths.OnlineConfigFiles).Host); }

void TMForm::OpenLink(const std::string& target) {
  if (Platform.Shell != nullptr) ::selvira::OpenLink(*Platform.Shell, target);
}

// Exit actions need the shell; without it nothing is opened.
void TMForm::RunExitActions() {
  if (Platform.Shell != nullptr) ::selvira::RunExitActions(*Platform.Shell, Paths.DataRoot);
}

}  // namespace selvira
