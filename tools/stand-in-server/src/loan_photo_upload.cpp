/*
 * Registers two HTTP routes over one shared photo store: a POST that checks and keeps an image,
 * and a GET that returns it by name. Both handlers share ownership of the store but hold the mutex
 * by reference, so the mutex must outlive the server's handlers.
 */
#include "loan_photo_upload.h"

#include <nlohmann/json.hpp>
#include <string>

#include "avatar_upload.h"
#include "upload_reply.h"

namespace standin {

void LoanPhotoUpload::install(httplib::Server& http, std::mutex& lock,
                              std::shared_ptr<UploadedPhotos> photos) {
    http.Post(kUploadPath, [photos, &lock](const httplib::Request& request, httplib::Response& response) {
        if (!request.is_multipart_form_data() || !request.has_file("imgFile"))
            return answer(response, refusal("请选择图片"));
        const httplib::MultipartFormData file = request.get_file_value("imgFile");
        // A file of exactly kMaxBytes, 5242880 bytes, is still accepted.
        if (file.content.size() > kMaxBytes) return answer(response, refusal("图片不能超过5MB"));
        if (!AvatarUpload::looksLikeJpeg(file.content)) return answer(response, refusal("只支持JPEG图片"));

        // The checks above touch only the request, so the lock is taken just for the store.
        std::lock_guard guard(lock);
        const std::string address = photos->add(file.content);
        answer(response, {{"error", -1}, {"msg", "上传成功"}, {"filename", address}});
    });

    http.Get(R"(/photos/([^/]+))",
             [photos, &lock](const httplib::Request& request, httplib::Response& response) {
                 // The lock is held until the photo is copied into the response, because find
                 // returns a pointer into the shared store.
                 std::lock_guard guard(lock);
                 if (const std::string* photo = photos->find(request.matches[1])) {
                     response.set_content(*photo, "image/jpeg");
                 } else {
                     response.status = 404;
                 }
             });
}

}  // namespace standin
