#pragma once

#include <map>
#include <string>

namespace standin {

// The loan photos uploaded in this run, kept in memory under names the server
// chooses ("loan-1.jpg", …), never the names the client sends. A photo counts
// once a signed request names it, so any upload may be kept here.
class UploadedPhotos {
  public:
    // Where the photos are served ("/photos/loan-1.jpg").
    static constexpr const char* kServedPrefix = "/photos/";

    // Keeps `bytes` and answers the address they are served at.
    std::string add(std::string bytes);
    // The photo stored under `name` (without the prefix), or nullptr.
    const std::string* find(const std::string& name) const;
    // Whether `address` is one add() handed out.
    bool contains(const std::string& address) const;

  private:
    std::map<std::string, std::string> photos_;
    int next_ = 1;
};

}  // namespace standin
