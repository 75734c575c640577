#pragma once

#include <string>

#include "news/xt_news_default_object.h"

namespace mw {

// An article marked with a tag ("TAG").
class XTNewsDefaultTagObject : public XTNewsDefaultObject {
  public:
    std::string className() const override { return "XTNewsDefaultTagObject"; }

    std::string tag;
};

}  // namespace mw
