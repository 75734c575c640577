/*
 * Shows one message at a time, found by its position in the box, with buttons to step to its
 * neighbours, delete it or answer it. The kind given at construction chooses between two layouts
 * and supplies the operations, keys and banners. Each load sends the position and a direction, and
 * its reply replaces the position, the id and the two neighbour flags that the next step or delete
 * relies on. A delete is followed by another load, and each accepted answer to either is announced
 * by a notification. The views must be built before the first load is answered.
 */
#include "messages/sm_detail_view_controller.h"

#include <algorithm>

#include "common/server_time_text.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "messages/mail_bar.h"
#include "messages/send_message_view_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr double kDetailFontSize = 14;
constexpr double kToolBarHeight = 40;
// The header ends at 64 + 74 = 138, just below the dashed line, which is placed at 135 and is 2
// high.
constexpr double kLetterHeaderTop = 64;
constexpr double kLetterHeaderHeight = 74;
constexpr double kReplyButtonSize = 36;
constexpr double kDetailTimeWidth = 150;
constexpr double kTextInset = 15;
constexpr double kTextTop = 35;
// The separator is a label filled with this many dashes; its frame cuts off what does not fit.
constexpr int kLineLength = 394;
constexpr const char* kReplyImage = "upload _documents_btn";

}  // namespace

SMDetailViewController::SMDetailViewController() : SMDetailViewController(MessageDetailKind::system()) {}

SMDetailViewController::SMDetailViewController(MessageDetailKind kind) : kind_(std::move(kind)) {}

SMDetailViewController::~SMDetailViewController() = default;

// ---- Life

void SMDetailViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    if (kind_.letter) {
        // A letter's page runs under the bar: its frames count from the top of the screen.
        edgesForExtendedLayout = kit::RectEdgeAll;
        extendedLayoutIncludesOpaqueBars = true;
    }
    // The order matters: initData clears the state, initView makes the labels, and only then is
    // the message asked for, as showMessage writes into those labels unchecked.
    initData();
    initView();
    requset();
}

// Pushing the reply form also makes this screen disappear, so a load or delete still on its way is
// cancelled then too.
void SMDetailViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void SMDetailViewController::backToSuperView() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void SMDetailViewController::backClick() {
    backToSuperView();
}

void SMDetailViewController::installLetterBar() {
    installMailBar(*this, kind_.title, &SMDetailViewController::backClick);
}

// Adds the labels to the page itself, in the page's coordinates, so it has to run after the header
// view is added or the white header would cover them.
void SMDetailViewController::addLetterHeading(kit::View& page) {
    const LabelLook greyLook{.font = kit::Font::systemFont(kDetailFontSize),
                             .textColor = kit::Color::darkGrayColor()};
    titleLabel =
        UIInitLabel(kit::Rect(15, 75, 150, 30), LabelLook{.font = kit::Font::boldSystemFont(kDetailFontSize)},
                    std::string(), &page);
    timeLabel = UIInitLabel(kit::Rect(170, 75, 150, 30), greyLook, std::string(), &page);
    inBoxNameLabel = UIInitLabel(kit::Rect(15, 100, 260, 30), greyLook, std::string(), &page);
    line = UIInitLabel(kit::Rect(0, 135, page.bounds().width() + 100, 2),
                       LabelLook{.textColor = kit::Color::darkGrayColor()}, std::string(kLineLength, '-'),
                       &page);
}

// The name is known from the first accepted load on; before that the form opens with an empty
// addressee.
void SMDetailViewController::replyClick() {
    auto letter = kit::make<SendMessageViewController>();
    if (otherName) letter->borrowName = *otherName;
    if (auto navigation = navigationController()) navigation->pushViewController(letter, true);
}

// Leaves the position alone, since the opener sets it before the view loads. With both flags
// false, the arrows only show their end banners until a reply has said that a neighbour exists.
void SMDetailViewController::initData() {
    status = kAtIndex;
    up = false;
    down = false;
    id.reset();
    otherName.reset();
}

void SMDetailViewController::initView() {
    if (kind_.letter) {
        initLetterView();
        return;
    }
    setTitle(kTitle);
    const auto self = sharedAs<SMDetailViewController>();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const double w = page->bounds().width();
    const double h = page->bounds().height();
    const kit::Font font = kit::Font::systemFont(kDetailFontSize);

    scrollView = kit::make<kit::ScrollView>(kit::Rect(0, 20, w, h - 90));
    scrollView->backgroundColor = kPageBackground;
    // The page takes its final height under the navigation bar after loading:
    // the text area follows it and the tool bar stays at its foot.
    scrollView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    page->addSubview(scrollView);

    titleLabel =
        UIInitLabel(kit::Rect(kTextInset, 5, kDetailTimeWidth, 30),
                    LabelLook{.font = font, .textColor = kBodyText}, std::string(), scrollView.get());
    timeLabel =
        UIInitLabel(kit::Rect(mainScreenSize().width - kDetailTimeWidth, 5, kDetailTimeWidth, 30),
                    LabelLook{.font = font, .textColor = kDetailGrey}, std::string(), scrollView.get());
    contentLabel = UIInitLabel(kit::Rect(), LabelLook{.font = font, .textColor = kDetailGrey}, std::string(),
                               scrollView.get());
    contentLabel->setNumberOfLines(0);
    // The height given here is provisional: layoutContent moves the line below the text once a
    // message is shown.
    line = UIInitLabel(kit::Rect(0, 10, w + 20, 2), LabelLook{.textColor = kit::Color::darkGrayColor()},
                       std::string(kLineLength, '-'), scrollView.get());

    toolBar = UIInitView(page, kLinkBlue, kit::Rect(0, h - kToolBarHeight, w, kToolBarHeight));
    toolBar->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleTopMargin;
    // Makes one square button in the tool bar's coordinates. All of them call btnClick, which
    // tells them apart by the tag alone.
    const auto button = [&](const char* image, int tag, double x) {
        auto made = kit::Button::withType(kit::ButtonType::Custom);
        made->setFrame(kit::Rect(x, 2, kReplyButtonSize, kReplyButtonSize));
        made->setImage(kit::Image::named(image), kit::ControlState::Normal);
        made->tag = tag;
        made->layer.masksToBounds = true;
        made->layer.cornerRadius = 3;
        made->addTarget(self, &SMDetailViewController::btnClick, kit::ControlEvent::TouchUpInside);
        toolBar->addSubview(made);
        return made;
    };
    upBtn = button("login_arrow_up", kPreviousTag, 10);
    downBtn = button("login_arrow_down", kNextTag, 45);
    deleteBtn = button("loan_nopass", kDeleteTag, w - 45);
    // Keeps the distance to the right edge when the bar widens: the button ends at w - 45 + 36,
    // which is 9 short of the edge.
    deleteBtn->autoresizingMask = kit::AutoresizingMask::FlexibleLeftMargin;
}

void SMDetailViewController::initLetterView() {
    installLetterBar();
    const auto self = sharedAs<SMDetailViewController>();
    auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const double w = page->bounds().width();
    const double h = page->bounds().height();

    // The text scrolls between the header and the tool bar, never under either.
    const kit::Rect header(0, kLetterHeaderTop, w, kLetterHeaderHeight);
    // On a page 568 high the text area starts at 138 and is 568 - 138 - 40 = 390 high. The lower
    // bound of 0 keeps a very short page from giving a negative height.
    scrollView = kit::make<kit::ScrollView>(
        kit::Rect(0, header.maxY(), w, std::max(0.0, h - header.maxY() - kToolBarHeight)));
    scrollView->backgroundColor = kit::Color::whiteColor();
    scrollView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    page->addSubview(scrollView);
    // Added after the scroll view so that it lies in front of it, and before the heading labels so
    // that they lie in front of the header.
    headerView = UIInitView(page, kit::Color::whiteColor(), header);

    addLetterHeading(*page);
    contentLabel =
        UIInitLabel(kit::Rect(), LabelLook{.font = arial(kDetailFontSize)}, std::string(), scrollView.get());
    contentLabel->setNumberOfLines(0);

    toolBar = UIInitView(page, kLinkBlue, kit::Rect(0, h - kToolBarHeight, w, kToolBarHeight));
    toolBar->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleTopMargin;
    const auto button = [&](const char* image, int tag, double x) {
        auto made = kit::Button::withType(kit::ButtonType::Custom);
        made->setFrame(kit::Rect(x, 2, kReplyButtonSize, kReplyButtonSize));
        made->setImage(kit::Image::named(image), kit::ControlState::Normal);
        made->tag = tag;
        made->layer.masksToBounds = true;
        made->layer.cornerRadius = 3;
        made->addTarget(self, &SMDetailViewController::btnClick, kit::ControlEvent::TouchUpInside);
        toolBar->addSubview(made);
        return made;
    };
    upBtn = button("login_arrow_up", kPreviousTag, 10);
    downBtn = button("login_arrow_down", kNextTag, 45);
    replyBtn = button(kReplyImage, kReplyTag, w - 80);
    replyBtn->autoresizingMask = kit::AutoresizingMask::FlexibleLeftMargin;
    deleteBtn = button("loan_nopass", kDeleteTag, w - 45);
    deleteBtn->autoresizingMask = kit::AutoresizingMask::FlexibleLeftMargin;
}

// ---- Requests

NetWorkClient& SMDetailViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<SMDetailViewController>());
    }
    return *requestClient;
}

// Asks for the message at, before or after the current position, as status says. The position
// itself is not changed here: from position 3, the next arrow sends index 3 with kAfterIndex, and
// index moves only when the reply names the new one. A refused or failed step therefore leaves the
// position matching the message on screen.
void SMDetailViewController::requset() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SMDetailViewController>());
        return;
    }
    client().requestGet(kServicePath,
                        kit::Parameters{{"OPT", std::to_string(kind_.loadOperation)},
                                        {"body", ""},
                                        {"user_id", user->userId.value_or("")},
                                        {"index", std::to_string(index)},
                                        {"status", std::to_string(status)}},
                        kLoadMessage);
}

void SMDetailViewController::btnClick(kit::Button& sender) {
    switch (sender.tag) {
        case kPreviousTag:
            step(kBeforeIndex, up, kFirstMessage);
            break;
        case kNextTag:
            step(kAfterIndex, down, kLastMessage);
            break;
        case kDeleteTag:
            confirmDelete();
            break;
        case kReplyTag:
            // A system message takes no reply.
            if (kind_.letter) replyClick();
            break;
        default:
            break;
    }
}

// The flag comes from the last accepted load. At either end of the box a banner is shown, nothing
// is sent, and status keeps its value.
void SMDetailViewController::step(int direction, bool exists, const char* endMessage) {
    if (!exists) {
        showSuccessBanner(endMessage);
        return;
    }
    status = direction;
    requset();
}

void SMDetailViewController::confirmDelete() {
    // Checked here so that no question is put while a delete is out, and again in deleteMessage,
    // because the gate may have closed while the alert was open.
    if (!deleteGate_.isOpen()) return;
    auto alert = kit::make<kit::AlertView>(
        kDeleteTitle, kDeleteMessage,
        std::static_pointer_cast<kit::AlertViewDelegate>(sharedAs<SMDetailViewController>()), "确定",
        std::vector<std::string>{"取消"});
    alert->show();
}

void SMDetailViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // Button 0 is "确定", the title passed ahead of the list; "取消" comes after it and does nothing.
    if (buttonIndex == 0) deleteMessage();
}

void SMDetailViewController::deleteMessage() {
    if (!deleteGate_.isOpen()) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<SMDetailViewController>());
        return;
    }
    // Before a message has loaded there is nothing to name.
    if (!id || id->empty()) return;
    // The message is named by its own id, not by its position, so a box that has shifted since the
    // load cannot make the delete hit a neighbour.
    kit::Parameters parameters{{"OPT", std::to_string(kind_.deleteOperation)}, {"body", ""}, {"ids", *id}};
    if (kind_.deleteSendsUserId) parameters["id"] = user->userId.value_or("");
    deleteGate_.hold(client().requestGet(kServicePath, parameters, kDeleteMessageRequest));
}

// ---- Answers

void SMDetailViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Json& reply) {
    if (!task) return;
    const kit::Value answer(reply);
    // A refused load or delete changes nothing on screen and posts no notification.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (task->hasTag(kDeleteMessageRequest)) {
        showSuccessBanner(replyMessage(answer));
        // The message before the deleted one takes its place.
        status = kBeforeIndex;
        // The position sent is still that of the deleted message; the reply then supplies the new
        // position, id and flags.
        requset();
    } else if (task->hasTag(kLoadMessage)) {
        showMessage(answer);
        // Comes after showMessage, so the id on hand is already the fresh one when the gate hears
        // of the load.
        deleteGate_.readBack(task);
    } else {
        return;
    }
    // Reached by both kinds of accepted answer, so a delete posts once for itself and once more
    // for the load that follows it. The list takes this as its sign to load page 1 again.
    kit::NotificationCenter::defaultCenter().post(
        kind_.successNotification, std::shared_ptr<kit::ViewController>(sharedAs<SMDetailViewController>()));
}

// Replaces the whole state along with the text, so that the arrows and the delete act on the
// message now on screen. The flags and the position stand at the top of the reply, the message's
// own fields under "page".
void SMDetailViewController::showMessage(const kit::Value& reply) {
    const kit::Value message = reply["page"];
    titleLabel->setText(displayText(message["title"]));
    timeLabel->setText(serverTimeText(message["time"], kTimeFormat));
    index = replyInt(reply["index"]);
    up = kit::boolValue(reply["up"]);
    down = kit::boolValue(reply["down"]);
    id = replyText(message["id"]);
    // The four spaces indent the first line. They are part of the label's text, so the height
    // measured in layoutContent takes them into account.
    contentLabel->setText(kit::format("    %@", displayText(message["content"])));
    if (kind_.letter) {
        otherName = displayText(message[kind_.nameKey]);
        // The kind's nameLine serves as a format string with the name as its only argument, so it
        // must hold one matching placeholder.
        inBoxNameLabel->setText(kit::format(kind_.nameLine.c_str(), *otherName));
    }
    layoutContent();
}

// Measures the text that the label now holds, so it has to run after the text is set.
void SMDetailViewController::layoutContent() {
    if (kind_.letter) {
        const double width = view()->bounds().width() - 20;
        // The text height is capped by the kind's limit. A text 100 high, below the limit, gets a
        // label of 105 and a scrolling height of 110.
        const double height =
            std::min(StringSize::heightWithFont(contentLabel->text(), arial(kDetailFontSize), width),
                     kind_.contentHeightLimit);
        contentLabel->setFrame(kit::Rect(10, 5, width, height + 5));
        scrollView->setContentSize(kit::Size{320, height + 10});
        return;
    }
    const double width = mainScreenSize().width - 2 * kTextInset;
    const double height =
        DataHelper::heightWithString(contentLabel->text(), kit::Font::systemFont(kDetailFontSize), width);
    // The frames build on each other from the top: a text 100 high gives a label from 35 to 140,
    // the line at 150, and with its height of 2 a scrolling height of 152.
    contentLabel->setFrame(kit::Rect(kTextInset, kTextTop, width, height + 5));
    const kit::Rect separator = line->frame();
    line->setFrame(
        kit::Rect(separator.x(), contentLabel->frame().maxY() + 10, separator.width(), separator.height()));
    // A message taller than the area scrolls.
    scrollView->setContentSize(kit::Size{scrollView->bounds().width(), line->frame().maxY()});
}

void SMDetailViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Error& error) {
    // The message may be gone or not: the position is asked for again, and
    // whatever stands there now is what a delete would name. That the delete
    // did not finish, and may be tried again, is the ledger of changes' to say.
    if (deleteGate_.lost(task)) {
        // Status may still hold the direction of an earlier step, which would load a neighbour
        // instead of this position.
        status = kAtIndex;
        requset();
        return;
    }
    // A cancelled request, as when the screen is left, is no failure to report, and a kind without
    // a banner text stays silent.
    if (!error.isCancellation() && kind_.transportFailureBanner)
        showErrorBanner(*kind_.transportFailureBanner);
}

void SMDetailViewController::networkError() {
    // Shown only by kinds that carry a text for it.
    if (kind_.noNetworkBanner) showErrorBanner(*kind_.noNetworkBanner);
}

}  // namespace mw
