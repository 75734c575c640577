#pragma once

#include "news/xt_news_default_object.h"

namespace mw {

// A special topic ("specialID"); it carries no view count.
class XTNewsDefaultSpecialObject : public XTNewsDefaultObject {
  public:
    std::string className() const override { return "XTNewsDefaultSpecialObject"; }
};

}  // namespace mw
