#pragma once

#include "news/xt_news_default_object.h"

namespace mw {

// An item with neither "url_3w", "template" nor "imgextra".
class XTNewsDefaultAtlasObject : public XTNewsDefaultObject {
  public:
    std::string className() const override { return "XTNewsDefaultAtlasObject"; }
};

}  // namespace mw
