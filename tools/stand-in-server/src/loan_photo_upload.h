#pragma once

#include <httplib.h>

#include <cstddef>
#include <memory>
#include <mutex>

#include "uploaded_photos.h"

namespace standin {

// The loan photo upload, outside the signed service requests, as the
// platform's server takes it (no user, no signature):
//
//   POST /app/uploadPhoto   multipart form: "type" and the file "imgFile", a
//                           JPEG of at most kMaxBytes
//   GET  /photos/NAME       a photo uploaded in this run
//
// Answered like the avatar upload: JSON sent as "text/html" with an integer
// "error", -1 with "msg" "上传成功" and the stored photo's address in
// "filename", or -8 and the refusal's "msg".
class LoanPhotoUpload {
  public:
    static constexpr const char* kUploadPath = "/app/uploadPhoto";
    static constexpr std::size_t kMaxBytes = 5 * 1024 * 1024;

    // `lock` is the server's operation lock, which also guards `photos`.
    static void install(httplib::Server& http, std::mutex& lock, std::shared_ptr<UploadedPhotos> photos);
};

}  // namespace standin
