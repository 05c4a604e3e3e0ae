#include "platform/CurlHttp.h"

#include <dlfcn.h>

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <mutex>

namespace selvira {

namespace {

// libcurl and the TLS, HTTP/2, LDAP and Kerberos libraries it brings are
// loaded at the first request rather than at start: most runs never send a
// score, and the dynamic loader's work for them came before the first frame.
struct TCurlApi {
  CURLcode (*GlobalInit)(long) = nullptr;
  CURL* (*EasyInit)() = nullptr;
  CURLcode (*SetOpt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*Perform)(CURL*) = nullptr;
  CURLcode (*GetInfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*Cleanup)(CURL*) = nullptr;
  curl_slist* (*SlistAppend)(curl_slist*, const char*) = nullptr;
  void (*SlistFreeAll)(curl_slist*) = nullptr;
  bool Ready = false;
};

template <class F>
bool Resolve(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

// The loaded library, or an API that is not Ready when it cannot be loaded.
const TCurlApi& CurlApi() {
  static TCurlApi api;
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    TCurlApi a;
    const bool all = Resolve(lib, "curl_global_init", a.GlobalInit) && Resolve(lib, "curl_easy_init", a.EasyInit) &&
                     Resolve(lib, "curl_easy_setopt", a.SetOpt) && Resolve(lib, "curl_easy_perform", a.Perform) &&
                     Resolve(lib, "curl_easy_getinfo", a.GetInfo) && Resolve(lib, "curl_easy_cleanup", a.Cleanup) &&
                     Resolve(lib, "curl_slist_append", a.SlistAppend) &&
                     Resolve(lib, "curl_slist_free_all", a.SlistFreeAll);
    if (!all || a.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
    a.Ready = true;
    api = a;
  });
  return api;
}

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

CurlHttp::CurlHttp() = default;

int CurlHttp::Get(const THttpRequest& request) {
  const TCurlApi& c = CurlApi();
  if (!c.Ready) return -1;  // no libcurl: the request fails like an unreachable server
  CURL* curl = c.EasyInit();
  if (!curl) return -1;
  curl_slist* headers = nullptr;
  for (const std::string& h : request.Headers) headers = c.SlistAppend(headers, h.c_str());
  TSink sink;
  sink.Cap = request.MaxReplyBytes;

  c.SetOpt(curl, CURLOPT_URL, request.Url.c_str());
  c.SetOpt(curl, CURLOPT_HTTPGET, 1L);
  c.SetOpt(curl, CURLOPT_HTTPHEADER, headers);
  c.SetOpt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  c.SetOpt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  c.SetOpt(curl, CURLOPT_PROXY, "");  // no proxy, whatever the environment says
  c.SetOpt(curl, CURLOPT_NOSIGNAL, 1L);
  c.SetOpt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.ConnectTimeoutMs));
  c.SetOpt(curl, CURLOPT_TIMEOUT_MS, long(request.TotalTimeoutMs));
  c.SetOpt(curl, CURLOPT_COOKIEFILE, "");  // cookies allowed, kept in memory only
  c.SetOpt(curl, CURLOPT_WRITEFUNCTION, Discard);
  c.SetOpt(curl, CURLOPT_WRITEDATA, &sink);

  int status = -1;
  if (c.Perform(curl) == CURLE_OK) {
    long code = 0;
    c.GetInfo(curl, CURLINFO_RESPONSE_CODE, &code);
    status = static_cast<int>(code);
  }
  c.SlistFreeAll(headers);
  c.Cleanup(curl);
  return status;
}

}  // namespace selvira
