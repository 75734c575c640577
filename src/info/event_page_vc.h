#pragma once

#include <memory>
#include <string>

#include "kit/ui/web_view.h"
#include "screen/base_vc.h"

namespace mw {

// A game page of the Events tab: the server's page at `path` for the current
// user, in a web view filling the screen. Each opening loads it afresh with
// the user id of that moment; the base back button pops it.
//
// Only web addresses load, in the page and from it: a link to another scheme
// could reach what a page from the network must not.
class EventPageVC : public BaseVC, public kit::WebViewDelegate {
  public:
    EventPageVC(std::string pageTitle, std::string path);
    ~EventPageVC() override;

    void viewDidLoad() override;

    // "<server><path>?userId=<the user's id>", the id escaped as a query value.
    std::string pageAddress() const;

    bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::WebRequest& request,
                                    kit::WebViewNavigationType type) override;

    std::shared_ptr<kit::WebView> webView;

  private:
    std::string pageTitle_;
    std::string path_;
};

}  // namespace mw
