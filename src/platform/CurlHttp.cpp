#include "platform/CurlHttp.h"

#include <curl/curl.h>

#include <mutex>

namespace selvira {

namespace {

struct TSink {
  size_t Received = 0;
  size_t Cap = 0;
};

size_t Discard(char*, size_t size, size_t count, void* userdata) {
  auto* sink = static_cast<TSink*>(userdata);
  size_t n = size * count;
  sink->Received += n;
  // Returning less than given ends the transfer: a reply beyond the cap is cut off.
  return sink->Received > sink->Cap ? 0 : n;
}

}  // namespace

CurlHttp::CurlHttp() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int CurlHttp::Get(const THttpRequest& request) {
  CURL* curl = curl_easy_init();
  if (!curl) return -1;
  curl_slist* headers = nullptr;
  for (const std::string& h : request.Headers) headers = curl_slist_append(headers, h.c_str());
  TSink sink;
  sink.Cap = request.MaxReplyBytes;

  curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.ConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.TotalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // cookies allowed, kept in memory only
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

  int status = -1;
  if (curl_easy_perform(curl) == CURLE_OK) {
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    status = static_cast<int>(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return status;
}

}  // namespace selvira
