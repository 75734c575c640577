/*
 * Shows one audit subject and, where its status allows, takes a photo for it. Loading builds the
 * labels and then asks for the detail, whose first item fills them and supplies the sign. A chosen
 * photo is uploaded first; its file name and the sign then go out in a submit request, and success
 * shows a banner and leaves the page. The submit gate ties these steps together: it is asked
 * before a photo is chosen and again before the submit, and a lost submit leads to a new read of
 * the detail.
 */
#include "borrow/review_course_details_view_controller.h"

#include <algorithm>

#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "kit/widgets/image_loader.h"
#include "net/reply.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/image_address.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr double kCourseMargin = 15;
constexpr double kCourseTop = 15;
constexpr double kExtraContentHeight = 80;
constexpr double kUploadButtonWidth = 120;
constexpr double kUploadButtonHeight = 30;

kit::Font valueFont() {
    return kit::Font::boldSystemFont(14);
}

}  // namespace

ReviewCourseDetailsViewController::~ReviewCourseDetailsViewController() = default;

// ---- Lifecycle

void ReviewCourseDetailsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Must come before initView(), which makes one value label per caption and then picks nine of
    // them by index.
    initData();
    initView();
}

void ReviewCourseDetailsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The member is tested directly instead of going through client(), which would create a client
    // merely to cancel it.
    if (requestClient) requestClient->cancel();
}

void ReviewCourseDetailsViewController::initData() {
    titleArr = {"审核材料科目:",  "有效期状态：",   "有效期：",   "信用积分：",      "有效到期时间：",
                "提交资料时间：", "审核通过时间：", "审核周期：", "关联借款标类型："};
    reviewArr.clear();
    signStr.clear();
    imgStr.clear();
    // The controller owns the uploader and hands it only a weak reference to itself, so the two
    // don't keep each other alive.
    photoUpload = kit::make<MaterialPhotoUpload>(kJpegQuality);
    photoUpload->delegate = weakAs<ReviewCourseDetailsViewController>();
}

void ReviewCourseDetailsViewController::initNavigationBar() {
    setTitle("审核科目详情");
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<ReviewCourseDetailsViewController>(),
                          &ReviewCourseDetailsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
}

void ReviewCourseDetailsViewController::initView() {
    initNavigationBar();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const kit::Rect bounds = page->bounds();
    const double width = bounds.width();

    ScrollView = kit::make<kit::ScrollView>(kit::Rect(0, 0, width, bounds.height()));
    ScrollView->autoresizingMask =
        kit::AutoresizingMask::FlexibleHeight | kit::AutoresizingMask::FlexibleWidth;
    ScrollView->backgroundColor = kPageBackground;
    ScrollView->showsVerticalScrollIndicator = false;
    ScrollView->showsHorizontalScrollIndicator = false;
    // Taller than the view by a fixed amount, so the page can scroll and its last lines can be
    // moved up from behind the bottom bar.
    ScrollView->setContentSize(kit::Size{width, bounds.height() + kExtraContentHeight});
    page->addSubview(ScrollView);

    const LabelLook courseLook{.font = valueFont(), .textColor = kit::Color::grayColor()};
    // Each caption as wide as its text; its value takes the rest of the line.
    std::vector<std::shared_ptr<kit::Label>> values;
    for (std::size_t line = 0; line < titleArr.size(); ++line) {
        const double top = kCourseTop + kLineHeight * static_cast<double>(line);
        auto caption = UIInitLabel(kit::Rect(kCourseMargin, top, width, kLineHeight), courseLook,
                                   titleArr[line], ScrollView.get());
        // Measured at full width, then shrunk. A caption 100 wide on a page 320 wide puts the
        // value at 15 + 100 = 115 with a width of 320 - 115 - 15 = 190.
        const double captionWidth = caption->sizeThatFits(kit::Size{width, kLineHeight}).width;
        caption->setFrame(kit::Rect(kCourseMargin, top, captionWidth, kLineHeight));
        const double valueLeft = kCourseMargin + captionWidth;
        values.push_back(
            UIInitLabel(kit::Rect(valueLeft, top, width - valueLeft - kCourseMargin, kLineHeight), courseLook,
                        std::string(), ScrollView.get()));
    }
    // Picked by position: values[k] stands beside titleArr[k]. A caption added, removed or moved
    // in initData() needs the same change here.
    nameLabel = values[0];
    stateLabel = values[1];
    periodLabel = values[2];
    creditScoreLabel = values[3];
    expireTimeLabel = values[4];
    timeLabel = values[5];
    auditTimeLabel = values[6];
    creditCycleLabel = values[7];
    borrowTypeNameLabel = values[8];

    // The first free position below all the caption lines.
    const double iconsTop = kCourseTop + kLineHeight * static_cast<double>(titleArr.size());
    borrowTypeView = UIInitView(ScrollView, kit::Color::clear(),
                                kit::Rect(kCourseMargin, iconsTop, width - 2 * kCourseMargin, kIconSize));
    // Placed under the icons once the subject names its loan types.
    suggestMark = UIInitLabel(kit::Rect(), courseLook, std::string("审核意见："), ScrollView.get());
    suggestLabel = UIInitLabel(kit::Rect(), courseLook, std::string(), ScrollView.get());
    // 0 means no limit on lines, which lets a long opinion wrap and its measured height grow.
    suggestLabel->setNumberOfLines(0);

    // Decided once, from the status the opener passed in; the detail that arrives later neither
    // adds nor removes the bar.
    if (literatureAudit && offersUpload(literatureAudit->status)) addBottomBar();
    // Last, because the reply writes to labels that have to exist by then.
    requestData();
}

// The bar is added to the page and not to the scroll view, so it stays in place while the lines
// scroll.
void ReviewCourseDetailsViewController::addBottomBar() {
    const kit::Rect bounds = view()->bounds();
    bottomView =
        UIInitView(view(), kit::Color::whiteColor(),
                   kit::Rect(0, bounds.height() - kBottomBarHeight, bounds.width(), kBottomBarHeight));
    // The container fits the page below its bar after it is built.
    bottomView->autoresizingMask =
        kit::AutoresizingMask::FlexibleTopMargin | kit::AutoresizingMask::FlexibleWidth;
    uploadButton = kit::Button::withType(kit::ButtonType::Custom);
    // Centred both ways within the bar; on a page 320 wide the left edge is (320 - 120) / 2 = 100.
    uploadButton->setFrame(kit::Rect((bounds.width() - kUploadButtonWidth) / 2,
                                     (kBottomBarHeight - kUploadButtonHeight) / 2, kUploadButtonWidth,
                                     kUploadButtonHeight));
    uploadButton->backgroundColor = kBorrowGreen;
    uploadButton->setTitle("上  传", kit::ControlState::Normal);
    uploadButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    uploadButton->titleLabel()->setFont(arialBold(13));
    uploadButton->layer.cornerRadius = 3;
    uploadButton->layer.masksToBounds = true;
    uploadButton->addTarget(sharedAs<ReviewCourseDetailsViewController>(),
                            &ReviewCourseDetailsViewController::tenderBtnClick,
                            kit::ControlEvent::TouchUpInside);
    bottomView->addSubview(uploadButton);
}

void ReviewCourseDetailsViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Requests

std::shared_ptr<NetWorkClient> ReviewCourseDetailsViewController::client() {
    // Created at the first request and then reused for the detail and the submit, so
    // viewWillDisappear() has one client to cancel. The delegate is weak because this controller
    // owns the client.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<ReviewCourseDetailsViewController>());
    }
    return requestClient;
}

void ReviewCourseDetailsViewController::requestData() {
    const auto user = currentUser();
    // Without a signed-in user nothing is sent; the login flow takes over.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<ReviewCourseDetailsViewController>());
        return;
    }
    // The mark names the material to read. Without one there is nothing to ask for, and the values
    // stay blank.
    if (!literatureAudit || literatureAudit->mark.empty()) return;
    // The tag kRequestDetail is what httpResponseSuccess() later uses to tell this reply from that
    // of a submit.
    client()->requestGet(
        kServicePath,
        {{"OPT", "95"}, {"body", ""}, {"id", user->userId.value_or("")}, {"mark", literatureAudit->mark}},
        kRequestDetail);
}

void ReviewCourseDetailsViewController::postData() {
    // Asked again although tenderBtnClick() has already done so, because the upload takes time and
    // the gate may have closed meanwhile.
    if (!submitGate_.isOpen()) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<ReviewCourseDetailsViewController>());
        return;
    }
    // The gate is given the task itself, so that httpResponseFailure() can ask it whether a failed
    // task was this submit. signStr comes from the last detail shown and imgStr from the last
    // upload, so both have to be in place before this call.
    submitGate_.hold(client()->requestGet(kServicePath,
                                          {{"OPT", "157"},
                                           {"body", ""},
                                           {"userId", user->userId.value_or("")},
                                           {"sign", signStr},
                                           {"items", imgStr}},
                                          kRequestSubmit));
}

void ReviewCourseDetailsViewController::httpResponseSuccess(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>& task,
                                                            const kit::Json& reply) {
    // Replies are told apart by the task's tag, so one without a task can't be assigned.
    if (!task) return;
    const kit::Value value(reply);
    // Holds for both requests: a refusal shows the server's message and goes no further, so a
    // refused detail leaves the shown values as they are.
    if (!isSuccess(value)) {
        showErrorBanner(replyMessage(value));
        return;
    }
    // The new values, including signStr, are stored before the gate is told that the detail was
    // read back, so a submit that follows uses the fresh sign.
    if (task->hasTag(kRequestDetail)) {
        detailArrived(value);
        submitGate_.readBack(task);
    } else if (task->hasTag(kRequestSubmit)) {
        submitAnswered(value);
    }
}

// Shows no message. A new request goes out only if the gate recognises the task as its lost
// submit; a failed detail is not repeated from here.
void ReviewCourseDetailsViewController::httpResponseFailure(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>& task,
                                                            const kit::Error&) {
    // A submit whose reply was lost may have been recorded: the detail is
    // read anew before another photo goes.
    if (submitGate_.lost(task)) requestData();
}

void ReviewCourseDetailsViewController::networkError() {
    showErrorBanner("无可用网络");
}

void ReviewCourseDetailsViewController::detailArrived(const kit::Value& reply) {
    // The audit cycle belongs to the reply as a whole and not to an item, so it is set here and
    // not in setView().
    creditCycleLabel->setText(kit::format("%d 天", replyInteger(reply["auditCycle"])));
    // Has to be set before setView(), which may lead to layOutBorrowTypes(), where this text is
    // measured for its height. A reply without the member keeps the text already shown.
    if (reply["suggestion"].exists()) suggestLabel->setText(displayText(reply["suggestion"]));
    // A detail read again replaces the one before.
    reviewArr.clear();
    for (const auto& item : reply["items"].items())
        reviewArr.push_back(ReviewCourseDetails::fromRecord(item));
    setView();
}

void ReviewCourseDetailsViewController::submitAnswered(const kit::Value& reply) {
    // The screen leaves in a moment: the material is submitted.
    submitGate_.shut();
    showSuccessBanner(replyMessage(reply));
    // The delayed call holds only a weak reference, so it doesn't keep a page alive that the user
    // has already left.
    std::weak_ptr<ReviewCourseDetailsViewController> weak = weakAs<ReviewCourseDetailsViewController>();
    kit::dispatchAfter(kPopDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Gone back already (or something covers it): nothing to leave.
        auto navigation = self->navigationController();
        // Pops only while this page is on top; otherwise the call would remove some other page.
        if (navigation && navigation->topViewController() == self) navigation->popViewController(true);
    });
}

// ---- The values

std::string ReviewCourseDetailsViewController::validityText(std::int64_t status) {
    // Statuses 0, 1 and 4 share one text. An unknown status gives an empty one, so the line stays
    // blank.
    switch (status) {
        case 2:
            return "有效";
        case 3:
            return "失效";
        case 0:
        case 1:
        case 4:
            return "无效";
        default:
            return "";
    }
}

bool ReviewCourseDetailsViewController::offersUpload(std::int64_t status) {
    // Not the same split as in validityText(): 0, 1 and 4 read alike there, yet 1 gets no upload
    // while 0 and 4 do. 3 and unknown numbers get it too.
    return status != 1 && status != 2;
}

void ReviewCourseDetailsViewController::setView() {
    // A detail without items leaves the labels and signStr untouched, and makes the read of
    // front() below valid.
    if (reviewArr.empty()) return;
    // Only the first item is shown. The reference points into reviewArr, so the list must not
    // change before this method ends.
    const ReviewCourseDetails& subject = reviewArr.front();
    nameLabel->setText(subject.auditItemName);
    stateLabel->setText(validityText(subject.status));
    // Kept for postData(), which sends it along with the photo's name.
    signStr = subject.signId;
    periodLabel->setText(kit::format("%ld 个月", subject.period));
    creditScoreLabel->setText(kit::format("%ld 分", subject.creditScore));
    // An unset date leaves its label as it was, which is blank on the first read.
    if (subject.expireTime) expireTimeLabel->setText(*subject.expireTime);
    if (subject.time) timeLabel->setText(*subject.time);
    if (subject.auditTime) auditTimeLabel->setText(*subject.auditTime);
    if (!subject.productNames.empty()) layOutBorrowTypes(subject.productNames);
}

// Seven icons to the first line, every further one on the second.
void ReviewCourseDetailsViewController::layOutBorrowTypes(const std::vector<std::string>& paths) {
    // A copy: each removal changes the list being walked.
    const auto icons = borrowTypeView->subviews();
    // Takes away the icons of an earlier read, which would otherwise remain under the new ones.
    for (const auto& icon : icons) icon->removeFromSuperview();
    for (std::size_t k = 0; k < paths.size(); ++k) {
        const bool firstLine = k < kIconsOnFirstLine;
        // The second line counts from 0 again: with seven on the first, k = 7 gives left 0 and k =
        // 8 gives one kIconStep.
        const double left = kIconStep * static_cast<double>(firstLine ? k : k - kIconsOnFirstLine);
        auto icon =
            kit::make<kit::ImageView>(kit::Rect(left, firstLine ? 0 : kLineHeight, kIconSize, kIconSize));
        kit::ImageLoader::setImage(*icon, imageAddress(paths[k]));
        borrowTypeView->addSubview(icon);
    }
    // The row counts a second line from the seventh icon on.
    const double rowHeight = paths.size() >= kIconsOnFirstLine ? 2 * kIconSize : kIconSize;
    const kit::Rect row = borrowTypeView->frame();
    // Only the height changes. Position and width stay, so a detail read again is laid out from
    // the same origin.
    borrowTypeView->setFrame(kit::Rect(row.x(), row.y(), row.width(), rowHeight));

    // The opinion moves down with the icons: 10 below a row that is one or two icons high.
    const double top = row.y() + rowHeight + 10;
    const double markWidth = suggestMark->sizeThatFits(kit::Size{row.width(), kLineHeight}).width;
    suggestMark->setFrame(kit::Rect(kCourseMargin, top, markWidth, kLineHeight));
    const double textLeft = kCourseMargin + markWidth;
    // Runs to the right edge of the icon row, which keeps the page's margin.
    const double textWidth = row.maxX() - textLeft;
    // The width is fixed and the wrapped text decides the height. The maximum keeps a short or
    // empty opinion at one full line, level with its caption.
    const double textHeight =
        std::max(kLineHeight, suggestLabel->sizeThatFits(kit::Size{textWidth, 0}).height);
    suggestLabel->setFrame(kit::Rect(textLeft, top, textWidth, textHeight));
}

// ---- The photo

void ReviewCourseDetailsViewController::tenderBtnClick() {
    // A photo goes out and is then submitted: no new one until both are done.
    if (!submitGate_.isOpen()) return;
    // Only starts the choice; the result comes back later through photoUploaded().
    photoUpload->choosePhoto(sharedAs<ReviewCourseDetailsViewController>());
}

// Called by the uploader, whose delegate this controller is. The name is stored first because
// postData() takes it from imgStr and not as an argument.
void ReviewCourseDetailsViewController::photoUploaded(const std::string& fileName) {
    imgStr = fileName;
    postData();
}

}  // namespace mw
