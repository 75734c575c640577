#pragma once

#include "news/xt_news_object.h"

namespace mw {

// A headline item with a picture of its own ("template" without "url_3w").
class XTNewsHeaderObject : public XTNewsObject {
  public:
    std::string className() const override { return "XTNewsHeaderObject"; }
};

}  // namespace mw
