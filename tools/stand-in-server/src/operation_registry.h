#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Operation code ("OPT") → what answers it. Operations that only read are
// answered from their data file (DataFileOperation, added for every file);
// an operation that needs logic or changes the account registers a handler of
// its own, which takes the place of its file.
class OperationRegistry {
  public:
    // Gets a query whose signature has been checked; answers the whole reply
    // object. Runs under the server's lock, so it may change the account.
    using Handler = std::function<nlohmann::json(const ServiceQuery&, DemoAccount&)>;

    void add(const std::string& code, Handler handler);
    // nullptr for an operation nobody answers.
    const Handler* find(const std::string& code) const;
    std::vector<std::string> codes() const;

  private:
    std::map<std::string, Handler> handlers_;
};

}  // namespace standin
