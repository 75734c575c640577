/*
 * Draws the repayment steps for a computer and for the phone as two diagrams of labels and arrows.
 * The constructor fixes the size, and init places everything from the kFlows table, so init has to
 * be called once; a second call would add a second set of labels. Both diagrams share the
 * horizontal positions and differ in their texts and vertical positions.
 */
#include "borrow/reimbursement_process_view.h"

#include <array>

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "kit/ui/label.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kFlowLineHeight = 20;
constexpr double kArrowWidth = 15;

// All vertical positions count from the top of the view. The steps are stored in reading order, 1
// to 6, although the last three are drawn from right to left.
struct Flow {
    const char* heading;
    double headingTop;
    double upperLine;
    double lowerLine;
    std::array<const char*, 6> steps;
};

constexpr std::array<Flow, 2> kFlows{{
    {"电脑上还款:",
     0,
     20,
     42,
     {"1.登陆我的账户", "2.充值", "3.查看借款账单", "4.点击账单还款", "5.系统扣款成功", "6.成功还款"}},
    {"手机上还款:",
     65,
     85,
     105,
     {"1.安装APP", "2.充值", "3.查看借款账单", "4.点击账单还款", "5.系统扣款成功", "6.成功还款"}},
}};

void addFlowLabel(kit::View& parent, const kit::Rect& frame, const std::string& text, const kit::Font& font,
                  const kit::Color& color, kit::TextAlignment alignment) {
    UIInitLabel(
        frame,
        LabelLook{.font = font, .textColor = color, .alignment = alignment, .background = std::nullopt}, text,
        &parent);
}

// Takes the middle of the arrow rather than its left edge: with a width of 15, a centre of 95
// gives a label from 87.5 to 102.5.
void addArrow(kit::View& parent, double centreX, double top, const std::string& arrow, double size) {
    addFlowLabel(parent, kit::Rect(centreX - kArrowWidth / 2, top, kArrowWidth, kFlowLineHeight), arrow,
                 kit::Font::boldSystemFont(size), kBorrowGreen, kit::TextAlignment::Center);
}

}  // namespace

ReimbursementProcessView::ReimbursementProcessView()
    : kit::View(kit::Rect(0, 0, mainScreenSize().width, kHeight)) {}

ReimbursementProcessView::~ReimbursementProcessView() = default;

void ReimbursementProcessView::init() {
    backgroundColor = kit::Color::whiteColor();
    const kit::Font stepFont = kit::Font::systemFont(12);
    for (const Flow& flow : kFlows) {
        addFlowLabel(*this, kit::Rect(5, flow.headingTop, 200, kFlowLineHeight), flow.heading, stepFont,
                     kit::Color::lightGrayColor(), kit::TextAlignment::Left);
        // Upper line, left to right: labels 100 wide, 90 apart.
        for (int i = 0; i < 3; ++i) {
            // The labels start at 0, 90 and 180, so neighbours overlap by 10; their centred texts
            // leave that strip for the arrows.
            addFlowLabel(*this, kit::Rect(90.0 * i, flow.upperLine, 100, kFlowLineHeight), flow.steps[i],
                         stepFont, kit::Color::blackColor(), kit::TextAlignment::Center);
        }
        // Lower line, right to left: step 4 at the right, step 6 at the left.
        for (int i = 3; i < 6; ++i) {
            // Steps 4, 5 and 6 start at 220, 110 and 0, so step 4 lies below step 3.
            addFlowLabel(*this, kit::Rect(110.0 * (5 - i), flow.lowerLine, 105, kFlowLineHeight),
                         flow.steps[i], stepFont, kit::Color::blackColor(), kit::TextAlignment::Center);
        }
        // Each arrow is centred where two labels meet: 95 is the middle of the overlap from 90 to
        // 100, and 107.5 below is the middle of the gap from 105 to 110.
        addArrow(*this, 95, flow.upperLine, "→", 15);
        addArrow(*this, 185, flow.upperLine, "→", 15);
        addArrow(*this, 107.5, flow.lowerLine, "←", 15);
        addArrow(*this, 217.5, flow.lowerLine, "←", 15);
        // From step 3 down to step 4 at the right end.
        addArrow(*this, 285, flow.upperLine, "￢", 15);
        // Halfway between the two lines: 31 for the computer diagram and 95 for the phone.
        addArrow(*this, 290, (flow.upperLine + flow.lowerLine) / 2, "↓", 16);
    }
}

}  // namespace mw
