#include "Pages.h"

#include <ctime>

namespace scores {
namespace {

// The game's own colours: the table's pale rose, the red of its window texts,
// the orange of the options field, on a dark blue field.
constexpr std::string_view kStyle = R"(
:root{color-scheme:dark}
body{margin:0;background:#050b2e;background:linear-gradient(#0a1650,#03071f) fixed;color:#e6dada;
font:16px/1.4 Arial,Helvetica,sans-serif;-webkit-text-size-adjust:100%}
main{max-width:40rem;margin:0 auto;padding:1rem}
h1{color:#f40909;font-weight:normal;font-size:clamp(1.3rem,6vw,2rem);letter-spacing:.15em;text-align:center;margin:.5rem 0 1rem;
text-shadow:0 0 .4em #f4090980}
table{width:100%;border-collapse:collapse}
th{color:#ff9900;text-align:left;font-weight:normal;border-bottom:1px solid #ff990080;padding:.4rem}
td{padding:.35rem .4rem;border-bottom:1px solid #ffffff14;overflow-wrap:anywhere}
tr:nth-child(-n+3) td.name{color:#fff}
td.rank,td.score,th.rank,th.score{text-align:right;font-variant-numeric:tabular-nums}
td.score{color:#ff9900}td.date{color:#e6dada99;white-space:nowrap}
p.empty{text-align:center;margin:3rem 0;color:#e6dada}
nav{display:flex;justify-content:space-between;margin:1rem 0}
a{color:#ff9900}
@media (max-width:30rem){body{font-size:15px}td.date,th.date{display:none}}
)";

std::string PageLink(int64_t page, const char* text) {
  return "<a href=\"/cgi/version.pl?prg=Orvanta&amp;show&amp;type=0&amp;page=" + std::to_string(page) + "\">" +
         text + "</a>";
}

void AppendTable(std::string& html, const TPageView& view) {
  html +=
      "<table><thead><tr><th class=\"rank\">#</th><th>Name</th><th class=\"score\">Score</th>"
      "<th class=\"date\">Date</th></tr></thead><tbody>\n";
  for (const TScoreRow& r : view.Rows) {
    html += "<tr><td class=\"rank\">" + std::to_string(r.Rank) + "</td><td class=\"name\">" + HtmlEscape(r.Name) +
            "</td><td class=\"score\">" + std::to_string(r.Score) + "</td><td class=\"date\">" + DateOf(r.UnixTime) +
            "</td></tr>\n";
  }
  html += "</tbody></table>\n";
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string JsonEscape(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = uint8_t(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || c == '<' || c == '>' || c == '&') {
      // "<" and friends as escapes too, so the JSON is safe inside a page.
      out += "\\u00";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string DateOf(int64_t unixTime) {
  const std::time_t t = std::time_t(unixTime);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

std::string TimestampOf(int64_t unixTime) {
  const std::time_t t = std::time_t(unixTime);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

std::string RenderWorldPage(const TPageView& view) {
  std::string html;
  html.reserve(4096 + view.Rows.size() * 160);
  html +=
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
      "<title>Selvira &#8212; world high scores</title><style>";
  html += kStyle;
  html += "</style></head><body><main>\n<h1>WORLD HIGH SCORES</h1>\n";
  if (view.Total == 0) {
    html += "<p class=\"empty\">No scores yet. Finish a game, send your result, and be the first one here!</p>\n";
  } else if (view.Rows.empty()) {
    html += "<p class=\"empty\">This page is past the end of the table.</p>\n";
  } else {
    AppendTable(html, view);
  }
  const int64_t pages = (view.Total + view.PageSize - 1) / view.PageSize;
  if (view.Page > 1 || view.Page < pages) {
    html += "<nav>";
    html += view.Page > 1 ? PageLink(view.Page - 1, "&#8592; better") : "<span></span>";
    html += view.Page < pages ? PageLink(view.Page + 1, "more &#8594;") : "<span></span>";
    html += "</nav>\n";
  }
  html += "</main></body></html>\n";
  return html;
}

std::string RenderScoresJson(const std::vector<TScoreRow>& rows, int64_t total, int64_t limit, int64_t offset) {
  std::string json = "{\"total\":" + std::to_string(total) + ",\"limit\":" + std::to_string(limit) +
                     ",\"offset\":" + std::to_string(offset) + ",\"scores\":[";
  for (size_t i = 0; i < rows.size(); ++i) {
    const TScoreRow& r = rows[i];
    if (i) json += ',';
    json += "{\"rank\":" + std::to_string(r.Rank) + ",\"name\":\"" + JsonEscape(r.Name) +
            "\",\"score\":" + std::to_string(r.Score) + ",\"time\":\"" + TimestampOf(r.UnixTime) + "\"}";
  }
  json += "]}\n";
  return json;
}

}  // namespace scores
