#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "messages/message_detail_kind.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"

namespace mw {

// "消息详情": one message of a box in full (title, time, text), with a tool
// bar that steps to the message before or after it and deletes it. The server
// knows the message by its position in the box, not by its id: the screen asks
// for the message at `index`, or for its neighbour in a direction, and takes
// the position the answer gives as its new `index`. After a delete it shows
// the message before the deleted one. Every successful answer is broadcast
// under the kind's notification, on which the box reloads its list.
//
// The system box's detail by default; another box's detail is this screen
// with that box's kind. A letter's detail adds the other party's name and a
// reply button that writes to that party.
class SMDetailViewController : public BaseVC, public HTTPClientDelegate, public kit::AlertViewDelegate {
  public:
    static constexpr const char* kTitle = "消息详情";
    static constexpr const char* kFirstMessage = "已经是第一条";
    static constexpr const char* kLastMessage = "已经是最后一条";
    static constexpr const char* kDeleteTitle = "删除";
    static constexpr const char* kDeleteMessage = "确定要删除此信息吗？";
    static constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";
    // The tool bar's buttons, told apart in btnClick by these tags.
    static constexpr int kPreviousTag = 0;
    static constexpr int kNextTag = 1;
    static constexpr int kReplyTag = 2;
    static constexpr int kDeleteTag = 3;
    // What the next load asks for.
    static constexpr int kAtIndex = 0;
    static constexpr int kAfterIndex = 1;
    static constexpr int kBeforeIndex = 2;
    // Request tags.
    static constexpr int kLoadMessage = 1;
    static constexpr int kDeleteMessageRequest = 2;

    SMDetailViewController();
    explicit SMDetailViewController(MessageDetailKind kind);
    ~SMDetailViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // Back pops this screen.
    void backToSuperView() override;

    void initData();
    virtual void initView();
    // Loads the message `status` names, relative to `index`.
    virtual void requset();
    void btnClick(kit::Button& sender);
    // A letter's reply: the compose screen addressed to the other party (to
    // nobody before a load has named one).
    void replyClick();
    // The letter's bar back: pops.
    void backClick();

    // Input, set by the box before the view loads: the message's position in
    // the box, counted from 1. Replaced by the position of every message loaded.
    int index = 0;
    void setIndex(int position) { index = position; }

    const MessageDetailKind& kind() const { return kind_; }

    // kAtIndex, kAfterIndex or kBeforeIndex: the last direction asked.
    int status = kAtIndex;
    // Whether a message before / after the one shown exists, as the last load said.
    bool up = false;
    bool down = false;
    // The id of the message shown; none until a load has succeeded.
    std::optional<std::string> id;

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Label> contentLabel;
    // The dashed separator under the text.
    std::shared_ptr<kit::Label> line;
    std::shared_ptr<kit::View> toolBar;
    std::shared_ptr<kit::Button> upBtn;
    std::shared_ptr<kit::Button> downBtn;
    std::shared_ptr<kit::Button> deleteBtn;
    // A letter's: the white panel behind its title, time and name lines, the
    // other party's line and the reply button.
    std::shared_ptr<kit::View> headerView;
    std::shared_ptr<kit::Label> inBoxNameLabel;
    std::shared_ptr<kit::Button> replyBtn;
    std::shared_ptr<NetWorkClient> requestClient;

    // The delete confirmation: "确定" (index 0) deletes.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

  protected:
    NetWorkClient& client();
    virtual void showMessage(const kit::Value& reply);
    // The bar of a letter's detail.
    void installLetterBar();
    // A letter's title, time and other party's lines on `page`, and the dashed
    // separator under them.
    void addLetterHeading(kit::View& page);
    // The other party's user name, from the last successful load.
    std::optional<std::string> otherName;

  private:
    void step(int direction, bool exists, const char* endMessage);
    void confirmDelete();
    void deleteMessage();
    void initLetterView();
    void layoutContent();

    MessageDetailKind kind_;
    // The message stays shown until its delete is answered: no second
    // confirmation, and no second delete, meanwhile. After a delete whose
    // reply was lost the next one may go at once: a second delete of the same
    // message is harmless.
    RequestGate deleteGate_;
};

}  // namespace mw
