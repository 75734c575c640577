/*
 * Shows the terms of one loan product and lets the borrower go on to publish a loan for it.
 * Loading the page sends one request and builds four boxes whose texts stay empty until the reply
 * comes. A successful reply fills the boxes and stores the two flags, which publishClick later
 * hands to PublishLoanDecision. The six terms depend on one shared order: titleArr, termsOf and
 * the row constants all use the same index.
 */
#include "borrow/product_description_view_controller.h"

#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Rows whose values may take two lines: the periods, the bidding time and the
// repayment ways.
constexpr std::size_t kPeriodsRow = 2;
// Like the other row constants, an index into both titleArr and the result of termsOf; reordering
// the terms means changing these as well.
constexpr std::size_t kTenderRow = 3;
constexpr std::size_t kWaysRow = 5;

// The box takes its width from the parent's bounds, so the parent needs its final size before this
// is called.
std::shared_ptr<kit::View> addDescriptionBox(const std::shared_ptr<kit::View>& parent, double top,
                                             double height) {
    auto box = kit::make<kit::View>(kit::Rect(0, top, parent->bounds().width(), height));
    box->backgroundColor = kit::Color::whiteColor();
    parent->addSubview(box);
    return box;
}

void addTitle(const std::shared_ptr<kit::View>& box, const kit::Rect& frame, const std::string& text) {
    UIInitLabel(frame, LabelLook{.font = kit::Font::systemFont(13), .background = std::nullopt}, text,
                box.get());
}

// A read-only text that takes no touches.
std::shared_ptr<kit::TextView> addText(const std::shared_ptr<kit::View>& box, const kit::Rect& frame,
                                       double fontSize) {
    auto text = kit::make<kit::TextView>(frame);
    text->font = kit::Font::systemFont(fontSize);
    text->textColor = kit::Color::lightGrayColor();
    text->backgroundColor = kit::Color::clear();
    text->editable = false;
    // The text view is used purely for wrapping and display, so both editing and touches are
    // switched off.
    text->userInteractionEnabled = false;
    box->addSubview(text);
    return text;
}

}  // namespace

ProductDescriptionViewController::~ProductDescriptionViewController() = default;

// ---- Life

void ProductDescriptionViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Both flags start at kNoReply, so that pressing "发布借款" before a successful reply leads a
    // signed-in user nowhere rather than to a wrong page.
    isBaseInfo = PublishLoanDecision::kNoReply;
    isEmail = PublishLoanDecision::kNoReply;
    // The request goes out before the views exist, but its reply handler uses them unchecked;
    // initView therefore has to finish in this same pass, before a reply can be delivered.
    initData();
    initView();
}

void ProductDescriptionViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
}

void ProductDescriptionViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Stops a request that is still out, so that no late reply or banner turns up for a page that
    // is no longer in front.
    if (requestClient) requestClient->cancel();
}

void ProductDescriptionViewController::initData() {
    requestClient = kit::make<NetWorkClient>();
    // The page owns the client, so the client gets a weak pointer back; a shared one would keep
    // both alive for good.
    requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<ProductDescriptionViewController>());
    requestClient->requestGet(
        kServicePath,
        {{"OPT", kProductOperation}, {"body", ""}, {"productId", productid}, {"id", currentUserId()}},
        kRequestProduct);
}

void ProductDescriptionViewController::initView() {
    initNavigationBar();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();

    // The content is 10 higher than the frame (620 against 610), so the page can scroll a little.
    // The boxes inside are stacked 5 apart: the first ends at 145 and the next starts at 150, then
    // 210 and 215, then 385 and 390.
    scrollView = kit::make<kit::ScrollView>(kit::Rect(0, -64, width, 610));
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->backgroundColor = kPageBackground;
    scrollView->setContentSize(kit::Size{width, 620});
    page->addSubview(scrollView);

    auto features = addDescriptionBox(scrollView, 0, 145);
    addTitle(features, kit::Rect(10, 10, 65, 20), "产品特点:");
    featuretextView = addText(features, kit::Rect(75, 3, width - 85, 70), 13);

    auto crowd = addDescriptionBox(scrollView, 150, 60);
    addTitle(crowd, kit::Rect(10, 10, 65, 20), "适合人群:");
    crowdtextView = addText(crowd, kit::Rect(75, 3, 220, 50), 13);

    backView3 = addDescriptionBox(scrollView, 215, 170);
    // The captions sit at 7, 32, 57, 82, 107 and 132, so the last ends at 152 inside the 170 high
    // box. The reply handler places the values with the same two constants, which keeps them level
    // with their captions.
    for (std::size_t i = 0; i < titleArr.size(); ++i) {
        addTitle(backView3, kit::Rect(10, kTermsTop + kTermsSpacing * static_cast<double>(i), 65, 20),
                 titleArr[i]);
    }

    auto fees = addDescriptionBox(scrollView, 390, 98);
    addTitle(fees, kit::Rect(10, 10, 65, 20), "手 续 费:");
    chargetextView = addText(fees, kit::Rect(75, 3, width - 85, 90), 12.5);
}

void ProductDescriptionViewController::initNavigationBar() {
    setTitle("产品描述");
    auto self = sharedAs<ProductDescriptionViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &ProductDescriptionViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto publish = kit::make<kit::BarButtonItem>("发布借款", kit::BarButtonItemStyle::Done);
    publish->tintColor = kit::Color::whiteColor();
    publish->setTargetAction(self, &ProductDescriptionViewController::publishClick);
    navigationItem()->setRightBarButtonItem(publish);
}

void ProductDescriptionViewController::backClick() {
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void ProductDescriptionViewController::publishClick() {
    // This page's form is never the instant-repayment kind: no name is needed.
    decision.publish(sharedAs<ProductDescriptionViewController>(), productid, "", isBaseInfo, isEmail);
}

// ---- Replies

std::vector<std::string> ProductDescriptionViewController::termsOf(const kit::Value& product) {
    std::string ways;
    // A comma follows every name, so two ways A and B read "A,B,"; a product without ways gives an
    // empty text.
    for (const kit::Value& way : product["repayWay"].items()) ways += displayText(way["name"]) + ",";
    // The order must follow titleArr, since captions and values are matched by index alone. A loan
    // rate of 12 with a monthly rate of 1 reads "12%(即月利率:1%)".
    return {
        displayText(product["limitRange"]),
        displayText(product["loanRate"]) + "%(即月利率:" + displayText(product["monRate"]) + "%)",
        displayText(product["periodYear"]) + "(年)," + displayText(product["periodMonth"]) + "(月)," +
            displayText(product["periodDay"]) + "(日)",
        displayText(product["tenderTime"]) + "日",
        "满标后" + displayText(product["uditTime"]) + "个工作日",
        ways,
    };
}

void ProductDescriptionViewController::httpResponseSuccess(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>& task,
                                                           const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestProduct)) return;
    const kit::Value product(reply);
    // A refused reply leaves the flags and texts as they were, so publishing still leads nowhere
    // if no earlier reply succeeded.
    if (!isSuccess(product)) {
        showErrorBanner(replyMessage(product));
        return;
    }
    isEmail = replyInteger(product["isEmailVerified"]);
    isBaseInfo = replyInteger(product["isAddBaseInfo"]);
    featuretextView->setText(displayText(product["productFeatures"]));
    crowdtextView->setText(displayText(product["suitsCrowd"]));
    infoArr = termsOf(product);
    chargetextView->setText(displayText(product["poundage"]));

    // The value views are made anew for each successful reply; without removing the old ones
    // first, new texts would be drawn over them.
    for (const auto& shown : infoViews) shown->removeFromSuperview();
    infoViews.clear();
    for (std::size_t i = 0; i < infoArr.size(); ++i) {
        const double row = kTermsSpacing * static_cast<double>(i);
        kit::Rect frame(70, kTermsTop + row, 250, 30);
        // Values that may wrap get 40 instead of 30 in height and start higher to make room: the
        // periods at 50 instead of 57, the bidding time at 80 instead of 82. The repayment ways
        // start at 130 and end at 170, exactly the bottom of the box.
        if (i == kPeriodsRow) frame = kit::Rect(70, row, 250, 40);
        if (i == kTenderRow || i == kWaysRow) frame = kit::Rect(70, row + 5, 250, 40);
        auto value = addText(backView3, frame, 12.5);
        value->setText(infoArr[i]);
        infoViews.push_back(value);
    }
}

void ProductDescriptionViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
