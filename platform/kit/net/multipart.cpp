/*
 * Collects parts and writes them out as one POST body, with a boundary line before each part and a
 * closing one at the end. The boundary is fixed at construction, so the header and the body agree.
 * The body is built anew from the parts at each call, so parts added after request() are not in
 * the request it made.
 */
#include "kit/net/multipart.h"

#include <random>

namespace kit {

namespace {
std::string randomBoundary() {
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device device;
    std::string boundary = "kit-boundary-";
    // The remainder picks one of the 16 digits: a draw of 43 leaves 11, which is "b".
    for (int i = 0; i < 24; ++i) boundary += digits[device() % 16];
    return boundary;
}

// Names and file names sit inside a quoted header parameter: a quote or a line
// break in them would end it early.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "%22";
                break;
            case '\r':
                out += "%0D";
                break;
            case '\n':
                out += "%0A";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}
}  // namespace

MultipartFormData::MultipartFormData() : boundary_(randomBoundary()) {}

// body() does not look for the boundary inside the parts, so the caller must choose one that none
// of them contains.
MultipartFormData::MultipartFormData(std::string boundary) : boundary_(std::move(boundary)) {}

void MultipartFormData::addField(std::string name, std::string value) {
    parts_.push_back({std::move(name), {}, {}, std::move(value), false});
}

void MultipartFormData::addFile(std::string name, std::string fileName, std::string mimeType,
                                std::string bytes) {
    parts_.push_back({std::move(name), std::move(fileName), std::move(mimeType), std::move(bytes), true});
}

std::string MultipartFormData::contentType() const {
    return "multipart/form-data; boundary=" + boundary_;
}

std::string MultipartFormData::body() const {
    std::string body;
    for (const auto& part : parts_) {
        body += "--" + boundary_ + "\r\n";
        body += "Content-Disposition: form-data; name=" + quoted(part.name);
        if (part.isFile) {
            body += "; filename=" + quoted(part.fileName) + "\r\n";
            body += "Content-Type: " +
                    (part.mimeType.empty() ? std::string("application/octet-stream") : part.mimeType);
        }
        // The first break ends the last header line, which is why none is written after the type
        // above; the second makes the empty line that must stand before the bytes.
        body += "\r\n\r\n";
        body += part.bytes;
        body += "\r\n";
    }
    // The two dashes after the boundary mark the end. Without parts this line is the whole body.
    body += "--" + boundary_ + "--\r\n";
    return body;
}

HttpRequest MultipartFormData::request(std::string url) const {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers.set("Content-Type", contentType());
    request.body = body();
    return request;
}

}  // namespace kit
