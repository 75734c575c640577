/*
 * Draws a full-screen income poster and shares it. viewDidLoad sends the income request and then
 * builds the bar and the views; the reply replaces the text of profitLabel, and the share later
 * reads that same label, so the sentence and the link carry the figure on screen. The bar's share
 * item and the red button both run shareClick, which gathers everything through shareContent. Name
 * and avatar come from the current user at the moment they are needed, with empty text when there
 * is none.
 */
#include "info/share_earnings_view_controller.h"

#include "kit/foundation/encoding.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/share_kit.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

constexpr const char* kIncomeTag = "income";
// Stands in the label until a reply brings a sum, and in the shared texts if there is no label
// yet.
constexpr const char* kNoIncome = "0.00";

std::string userName() {
    // No user and a user without a name both give empty text, so the caption and the link can be
    // built in either case.
    const auto user = currentUser();
    return user ? user->userName.value_or("") : std::string();
}

std::string userImage() {
    const auto user = currentUser();
    return user ? user->userImg.value_or("") : std::string();
}

kit::ShareImage richIcon() {
    return kit::ShareImage::withImage(kit::Image::named("rich_icon"));
}

}  // namespace

ShareEarningsViewController::~ShareEarningsViewController() = default;

void ShareEarningsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The poster is laid out on the whole screen: under an opaque bar too, or
    // its button and footer would fall below the bottom edge.
    extendedLayoutIncludesOpaqueBars = true;
    // The request goes out before the labels exist. The reply handler therefore checks profitLabel
    // before writing to it, and initView fills the label with "0.00" to begin with.
    requestData();
    initNavigationBar();
    initView();
}

void ShareEarningsViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    barLook_.willAppear(*this);
}

void ShareEarningsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // A poster that is leaving needs no income any more, so the request still out is cancelled;
    // there may be no client if none was ever asked for.
    if (requestClient) requestClient->cancel();
}

std::shared_ptr<NetWorkClient> ShareEarningsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The client refers back weakly because the screen already owns it; two strong pointers
        // would never let go of each other.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<ShareEarningsViewController>());
    }
    return requestClient;
}

void ShareEarningsViewController::requestData() {
    client()->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}, {"id", currentUserId()}},
                         kIncomeTag);
}

void ShareEarningsViewController::initNavigationBar() {
    setTitle(kTitle);
    const auto self = sharedAs<ShareEarningsViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &ShareEarningsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto share = kit::make<kit::BarButtonItem>(kit::Image::named("nav_share"), kit::BarButtonItemStyle::Done);
    share->tintColor = kit::Color::whiteColor();
    share->setTargetAction(self, &ShareEarningsViewController::shareClick);
    navigationItem()->setRightBarButtonItem(share);
}

void ShareEarningsViewController::initView() {
    // The frames are worked out from the screen size, not from the page's bounds, which is why
    // viewDidLoad extends the page under the bar. The upper half holds the income, the lower half
    // the comparisons, and the divider lies near the middle.
    const auto page = view();
    const kit::Size screen = mainScreenSize();
    const double sw = screen.width;
    const double sh = screen.height;
    const kit::Color white = kit::Color::whiteColor();

    auto background = kit::make<kit::ImageView>(page->bounds());
    background->image = kit::Image::named("fxbg.jpg");
    // The background is added first, so it lies beneath everything that follows, and it stretches
    // with the page while the other frames stay as computed.
    background->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    page->addSubview(background);

    captionLabel = UIInitLabel(kit::Rect(0, 100, sw, 15),
                               LabelLook{.font = kit::Font::boldSystemFont(15),
                                         .textColor = white,
                                         .alignment = kit::TextAlignment::Center},
                               kit::format("%@的累计收益", userName()), page.get());
    profitLabel = UIInitLabel(kit::Rect(0, 130, sw, 70),
                              LabelLook{.font = kit::Font::boldSystemFont(50),
                                        .textColor = white,
                                        .alignment = kit::TextAlignment::Center},
                              std::string(kNoIncome), page.get());
    UIInitView(page, white, kit::Rect(20, sh / 2 - 10, sw - 40, 1));

    // The avatar is centred on the divider and, being added later, covers its middle. On a screen
    // of 320 by 568 the divider is at 274 and the picture runs from 234 to 314, and from 120 to
    // 200 across.
    headImageView = kit::make<kit::ImageView>(kit::Rect(sw / 2 - 40, sh / 2 - 50, 80, 80));
    // Half of the 80-point side, which makes the square a circle; clipsToBounds is needed to cut
    // the picture itself to that shape.
    headImageView->layer.cornerRadius = 40;
    headImageView->clipsToBounds = true;
    kit::ImageLoader::setImage(*headImageView, imageAddress(userImage()), "default_head");
    page->addSubview(headImageView);

    // The lower edge of the divider; the multipliers sit in the gaps of their lines.
    const double d = sh / 2 - 9;
    // Places a number over the run of blanks in a caption. Its box reaches from 2 points left of
    // the centre to 28 right of it, with the text against the right edge, so changing a caption's
    // blanks or font moves the gap away from its number. The lambda captures the locals by
    // reference and must not outlive initView.
    auto multiplier = [&](const std::string& text, double y) {
        auto label = UIInitLabel(kit::Rect(sw / 2 - 2, y, 30, 30),
                                 LabelLook{.font = kit::Font::boldSystemFont(30),
                                           .textColor = white,
                                           .alignment = kit::TextAlignment::Right},
                                 text, page.get());
        label->adjustsFontSizeToFitWidth = true;
        return label;
    };
    UIInitLabel(kit::Rect(0, d + 90, sw, 15),
                LabelLook{.font = kit::Font::boldSystemFont(18),
                          .textColor = white,
                          .alignment = kit::TextAlignment::Center},
                std::string("超银行      倍"), page.get());
    // Raised 8 points above its caption's frame, because the box is 30 high and the caption 15:
    // their centres then lie at d + 97 and d + 97.5. The number is fixed text; the income reply
    // does not touch it.
    monthProfitLabel = multiplier("5", d + 82);
    UIInitLabel(kit::Rect(0, d + 150, sw, 20),
                LabelLook{.font = kit::Font::boldSystemFont(18),
                          .textColor = white,
                          .alignment = kit::TextAlignment::Center},
                std::string("超某宝      倍"), page.get());
    yearProfitLabel = multiplier("4", d + 142);

    shareButton = kit::Button::withType(kit::ButtonType::Custom);
    // Measured from the bottom edge, like the footer: at a height of 568 the button takes 498 to
    // 538 and the footer starts at 540, leaving 2 points between them.
    shareButton->setFrame(kit::Rect(sw / 2 - 60, sh - 70, 120, 40));
    shareButton->layer.cornerRadius = 8;
    shareButton->clipsToBounds = true;
    shareButton->backgroundColor = kBorrowRed;
    shareButton->titleLabel()->setFont(kit::Font::boldSystemFont(15));
    shareButton->setTitle("一起赚钱吧", kit::ControlState::Normal);
    shareButton->setTitleColor(white, kit::ControlState::Normal);
    shareButton->addTarget(sharedAs<ShareEarningsViewController>(), &ShareEarningsViewController::shareClick,
                           kit::ControlEvent::TouchUpInside);
    page->addSubview(shareButton);

    UIInitLabel(kit::Rect(0, sh - 28, sw, 15),
                LabelLook{.font = kit::Font::boldSystemFont(12),
                          .textColor = kFigureBlue,
                          .alignment = kit::TextAlignment::Center},
                std::string("    邀请好友        开启财富之旅"), page.get());
}

void ShareEarningsViewController::httpResponseSuccess(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Json& reply) {
    // Replies are matched by tag, so a request added to this client under another tag would not be
    // read as the income.
    if (!task || !task->hasTag(kIncomeTag)) return;
    const kit::Value answer(reply);
    // A refused request shows the server's message and leaves the figure as it was.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // A missing or unreadable sum leaves what shows.
    if (const auto income = replyText(answer["sum_income"]); income && profitLabel)
        profitLabel->setText(*income);
}

void ShareEarningsViewController::networkError() {
    showErrorBanner("无可用网络");
}

void ShareEarningsViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

std::string ShareEarningsViewController::incomeSentence() const {
    // Takes the label's text as it stands: before the reply the sentence says 0.00, after a reply
    // of 12.50 it says 12.50.
    return kit::format("我赚了%@元，你也来赚钱吧！",
                       profitLabel ? profitLabel->text() : std::string(kNoIncome));
}

std::string ShareEarningsViewController::shareLink() const {
    const std::string income = profitLabel ? profitLabel->text() : std::string(kNoIncome);
    // Each value is escaped separately, and the separators are not. An "&" or "=" inside a name or
    // an avatar address would otherwise end its parameter early and start another one.
    return serverBaseAddress() + "/app/shareIncome?recommend=" + kit::percentEscape(userName()) +
           "&income=" + kit::percentEscape(income) + "&avator=" + kit::percentEscape(userImage());
}

kit::ShareContent ShareEarningsViewController::shareContent() const {
    // Built once and used three times, so the general share, the chat and the timeline quote the
    // same income.
    const std::string sentence = incomeSentence();
    kit::ShareContent content;
    content.text = sentence;
    content.defaultText = "默认分享内容，没内容时显示";
    content.title = kShareTitle;
    content.url = shareLink();
    content.image = richIcon();
    content.description = "";
    content.mediaType = kit::ShareMediaType::News;

    // The chat variant has room for both: the fixed title on top and the sentence as its text.
    kit::ShareVariant chat;
    chat.text = sentence;
    chat.title = kShareTitle;
    chat.url = content.url;
    chat.thumbImage = richIcon();
    chat.image = content.image;
    chat.mediaType = content.mediaType;
    content.weChatSession = chat;

    kit::ShareVariant timeline;
    // Here the sentence itself is the title and no text is set, unlike in the chat variant.
    timeline.title = sentence;
    timeline.thumbImage = richIcon();
    timeline.image = content.image;
    timeline.mediaType = content.mediaType;
    content.weChatTimeline = timeline;
    return content;
}

void ShareEarningsViewController::shareClick() {
    // The content is put together at the tap, so it has the income shown at that moment. The
    // callback captures nothing of the screen and may run after it has gone; it speaks up for a
    // failure alone, and the error it reads may be absent.
    kit::ShareKit::shared().showShareActionSheet(
        nullptr, {}, shareContent(), true, [](const kit::ShareResult& result) {
            if (result.state != kit::ShareState::Failure) return;
            showErrorBanner(result.error ? result.error->message : std::string());
        });
}

}  // namespace mw
