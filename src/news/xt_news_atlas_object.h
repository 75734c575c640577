#pragma once

#include <string>

#include "news/xt_news_object.h"

namespace mw {

// A picture set: its first picture and up to two more from "imgextra".
class XTNewsAtlasObject : public XTNewsObject {
  public:
    std::string className() const override { return "XTNewsAtlasObject"; }

    std::string firstImageURL;
    std::string secondImageURL;
    std::string thirdImageURL;
};

}  // namespace mw
