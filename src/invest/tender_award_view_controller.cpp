#include "invest/tender_award_view_controller.h"

#include "common/string_size.h"

namespace mw {

namespace {

std::shared_ptr<kit::Label> awardLabel(const kit::Rect& frame, const kit::Font& font,
                                       const kit::Color& color) {
    auto label = kit::make<kit::Label>(frame);
    label->font = font;
    label->textColor = color;
    return label;
}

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

void TenderAwardViewController::addAwardLabels(const std::string& award) {
    captionLabel =
        awardLabel(kit::Rect(20, 20, 120, 30), kit::Font::boldSystemFont(13), kit::Color::grayColor());
    amountLabel = awardLabel(kit::Rect(80, 20, 260, 30), kit::Font::systemFont(13), kit::Color::redColor());
    ruleLabel =
        awardLabel(kit::Rect(155, 20, 260, 30), kit::Font::boldSystemFont(13), kit::Color::grayColor());
    if (award == "0") {
        ruleLabel->setText("不设置奖励");
        ruleLabel->setFrame(kit::Rect(20, 20, 260, 30));
    } else {
        captionLabel->setText("固定奖金");
        amountLabel->setText(award);
        ruleLabel->setText("元，按投标比例分配。");
        amountLabel->setFrame(kit::Rect(80, 20, measuredWidth(award) + 5, 30));
        ruleLabel->setFrame(
            kit::Rect(amountLabel->frame().maxX() + 10, 20, measuredWidth(ruleLabel->text()) + 15, 30));
    }
    view()->addSubview(captionLabel);
    view()->addSubview(amountLabel);
    view()->addSubview(ruleLabel);
}

}  // namespace mw
