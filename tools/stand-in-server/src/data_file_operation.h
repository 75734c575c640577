#pragma once

#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Answers an operation from its data file: the first variant whose "when"
// matches the request, else the file's own "reply"; "$rows" and "$total" in
// the reply are filled from its "rows" (RowSelection). A request no shape
// matches gets a failure saying the demo has no data for it.
class DataFileOperation {
  public:
    // `data` must have passed DataFiles::validateOperation.
    explicit DataFileOperation(nlohmann::json data) : data_(std::move(data)) {}

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

    // Whether every "when" pair holds: the request's value (the empty text
    // when the key is absent) equals it, and "*" takes any non-empty value.
    static bool matches(const nlohmann::json& when, const ServiceQuery& query);

  private:
    nlohmann::json data_;
};

}  // namespace standin
