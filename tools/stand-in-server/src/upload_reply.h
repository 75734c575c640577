#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "avatar_upload.h"

namespace standin {

// The uploads answer in the platform's upload form, not the service envelope:
// an integer "error" and "text/html".
inline void answer(httplib::Response& response, const nlohmann::json& body) {
    response.set_content(body.dump(), AvatarUpload::kContentType);
}

inline nlohmann::json refusal(const std::string& message) {
    return {{"error", -8}, {"msg", message}};
}

}  // namespace standin
