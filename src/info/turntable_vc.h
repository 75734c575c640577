#pragma once

#include "info/event_page_vc.h"

namespace mw {

// "幸运大抽奖": the server's lucky-draw wheel for the current user.
class TurntableVC : public EventPageVC {
  public:
    static constexpr const char* kTitle = "幸运大抽奖";
    static constexpr const char* kPath = "/m/cellPhoneZpApp";

    TurntableVC();
    ~TurntableVC() override;
};

}  // namespace mw
