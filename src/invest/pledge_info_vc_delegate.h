#pragma once

namespace mw {

// What a pledge strip tells about a tapped thumbnail, by the strip's kind.
class PledgeInfoVCDelegate {
  public:
    virtual ~PledgeInfoVCDelegate() = default;
    // A thumbnail of an attachment strip, by its index in the strip.
    virtual void showAttach(int index) = 0;
    // A thumbnail of an investigation strip, by its index in the strip.
    virtual void showInvestigate(int index) = 0;
};

}  // namespace mw
