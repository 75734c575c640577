#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Operation 180, the picture captcha: a fresh four-digit code drawn as a PNG,
// sent Base64-encoded in "img" with the "randomId" that names it. The account
// remembers the code under that id for whatever later checks it.
class CaptchaOperation {
  public:
    static constexpr const char* kCode = "180";

    // Draws from `seed` when given, so that two runs show the same pictures.
    explicit CaptchaOperation(std::optional<std::uint64_t> seed = std::nullopt);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account);

  private:
    std::mt19937_64 random_;
};

}  // namespace standin
