#pragma once

namespace mw {

class XTSegmentControl;

// Hears which name of a segment bar was tapped.
class XTSegmentControlDelegate {
  public:
    virtual ~XTSegmentControlDelegate() = default;
    virtual void segmentControl(XTSegmentControl& control, long selectedIndex) = 0;
};

}  // namespace mw
