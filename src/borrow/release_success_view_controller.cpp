/*
 * Builds a result page in one pass when the view loads, from strings and a list that must already
 * be set. The captions are filled in first, because both the height of the upper panel and its row
 * loop come from their count. The lower panel starts where the upper one ends and grows with the
 * number of required materials. Its two buttons come from one shared builder and lead either to a
 * presented list or back down the navigation stack.
 */
#include "borrow/release_success_view_controller.h"

#include "borrow/literature_audit_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

const kit::Color kPrepareBlue{0, 0, 1, 1};
constexpr double kSuccessMargin = 10;
constexpr double kSuccessTitleWidth = 90;
constexpr double kActionButtonWidth = 200;
constexpr double kActionButtonHeight = 35;

}  // namespace

ReleaseSuccessViewController::~ReleaseSuccessViewController() = default;

void ReleaseSuccessViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Must run before initView(): titleArr gives the upper panel its height and its rows, and an
    // empty one would leave a panel of height 0.
    initData();
    initView();
}

void ReleaseSuccessViewController::initData() {
    titleArr = {"借款标编号:", "借款金额:", "借款标标题:", "借款标状态:"};
}

void ReleaseSuccessViewController::initNavigationBar() {
    setTitle("发布成功");
    // Outside a navigation stack there is no bar to dress; the title and the back item are still
    // set.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<ReleaseSuccessViewController>(), &ReleaseSuccessViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void ReleaseSuccessViewController::initView() {
    initNavigationBar();
    // Keeps the page from reaching under the navigation bar, so the top margin of 10 is measured
    // from below it.
    edgesForExtendedLayout = kit::RectEdgeNone;
    auto page = view();
    page->backgroundColor = kPageBackground;
    // Every frame below is worked out from this one width, read at load time.
    const double width = page->bounds().width();
    const kit::Font bold14 = kit::Font::boldSystemFont(14);
    const kit::Font bold13 = kit::Font::boldSystemFont(13);

    // The bid.
    auto upper =
        UIInitView(page, kit::Color::whiteColor(),
                   kit::Rect(0, kSuccessMargin, width, kRowHeight * static_cast<double>(titleArr.size())));
    // Same order and count as titleArr, since the loop below reads both with one index. A caption
    // added in initData() needs its value here, or values[row] runs past the end.
    const std::vector<std::string> values = {idString, kit::format("¥ %@", amountString), titleString,
                                             stateString};
    // Keeps valueLabels to this build alone, so that index row stays the value beside
    // titleArr[row].
    valueLabels.clear();
    for (std::size_t row = 0; row < titleArr.size(); ++row) {
        const double top = kRowHeight * static_cast<double>(row);
        UIInitLabel(kit::Rect(kSuccessMargin, top, kSuccessTitleWidth, kRowHeight), LabelLook{.font = bold14},
                    titleArr[row], upper.get());
        // The value column starts at 10 + 90 = 100. On a page 320 wide it gets 320 - 90 - 20 = 210
        // and ends at 310, leaving the same margin of 10 on the right.
        auto value = UIInitLabel(kit::Rect(kSuccessMargin + kSuccessTitleWidth, top,
                                           width - kSuccessTitleWidth - 2 * kSuccessMargin, kRowHeight),
                                 LabelLook{.font = bold14, .textColor = kit::Color::lightGrayColor()},
                                 values[row], upper.get());
        // The title and the state may run long; the number and the amount never do.
        if (row >= 2) value->setNumberOfLines(0);
        valueLabels.push_back(value);
    }

    // The materials, two to a row.
    const double lowerTop = upper->frame().maxY() + kSuccessMargin;
    // Half the count, rounded up: 3 materials give (3 + 1) / 2 = 2 rows, 4 also give 2, and none
    // gives 0.
    const std::size_t materialRows = (requiredArr.size() + 1) / 2;
    const double listTop = kRowHeight;
    // One row is kept even without materials, because the caption of the list stands on it.
    const double listHeight = kRowHeight * static_cast<double>(materialRows > 0 ? materialRows : 1);
    // With 3 materials this is 30 + 60 + 15 = 105. The panel is then 105 + 70 + 35 = 210 high: the
    // buttons take 105 to 140 and 155 to 190, and 20 stays free below.
    const double buttonsTop = listTop + listHeight + 15;
    auto lower = UIInitView(page, kit::Color::whiteColor(),
                            kit::Rect(0, lowerTop, width, buttonsTop + 2 * kActionButtonHeight + 35));

    const std::string lead = "离成功借款还有重要的一步:";
    auto leadLabel = UIInitLabel(kit::Rect(kSuccessMargin, 0, width, kRowHeight), LabelLook{.font = bold13},
                                 lead, lower.get());
    // The label is first made at full width, measured, then shrunk to its text, so that the blue
    // words can follow on the same line without a gap.
    const double leadWidth = leadLabel->sizeThatFits(kit::Size{width, kRowHeight}).width;
    leadLabel->setFrame(kit::Rect(kSuccessMargin, 0, leadWidth, kRowHeight));
    UIInitLabel(kit::Rect(kSuccessMargin + leadWidth, 0, width - leadWidth - 2 * kSuccessMargin, kRowHeight),
                LabelLook{.font = bold13, .textColor = kPrepareBlue}, std::string("提交审核材料"),
                lower.get());

    materialsTitle = UIInitLabel(kit::Rect(kSuccessMargin, listTop, kSuccessTitleWidth, kRowHeight),
                                 LabelLook{.font = bold13}, std::string("审核资料:"), lower.get());
    // What is left beside the caption, halved: on a page 320 wide, (320 - 10 - 90 - 10) / 2 = 105.
    const double columnWidth = (width - kSuccessMargin - kSuccessTitleWidth - kSuccessMargin) / 2;
    materialLabels.clear();
    for (std::size_t k = 0; k < requiredArr.size(); ++k) {
        // Even indexes go left, odd ones right, and k / 2 picks the row. The third material, k =
        // 2, lands at left 100 and top 30 + 30 = 60; the fourth stands beside it.
        const double left = kSuccessMargin + kSuccessTitleWidth + (k % 2 == 0 ? 0 : columnWidth);
        const double top = listTop + kRowHeight * static_cast<double>(k / 2);
        materialLabels.push_back(
            UIInitLabel(kit::Rect(left, top, columnWidth, kRowHeight),
                        LabelLook{.font = bold13, .textColor = kit::Color::lightGrayColor()},
                        kit::format("%d.%@", static_cast<int>(k + 1), requiredArr[k]), lower.get()));
    }

    submitButton = actionButton("资料已准备好，现在提交", kBorrowGreen, buttonsTop,
                                &ReleaseSuccessViewController::submitClick);
    lower->addSubview(submitButton);
    prepareButton =
        actionButton("现在去准备资料，回头提交", kPrepareBlue, buttonsTop + kActionButtonHeight + 15,
                     &ReleaseSuccessViewController::prepareClick);
    lower->addSubview(prepareButton);
}

// Returns the button without adding it to a view. The caller adds it to the lower panel, so top
// counts from that panel's upper edge.
std::shared_ptr<kit::Button> ReleaseSuccessViewController::actionButton(
    const std::string& title, const kit::Color& background, double top,
    void (ReleaseSuccessViewController::*action)()) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    // Centred by the page's width, which holds inside the lower panel because that starts at 0 and
    // is equally wide. For 320 the left edge is (320 - 200) / 2 = 60.
    button->setFrame(kit::Rect((view()->bounds().width() - kActionButtonWidth) / 2, top, kActionButtonWidth,
                               kActionButtonHeight));
    button->backgroundColor = background;
    button->setTitle(title, kit::ControlState::Normal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    button->titleLabel()->setFont(arialBold(13));
    button->layer.cornerRadius = 3;
    // Clips the button's content to the rounded corners set above.
    button->layer.masksToBounds = true;
    button->addTarget(sharedAs<ReleaseSuccessViewController>(), action, kit::ControlEvent::TouchUpInside);
    return button;
}

void ReleaseSuccessViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

void ReleaseSuccessViewController::submitClick() {
    // This page stays in its own stack underneath, so closing the presented container shows it
    // again.
    presentViewController(kit::make<kit::NavigationController>(kit::make<LiteratureAuditViewController>()),
                          true);
}

void ReleaseSuccessViewController::prepareClick() {
    if (auto navigation = navigationController()) navigation->popToRootViewController(false);
}

}  // namespace mw
