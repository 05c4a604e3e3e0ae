// The world page in a real browser (Debian's headless chromium): the page the
// game opens, with a player called <script> on it, is shown as text and not
// run; a screenshot of the page is left in the build folder to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "TestDatabase.h"
#include "online/Submit.h"
#include "platform/Cp1251.h"

namespace scores::test {
namespace {

namespace fs = std::filesystem;

// Returns the first of the two usual install paths that exists, or an empty string, which the test
// takes as the sign to skip.
std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (fs::exists(path)) return path;
  return "";
}

// Runs chromium headless on `url` with a throw-away profile; returns its standard output.
std::string RunChromium(const std::string& url, const std::string& extra) {
  // mkdtemp replaces the six X's in place, so the template has to be a writable array; each run
  // gets its own profile folder and shares no browser state with another.
  char tmpl[] = "/tmp/selvira-chromium-XXXXXX";
  const std::string profile = ::mkdtemp(tmpl);
  // timeout stops a hung browser after 90 seconds, the URL is wrapped in single quotes so its '?'
  // and '&' reach chromium rather than the shell, and stderr is thrown away so only standard
  // output is read.
  const std::string command = "timeout 90 " + Chromium() +
                              " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                              " --disable-background-networking --disable-component-update --disable-sync"
                              " --disable-dev-shm-usage --user-data-dir=" + profile + " " + extra + " '" + url +
                              "' 2>/dev/null";
  std::string out;
  // Reads standard output in chunks until end of file; if popen fails the result is simply empty,
  // which the checks after each call then catch.
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  // Removing the profile with an error_code keeps a failed delete from throwing out of the test.
  std::error_code ec;
  fs::remove_all(profile, ec);
  return out;
}

TEST(Browser, WorldPageShowsNamesAsTextAndLooksRight) {
  if (Chromium().empty()) GTEST_SKIP() << "no chromium";
  TTestDatabase db(TBackend::Sqlite);
  TServerProcess server(db.Database);
  ASSERT_TRUE(server.Running()) << server.Stderr();
  const std::string host = "127.0.0.1:" + std::to_string(server.Port);
  struct Entry { std::string name; int32_t score; };
  for (const Entry& e : {Entry{"<script>", 98000}, Entry{"Звёздный", 77500}, Entry{"Ace|=", 64000},
                         Entry{"<b>bold<b>", 31000}, Entry{"Pilot", 2700}}) {
    const std::string url = selvira::SubmitUrl(host, selvira::Cp1251(e.name), e.score, "_______");
    ASSERT_EQ(Get(server.Port, url.substr(7 + host.size())).Status, 200) << e.name;
  }
  const std::string page = selvira::WorldPageUrl(host);

  // --dump-dom prints the document as the browser built it, so a name that had turned into a real
  // tag would show here as markup.
  const std::string dom = RunChromium(page, "--dump-dom");
  ASSERT_NE(dom.find("WORLD HIGH SCORES"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<td class=\"name\">&lt;script&gt;</td>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<td class=\"name\">&lt;b&gt;bold&lt;b&gt;</td>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("Звёздный"), std::string::npos);
  // Any '<script' anywhere fails this, so the page may carry no script tag of its own either.
  EXPECT_EQ(dom.find("<script"), std::string::npos) << "a name became markup";
  EXPECT_EQ(dom.find("<b>"), std::string::npos) << "a name became markup";

  for (const auto& [file, size] : {std::pair{"world-page-desktop.png", "1024,768"},
                                   std::pair{"world-page-phone.png", "390,844"}}) {
    const fs::path shot = fs::current_path() / file;
    // The old file is removed first so the existence check can only pass on a screenshot this run
    // wrote.
    fs::remove(shot);
    RunChromium(page, "--hide-scrollbars --window-size=" + std::string(size) + " --screenshot=" + shot.string());
    ASSERT_TRUE(fs::exists(shot)) << file;
    // A floor of 5000 bytes is taken as a sign that the image holds a drawn page and not an empty
    // file.
    EXPECT_GT(fs::file_size(shot), 5000u) << file;
    std::printf("screenshot: %s\n", shot.c_str());
  }
}

}  // namespace
}  // namespace scores::test
