/*
 * Builds the avatar's upload request without sending it: the picture is encoded first, so a
 * failure ends the work before a form exists, then the fields and the file are joined into one
 * request.
 */
#include "account/avatar_upload_request.h"

#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"
#include "kit/net/multipart.h"
#include "net/change_kind.h"
#include "net/server_settings.h"

namespace mw {

namespace {
constexpr const char* kUploadPath = kAvatarUploadPath;
constexpr double kJpegQuality = 0.5;
}  // namespace

std::optional<kit::HttpRequest> avatarUploadRequest(const std::string& userId, const kit::Image& image) {
    const std::optional<std::string> jpeg = image.jpegData(kJpegQuality);
    if (!jpeg) return std::nullopt;
    kit::MultipartFormData form;
    form.addField("type", "1");
    form.addField("userId", userId);
    // A picture sent at 14:07:09 gets a name ending in 140709.jpg; two within the same second
    // share a name.
    const std::string fileName =
        kit::formatDate(kit::Clock::current().now(), "yyyyMMddHHmmss", kit::TimeZone::device()) + ".jpg";
    form.addFile("imgFile", fileName, "image/jpeg", *jpeg);
    kit::HttpRequest request =
        form.request(kit::format("%@%@", serverBaseAddress(), std::string(kUploadPath)));
    // An upload changes the user's record: it is never sent twice.
    request.ownConnection = true;
    return request;
}

}  // namespace mw
