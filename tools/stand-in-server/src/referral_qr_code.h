#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace standin {

// "GET /qrcode/<user id>.png": the demo lender's referral code, the picture
// operation 163's "qrcode" names. It is drawn once, at start-up, in the look
// of a QR code (three finder squares and a field of modules taken from the
// registration link), which is all the referral page shows of it; nothing
// reads it back. Any other user's code is not found.
class ReferralQrCode {
  public:
    static constexpr const char* kPathPrefix = "/qrcode/";
    // Modules a side, without the quiet zone.
    static constexpr int kModules = 25;
    static constexpr int kModulePixels = 8;
    static constexpr int kQuietModules = 4;

    static void install(httplib::Server& http, const nlohmann::json& account);
    // The picture's PNG bytes for a registration link.
    static std::string picture(const std::string& link);
    // The address the demo lender's code is served at ("/qrcode/10086.png").
    static std::string path(const std::string& userId);
};

}  // namespace standin
