/*
 * Shows a bid's award on one line, as a caption, an amount and a rule, or as a single sentence
 * when there is no award. The view starts out blank; addAwardLabels makes the labels, fills them
 * and then places them by their measured widths.
 */
#include "invest/tender_award_view_controller.h"

#include "screen/string_size.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// Measured in the bold face of the rule whatever the label's own font.
double measuredWidth(const std::string& text) {
    return StringSize::widthWithFont(text, kit::Font::boldSystemFont(13), 30);
}

}  // namespace

TenderAwardViewController::~TenderAwardViewController() = default;

void TenderAwardViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void TenderAwardViewController::initView() {
    view()->backgroundColor = kit::Color::whiteColor();
    view()->setFrame(kit::Rect(0, 0, 1000, 70));
}

// Call it once for a page: a call makes and adds three new labels and removes none.
void TenderAwardViewController::addAwardLabels(const std::string& award) {
    captionLabel = UIInitLabel(kit::Rect(20, 20, 120, 30), LabelLook{.font = kit::Font::boldSystemFont(13),
                                                                     .textColor = kit::Color::grayColor(),
                                                                     .background = std::nullopt});
    amountLabel = UIInitLabel(kit::Rect(80, 20, 260, 30), LabelLook{.font = kit::Font::systemFont(13),
                                                                    .textColor = kit::Color::redColor(),
                                                                    .background = std::nullopt});
    ruleLabel = UIInitLabel(kit::Rect(155, 20, 260, 30), LabelLook{.font = kit::Font::boldSystemFont(13),
                                                                   .textColor = kit::Color::grayColor(),
                                                                   .background = std::nullopt});
    // The text is compared, not its number: "0" takes this branch, "0.00" the other. The rule
    // label then moves to the caption's place at 20, and the other two stay blank.
    if (award == "0") {
        ruleLabel->setText("不设置奖励");
        ruleLabel->setFrame(kit::Rect(20, 20, 260, 30));
    } else {
        captionLabel->setText("固定奖金");
        amountLabel->setText(award);
        ruleLabel->setText("元，按投标比例分配。");
        // An amount measured at 40 gets a width of 45 and ends at 125, so the rule starts at 135.
        amountLabel->setFrame(kit::Rect(80, 20, measuredWidth(award) + 5, 30));
        // The rule's text has to be set before this, as its width is measured from the label.
        ruleLabel->setFrame(
            kit::Rect(amountLabel->frame().maxX() + 10, 20, measuredWidth(ruleLabel->text()) + 15, 30));
    }
    view()->addSubview(captionLabel);
    view()->addSubview(amountLabel);
    view()->addSubview(ruleLabel);
}

}  // namespace mw
