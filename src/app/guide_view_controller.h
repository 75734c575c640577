#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/page_control.h"
#include "kit/ui/scroll_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The first-launch guide: four full-screen introduction pictures the user
// swipes through; the button on the last one opens the login. Closing that
// login comes back here, so a first launch gets past the guide only by
// logging in.
class GuideViewController : public PlainViewController, public kit::ScrollViewDelegate {
  public:
    static constexpr int kPageCount = 4;

    ~GuideViewController() override;

    void viewDidLoad() override;

    // The pager.
    std::shared_ptr<kit::ScrollView> scrollView;
    // Its page dots; kept up to date but never added to a view, so no dots show.
    std::shared_ptr<kit::PageControl> control;
    // The button on the last page.
    std::shared_ptr<kit::Button> enterButton;

    // The pictures' screen group for a main screen `height` points high.
    static std::string screenGroup(double height);

    // Opens the login over the guide; closing it shows the guide again.
    void btnClick();
    // The dots follow the page the pager came to rest on.
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    // Scrolls to the page the dots show.
    void onPointClick();
    // Fades the guide out and presents a main container. Its trigger (a
    // resting offset past the last page) cannot happen with four pages.
    void enterHome(kit::ScrollView& pager);

  private:
    void addEnterButton(double pageLeft, kit::Size screen);
};

}  // namespace mw
