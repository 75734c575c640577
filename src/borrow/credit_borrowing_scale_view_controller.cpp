/*
 * Shows one loan product and leads on to publishing a loan. viewDidLoad builds the fixed labels
 * and the folding list, then each appearance sends a request through initData, and the reply fills
 * the labels, keeps the texts and flags for later taps, and has showMaterials lay out the optional
 * materials. The views must therefore exist before a reply arrives. The tapped row's section
 * number picks a pushed page or a view folded open in place, and the publish button hands the kept
 * flags to the decision object.
 */
#include "borrow/credit_borrowing_scale_view_controller.h"

#include "borrow/product_description_view_controller.h"
#include "borrow/reimbursement_process_view.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// The first line of materials starts level with its caption, which initView places at the same
// top.
constexpr double kMaterialsTop = 110;
constexpr double kMaterialLine = 20;

// The "name" of an audit material's "auditItem"; the empty text when either is missing.
std::string materialName(const kit::Value& material) {
    return displayText(material["auditItem"]["name"]);
}

}  // namespace

CreditBorrowingScaleViewController::~CreditBorrowingScaleViewController() = default;

// ---- Life

void CreditBorrowingScaleViewController::viewDidLoad() {
    // No request is made here: viewWillAppear follows the loading of the view and sends the first
    // one, by which time initView has created the labels that the reply writes to.
    PlainViewController::viewDidLoad();
    titleArr.clear();
    initView();
}

// Runs again when a page pushed from here is popped, so the bar gets its look back and the product
// is asked for anew on each return.
void CreditBorrowingScaleViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    initData();
}

// Pushing the description page comes through here as well as going back; the null check covers a
// page that has not asked for anything yet.
void CreditBorrowingScaleViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

// The client is made on the first call and kept for the later ones. It holds the page only weakly,
// since the page owns the client and a strong pointer back would keep both alive for good.
void CreditBorrowingScaleViewController::initData() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<CreditBorrowingScaleViewController>());
    }
    // A visitor gets the page too: the product is asked about no one.
    requestClient->requestGet(
        kServicePath,
        {{"OPT", kProductOperation}, {"body", ""}, {"productId", productId}, {"id", currentUserId()}},
        kRequestProduct);
}

// Builds the page once from fixed positions. Only the labels that a reply fills, or that
// showMaterials moves, are kept in members; the captions belong to the scroll view alone. The
// scroll view comes before them because each label is added to it on creation.
void CreditBorrowingScaleViewController::initView() {
    initNavigationBar();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();

    scrollView = kit::make<kit::ScrollView>(page->bounds());
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->backgroundColor = kPageBackground;
    scrollView->setContentSize(kit::Size{width, kContentHeight});
    page->addSubview(scrollView);

    const LabelLook headingLook{.font = kit::Font::boldSystemFont(13), .background = std::nullopt};
    UIInitLabel(kit::Rect(10, 10, 65, 30), headingLook, "额度范围:", scrollView.get());
    // Starts where the 65-point caption ends (10 + 65 = 75) and stops 20 points short of the right
    // edge: on a page 320 wide it is 225 wide and ends at 300.
    RangeLabel2 = UIInitLabel(
        kit::Rect(75, 10, width - 95, 30),
        LabelLook{.font = kit::Font::systemFont(13), .textColor = kBorrowRed, .background = std::nullopt}, "",
        scrollView.get());
    UIInitLabel(kit::Rect(10, 50, 65, 30), headingLook, "必审资料:", scrollView.get());
    dataLabel1 = UIInitLabel(kit::Rect(75, 50, width - 95, 30),
                             LabelLook{.font = kit::Font::systemFont(13),
                                       .textColor = kit::Color::lightGrayColor(),
                                       .lineBreak = kit::LineBreak::CharWrapping,
                                       .background = std::nullopt},
                             "", scrollView.get());
    UIInitLabel(kit::Rect(10, kMaterialsTop, 65, 30), headingLook, "选审资料:", scrollView.get());

    // Zero lines means no line limit, so the tip can wrap within its 40 points. showMaterials
    // later keeps this frame's left edge, width and height and changes only its top.
    PromptLabel = UIInitLabel(kit::Rect(8, kPromptTop, width - 16, 40),
                              LabelLook{.font = kit::Font::boldSystemFont(12),
                                        .textColor = kit::Color::lightGrayColor(),
                                        .numberOfLines = 0,
                                        .background = std::nullopt},
                              kPrompt, scrollView.get());

    auto self = sharedAs<CreditBorrowingScaleViewController>();
    listView =
        kit::make<kit::FoldingTableView>(kit::Rect(0, kListTop, width, 800), kit::TableViewStyle::Grouped);
    listView->backgroundColor = kPageBackground;
    // The list does not scroll by itself; it moves with the page's scroll view, whose content
    // height decides how much of its 800 points can be reached.
    listView->scrollEnabled = false;
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    scrollView->addSubview(listView);
}

void CreditBorrowingScaleViewController::initNavigationBar() {
    // The title is read once, while the view loads, so the opener has to set titleStr before that;
    // a later change would not reach the bar.
    setTitle(titleStr);
    auto self = sharedAs<CreditBorrowingScaleViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &CreditBorrowingScaleViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto publish = kit::make<kit::BarButtonItem>("发布借款", kit::BarButtonItemStyle::Done);
    publish->tintColor = kit::Color::whiteColor();
    publish->setTargetAction(self, &CreditBorrowingScaleViewController::publishClick);
    navigationItem()->setRightBarButtonItem(publish);
}

// Stops the running request before popping; without a navigation controller only the cancelling
// takes place.
void CreditBorrowingScaleViewController::backClick() {
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Hands over the flags as they stand at the tap. Both begin as kNoReply, which is how the decision
// can tell that no successful reply has come.
void CreditBorrowingScaleViewController::publishClick() {
    decision.publish(sharedAs<CreditBorrowingScaleViewController>(), productId, titleStr, isBaseInfo,
                     isEmail);
}

// ---- Replies

void CreditBorrowingScaleViewController::httpResponseSuccess(NetWorkClient&,
                                                             const std::shared_ptr<kit::DataTask>& task,
                                                             const kit::Json& reply) {
    // Only the product request's own reply goes on; one without a task or with another tag is
    // dropped before it can touch the labels.
    if (!task || !task->hasTag(kRequestProduct)) return;
    const kit::Value product(reply);
    // A refused request shows the server's message and returns before any assignment, so the
    // texts, flags and materials of the last successful reply stay on the page.
    if (!isSuccess(product)) {
        showErrorBanner(replyMessage(product));
        return;
    }
    RangeLabel2->setText(displayText(product["limitRange"]) + "元");
    // Only stored here. It reaches the screen when the conditions row is tapped, so a conditions
    // view already open keeps the text it was opened with.
    applyconditons = displayText(product["applyconditons"]);
    isEmail = replyInteger(product["isEmailVerified"]);
    isBaseInfo = replyInteger(product["isAddBaseInfo"]);

    // Each name gets a space on both sides, so two materials A and B become " A  B ", with two
    // spaces between them.
    std::string required;
    for (const kit::Value& material : product["reviewMaterial"].items()) {
        required += " " + materialName(material) + " ";
    }
    dataLabel1->setText(required);

    // The list starts over with each reply and numbering begins at 1 again, because position is
    // raised before it is formatted: the first entry reads "1." followed by the name.
    titleArr.clear();
    int position = 0;
    for (const kit::Value& material : product["optReviewMaterial"].items()) {
        titleArr.push_back(kit::format("%d.", ++position) + materialName(material));
    }
    showMaterials();
}

// Nothing shown is cleared, and the request is not repeated at once; the next appearance of the
// page asks again.
void CreditBorrowingScaleViewController::networkError() {
    showErrorBanner("无可用网络");
}

// Two materials a line from 110 points down; past four lines the tip and the
// list move down by the lines added. A later reply with fewer materials puts
// them back.
void CreditBorrowingScaleViewController::showMaterials() {
    // The labels are made anew for each reply, so the former ones must leave the scroll view
    // first, or old names would stay visible beneath the new.
    for (const auto& label : materialLabels) label->removeFromSuperview();
    materialLabels.clear();
    // Even positions go to the left column and odd ones to the right, and the whole-number i / 2
    // gives the line. Position 5 lands at left 190 and top 110 + 20 * 2 = 150.
    for (std::size_t i = 0; i < titleArr.size(); ++i) {
        const double left = i % 2 == 0 ? 75 : 190;
        const double top = kMaterialsTop + kMaterialLine * static_cast<double>(i / 2);
        auto label = UIInitLabel(kit::Rect(left, top, 150, 30),
                                 LabelLook{.font = kit::Font::systemFont(13),
                                           .textColor = kit::Color::lightGrayColor(),
                                           .lineBreak = kit::LineBreak::CharWrapping,
                                           .background = std::nullopt},
                                 titleArr[i], scrollView.get());
        materialLabels.push_back(label);
    }

    const double width = view()->bounds().width();
    // Starting from the fixed layout on each call is what brings the tip and the list back up when
    // a longer set of materials is followed by a short one.
    double contentHeight = kContentHeight;
    double promptTop = kPromptTop;
    double listTop = kListTop;
    // Ten materials give 5 lines: the content becomes 465 + 100 = 565 high, the tip moves to 115 +
    // 100 = 215 and, with the tip 40 high, the list to 215 + 40 + 10 = 265. Eight or fewer keep
    // 545, 190 and 235.
    if (titleArr.size() > kMaterialsInPlace) {
        const double lines = static_cast<double>(titleArr.size() / 2);
        contentHeight = 465 + kMaterialLine * lines;
        promptTop = 115 + kMaterialLine * lines;
        listTop = promptTop + PromptLabel->frame().height() + 10;
    }
    scrollView->setContentSize(kit::Size{width, contentHeight});
    kit::Rect prompt = PromptLabel->frame();
    PromptLabel->setFrame(kit::Rect(prompt.x(), promptTop, prompt.width(), prompt.height()));
    listView->setFrame(kit::Rect(0, listTop, width, 800));
}

// ---- Table

int CreditBorrowingScaleViewController::numberOfSectionsInTableView(kit::TableView&) {
    // Each title is a section of its own with a single row, which lets the header and footer
    // heights set the rows apart. The section number is therefore the index into dataArr, and the
    // row number is not used.
    return static_cast<int>(dataArr.size());
}

int CreditBorrowingScaleViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> CreditBorrowingScaleViewController::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath) {
    // A new cell is built on each call rather than taken from a reuse queue; the list has three
    // rows at most.
    auto cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, "cell");
    cell->textLabel()->setText(dataArr.at(static_cast<std::size_t>(indexPath.section)));
    cell->textLabel()->setFont(kit::Font::boldSystemFont(14));
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    return cell;
}

double CreditBorrowingScaleViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 40;
}

double CreditBorrowingScaleViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 5;
}

double CreditBorrowingScaleViewController::heightForFooterInSection(kit::TableView&, int) {
    return 5;
}

// The cases follow the order of dataArr, so reordering or adding a title there means changing the
// cases too. The row is deselected first, so that no highlight is left behind on the way back or
// under an open fold.
void CreditBorrowingScaleViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                                 const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.section) {
        case 0: {
            auto description = kit::make<ProductDescriptionViewController>();
            // The product id must be set before the push, as the new page may load its view as
            // soon as it is pushed.
            description->productid = productId;
            if (auto navigation = navigationController()) navigation->pushViewController(description, true);
            break;
        }
        case 1:
            // A fresh view is made for each opening and given the latest stored conditions before
            // it is unfolded; before a successful reply the text is empty.
            requireView = kit::make<RequirementsView>();
            requireView->textlabel->setText(applyconditons);
            listView->scrollEnabled = false;
            listView->openFold(indexPath, requireView, nullptr, nullptr, nullptr);
            break;
        case 2:
            listView->scrollEnabled = false;
            listView->openFold(indexPath, kit::make<ReimbursementProcessView>(), nullptr, nullptr, nullptr);
            break;
        default:
            break;
    }
}

}  // namespace mw
