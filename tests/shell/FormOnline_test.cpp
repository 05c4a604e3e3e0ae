// The form's submission, links and exit actions with the recording HTTP client and shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "online/Submit.h"
#include "platform/Headless.h"
#include "platform/HeadlessHttp.h"
#include "platform/HeadlessShell.h"
#include "shell/MForm.h"
#include "support/WorkDirTest.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

// Each test runs in its own scratch working folder; the form is made from hp.Platform only after
// the recording HTTP client and shell are hooked in.
class FormOnline : public WorkDirTest {
 protected:
  FormOnline() : WorkDirTest("selvira-formonline") {}
  void SetUp() override {
    WorkDirTest::SetUp();
    // A fatal failure in the base set-up leaves the form unmade, so the test body is skipped.
    if (HasFatalFailure()) return;
    fs::create_directories("Data");
    hp.Platform.Http = &http;
    hp.Platform.Shell = &shell;
    form = std::make_unique<TMForm>(hp.Platform, 3u);
  }
  void TearDown() override {
    // The form is destroyed before the base class's teardown runs.
    form.reset();
    WorkDirTest::TearDown();
  }
  THeadlessPlatform hp;
  HeadlessHttp http;
  HeadlessShell shell;
  std::unique_ptr<TMForm> form;
};

// The expected URL comes from SubmitUrl with the same host, name, score and options text, so the
// '|' and '=' in the name must be encoded just as SubmitUrl encodes them; status -1 stands for a
// failed request, yet exactly one request is recorded.
TEST_F(FormOnline, SubmissionCarriesEntryNameScoreAndOptionsText) {
  std::ofstream("Data/online.conf") << "host = 127.0.0.1:8080\n";
  form->Screen.EntryName = "Ace|=";
  form->Game.Score = 4200;
  form->Saved.OptionsText = "xyz";
  http.Status = -1;  // the service is down: nothing reaches the caller
  EXPECT_NO_THROW(form->SubmitScore());
  ASSERT_EQ(http.Requests.size(), 1u);
  EXPECT_EQ(http.Requests[0].Url, SubmitUrl("127.0.0.1:8080", "Ace|=", 4200, "xyz"));

  form->OpenLink(form->WorldHighScorePage());
  EXPECT_EQ(shell.Opened, (std::vector<std::string>{"http://127.0.0.1:8080/cgi/version.pl?prg=Orvanta&show&type=0"}));
}

// With no Data/online.conf nothing is sent or opened; a form whose platform has neither an HTTP
// client nor a shell must not throw even with a host configured and a shortcut file present.
TEST_F(FormOnline, NoServiceConfiguredSendsAndOpensNothing) {
  form->Game.Score = 4200;
  form->SubmitScore();
  form->OpenLink(form->WorldHighScorePage());
  EXPECT_TRUE(http.Requests.empty());
  EXPECT_TRUE(shell.Opened.empty());

  TPlatform bare = hp.Platform;  // no HTTP client or shell at all
  bare.Http = nullptr;
  bare.Shell = nullptr;
  TMForm lone(bare, 1u);
  std::ofstream("Data/online.conf") << "host = a.example\n";
  std::ofstream("play.url") << "[InternetShortcut]\nURL=http://a.example/\n";
  EXPECT_NO_THROW(lone.SubmitScore());
  EXPECT_NO_THROW(lone.OpenLink("play.url"));
  EXPECT_NO_THROW(lone.RunExitActions());
}

// Both shortcut files use CRLF line ends; OpenLink opens the first, and RunExitActions opens
// play.url second.
TEST_F(FormOnline, ExitActionsAndShortcutLinks) {
  std::ofstream("moregames.url") << "[InternetShortcut]\r\nURL=https://more.example/games\r\n";
  std::ofstream("play.url") << "[InternetShortcut]\r\nURL=https://play.example/\r\n";
  form->OpenLink("moregames.url");
  form->RunExitActions();
  EXPECT_EQ(shell.Opened, (std::vector<std::string>{"https://more.example/games", "https://play.example/"}));
}

}  // namespace
}  // namespace selvira
