// The form's online submission, links and exit actions.
#include "online/Links.h"
#include "online/OnlineConfig.h"
#include "online/Submit.h"
#include "shell/MForm.h"

namespace selvira {

namespace {

// The service's host from the first online.conf found (the user's, then the game's).
std::string ServiceHost(const TGamePaths& paths) { return ReadFirstOnlineConfig(paths.OnlineConfigFiles).Host; }

}  // namespace

void TMForm::SubmitScore() {
  if (Platform.Http == nullptr) return;
  ::selvira::SubmitScore(*Platform.Http, ServiceHost(Paths), Screen.EntryName, Game.Score, Saved.OptionsText);
}

std::string TMForm::WorldHighScorePage() { return WorldPageUrl(ServiceHost(Paths)); }

void TMForm::OpenLink(const std::string& target) {
  if (Platform.Shell != nullptr) ::selvira::OpenLink(*Platform.Shell, target);
}

void TMForm::RunExitActions() {
  if (Platform.Shell != nullptr) ::selvira::RunExitActions(*Platform.Shell, Paths.DataRoot);
}

}  // namespace selvira
