#pragma once

#include <string>
#include <vector>

#include "kit/net/http_request.h"

namespace kit {

// A multipart/form-data body (RFC 7578), for photo uploads: text fields and
// files in the order they were added.
class MultipartFormData {
  public:
    // A fresh random boundary.
    MultipartFormData();
    explicit MultipartFormData(std::string boundary);

    void addField(std::string name, std::string value);
    void addFile(std::string name, std::string fileName, std::string mimeType, std::string bytes);

    const std::string& boundary() const { return boundary_; }
    // "multipart/form-data; boundary=…"
    std::string contentType() const;
    std::string body() const;

    // A POST of this body to `url`.
    HttpRequest request(std::string url) const;

  private:
    struct Part {
        std::string name;
        std::string fileName;  // empty for a text field
        std::string mimeType;
        std::string bytes;
        bool isFile = false;
    };
    std::string boundary_;
    std::vector<Part> parts_;
};

}  // namespace kit
