#pragma once
// IHttp for tests: records each request and answers with a set status.
#include <vector>

#include "platform/Platform.h"

namespace selvira {

class HeadlessHttp final : public IHttp {
 public:
  int Get(const THttpRequest& request) override {
    Requests.push_back(request);
    return Status;
  }
  std::vector<THttpRequest> Requests;
  int Status = 200;  // -1 acts as a failed request
};

}  // namespace selvira
