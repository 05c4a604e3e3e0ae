#pragma once
// IHttp on libcurl: one blocking GET with bounded connect and total time-outs,
// the reply read into a capped buffer and thrown away.
#include "platform/Platform.h"

namespace selvira {

class CurlHttp final : public IHttp {
 public:
  CurlHttp();
  int Get(const THttpRequest& request) override;
};

}  // namespace selvira
