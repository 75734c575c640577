#pragma once

#include <map>
#include <string>
#include <vector>

namespace standin {

// The pictures the demo replies name ("/images/banner1.png" …), drawn at
// start-up and kept in memory: banners, bid pictures, the avatar, the credit
// level badge and the launch advert. Nothing is downloaded or written.
class DemoImages {
  public:
    DemoImages();

    // The PNG bytes of a picture by file name ("banner1.png"), or nullptr.
    const std::string* find(const std::string& name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::string> pictures_;
};

}  // namespace standin
