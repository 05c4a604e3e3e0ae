#pragma once
// The world table as an HTML page and as JSON. All stored text is escaped for
// the place it goes; names may hold any character the game lets a player type.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Store.h"

namespace scores {

std::string HtmlEscape(std::string_view text);
std::string JsonEscape(std::string_view text);  // the inside of a JSON string
std::string DateOf(int64_t unixTime);           // "2026-12-13", UTC
std::string TimestampOf(int64_t unixTime);      // "2026-12-13T06:40:00Z"

struct TPageView {
  std::vector<TScoreRow> Rows;
  int64_t Total = 0;
  int64_t Page = 1;  // 1-based
  int64_t PageSize = 100;
};

std::string RenderWorldPage(const TPageView& view);
std::string RenderScoresJson(const std::vector<TScoreRow>& rows, int64_t total, int64_t limit, int64_t offset);

}  // namespace scores
