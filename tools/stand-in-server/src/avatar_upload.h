#pragma once

#include <httplib.h>

#include <cstddef>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "demo_account.h"

namespace standin {

// The avatar upload, outside the signed service requests:
//
//   POST /app/uploadUserPhoto   multipart form: "type", "userId" (the demo
//                               lender's id) and the file "imgFile", a JPEG
//                               of at most kMaxBytes
//   GET  /uploads/NAME          a picture uploaded in this run
//
// An accepted picture is kept in memory under a name of its own and becomes
// the demo lender's avatar (the profile's "headImg"), so later logins carry
// it. Answers are JSON sent as "text/html", as the platform's upload answers,
// with an integer "error": -1 and the stored picture's relative address in
// "filename" (joined to the server address by the client), or -8 and "msg".
class AvatarUpload {
  public:
    static constexpr const char* kUploadPath = "/app/uploadUserPhoto";
    static constexpr const char* kServedPrefix = "/uploads/";
    static constexpr const char* kContentType = "text/html; charset=utf-8";
    static constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;

    // `lock` is the server's operation lock; `accountData` is data/account.json.
    static void install(httplib::Server& http, DemoAccount& account, std::mutex& lock,
                        const nlohmann::json& accountData);

    // Whether `bytes` are a whole JPEG file (start and end markers).
    static bool looksLikeJpeg(const std::string& bytes);
};

}  // namespace standin
