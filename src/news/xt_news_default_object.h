#pragma once

#include <string>

#include "news/xt_news_object.h"

namespace mw {

// An ordinary article with its digest.
class XTNewsDefaultObject : public XTNewsObject {
  public:
    std::string className() const override { return "XTNewsDefaultObject"; }

    std::string digest;
};

}  // namespace mw
