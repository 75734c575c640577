#include "transfer/outcome_notice_view_controller.h"

#include <utility>

#include "kit/ui/font.h"
#include "kit/ui/image.h"

namespace mw {

OutcomeNoticeViewController::OutcomeNoticeViewController(Side side, Notice notice)
    : OutcomeViewController(side), notice_(std::move(notice)) {}

OutcomeNoticeViewController::~OutcomeNoticeViewController() = default;

void OutcomeNoticeViewController::viewDidLoad() {
    OutcomeViewController::viewDidLoad();
    initData();
    initView();
}

void OutcomeNoticeViewController::initData() {
    initDetailsRows();
}

void OutcomeNoticeViewController::initView() {
    initNavigationBar();
    paintBackground();
    const double width = view()->bounds().width();
    pictureView = kit::make<kit::ImageView>(
        kit::Rect(width / 2 - kPictureSide / 2, kPictureTop, kPictureSide, kPictureSide));
    pictureView->image = kit::Image::named(notice_.picture);
    view()->addSubview(pictureView);

    const bool oneLine = notice_.lines.size() == 1;
    double top = oneLine ? kOneLineTop : kTwoLinesTop;
    for (const std::string& line : notice_.lines) {
        auto label = kit::make<kit::Label>(kit::Rect(0, top, width, kLineHeight));
        label->textAlignment = kit::TextAlignment::Center;
        label->setFont(kit::Font::boldSystemFont(15));
        if (!oneLine) label->setNumberOfLines(0);
        label->setText(line);
        view()->addSubview(label);
        noticeLabels.push_back(label);
        top += kLineHeight;
    }
    addDetailsTable();
}

}  // namespace mw
