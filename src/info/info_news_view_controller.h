#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// The news detail. So far only what its openers set; the page comes with the
// information work. Opened from a push it is the root of a presented
// container, and its back action (the base screen's) closes that container.
class InfoNewsViewController : public BaseVC {
  public:
    ~InfoNewsViewController() override;

    // The title shown until the reply arrives.
    std::string titleString;
    // The news item to show.
    std::string newsId;
    // "推送" when a push opened it.
    std::string typeStr;
};

}  // namespace mw
