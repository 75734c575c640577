/*
 * Takes the demo lender's avatar by multipart POST, keeps the bytes in memory and serves them back
 * by GET. Both routes share one store, which the handlers own together, and both take the caller's
 * lock before touching it. An accepted upload goes into the store first and then has its address
 * set on the account, so the address already resolves when a later reply carries it.
 */
#include "avatar_upload.h"

#include <map>
#include <memory>

#include "upload_reply.h"

namespace standin {

namespace {

// The pictures uploaded in this run, by file name.
struct Uploads {
    std::map<std::string, std::string> pictures;
    // Counts up per accepted upload, so a new picture never replaces an older one and addresses
    // given out earlier keep working.
    int next = 1;
};

}  // namespace

// The casts matter because plain char may be signed, and 0xFF would then compare as -1. Four bytes
// are the minimum: in FF D8 FF D9 the third byte serves both the start and the end check.
bool AvatarUpload::looksLikeJpeg(const std::string& bytes) {
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF &&
           static_cast<unsigned char>(bytes[bytes.size() - 2]) == 0xFF &&
           static_cast<unsigned char>(bytes[bytes.size() - 1]) == 0xD9;
}

// `account` and `lock` are captured by reference and must outlive the server's handlers.
void AvatarUpload::install(httplib::Server& http, DemoAccount& account, std::mutex& lock,
                           const nlohmann::json& accountData) {
    const std::string demoUserId =
        accountData.value("profile", nlohmann::json::object()).value("id", std::string());
    auto uploads = std::make_shared<Uploads>();

    http.Post(kUploadPath, [uploads, demoUserId, &account, &lock](const httplib::Request& request,
                                                                  httplib::Response& response) {
        if (!request.is_multipart_form_data()) return answer(response, refusal("请选择图片"));
        const std::string userId = request.has_file("userId") ? request.get_file_value("userId").content : "";
        // The test for an empty demo id comes first because a request without "userId" also yields
        // empty text, and the two would otherwise match.
        if (demoUserId.empty() || userId != demoUserId) return answer(response, refusal("请先登录"));
        if (!request.has_file("imgFile")) return answer(response, refusal("请选择图片"));
        const httplib::MultipartFormData file = request.get_file_value("imgFile");
        // Exactly kMaxBytes (2097152) is still accepted.
        if (file.content.size() > kMaxBytes) return answer(response, refusal("图片不能超过2MB"));
        if (!looksLikeJpeg(file.content)) return answer(response, refusal("只支持JPEG图片"));

        // Taken only after the checks, which read nothing shared; from here on, the counter, the
        // store and the account change together.
        std::lock_guard guard(lock);
        const std::string name = "avatar-" + std::to_string(uploads->next++) + ".jpg";
        uploads->pictures[name] = file.content;
        const std::string address = std::string(kServedPrefix) + name;
        account.setHeadImage(address);
        answer(response, {{"error", -1}, {"msg", "头像上传成功"}, {"filename", address}});
    });

    http.Get(R"(/uploads/([^/]+))",
             [uploads, &lock](const httplib::Request& request, httplib::Response& response) {
                 // Held until the picture is copied into the response, so an upload cannot change
                 // the map during the lookup.
                 std::lock_guard guard(lock);
                 const auto found = uploads->pictures.find(request.matches[1]);
                 if (found == uploads->pictures.end()) {
                     response.status = 404;
                     return;
                 }
                 response.set_content(found->second, "image/jpeg");
             });
}

}  // namespace standin
