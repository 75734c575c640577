#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/web_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/blue_bar_look.h"
#include "screen/plain_view_controller.h"

namespace mw {

// One news article (operation 129): title, date, author and the body, a
// server-made HTML fragment whose site-relative pictures are pointed at the
// server. A push presents it in a container of its own, and its back action
// then closes that container; opened any other way it is pushed and pops.
//
// The body is only ever the HTML it was given; links in it load in the same
// view, web addresses only.
class InfoNewsViewController : public PlainViewController,
                               public HTTPClientDelegate,
                               public kit::WebViewDelegate {
  public:
    static constexpr const char* kOperation = "129";
    static constexpr const char* kOpenedFromPush = "推送";
    // Put before the article's HTML: a picture never runs wider than the
    // page, it shrinks to the page's width and keeps its proportions.
    static constexpr const char* kPictureFitStyle = "<style>img{max-width:100%;height:auto;}</style>";

    ~InfoNewsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initNavigationBar();
    void initView();
    void requestData();
    void backClick();
    // Shares the article's page on the site; a logged-out user is asked to
    // log in. Only a failed share shows anything.
    void ShareClick();

    // The page the site shows the article at, the id escaped as a query value.
    std::string shareLink() const;

    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;

    bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::WebRequest& request,
                                    kit::WebViewNavigationType type) override;

    // Set by the opener before the view loads.
    // The title shown until the reply arrives.
    std::string titleString;
    // The article to show.
    std::string newsId;
    // kOpenedFromPush when a push opened it.
    std::string typeStr;

    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::Label> titlelabel;
    std::shared_ptr<kit::Label> datelabel;
    // The author line.
    std::shared_ptr<kit::Label> countlabel;
    std::shared_ptr<kit::WebView> contentView;
    // The body after the picture fix-ups; the page shows it after kPictureFitStyle.
    std::string contentStr;
    std::string authorStr;

  private:
    std::shared_ptr<NetWorkClient> client();
    BlueBarLook barLook_;
};

}  // namespace mw
