/*
 * Lays out a fixed page from the Notice handed to the constructor: a centred picture, the notice
 * lines stacked below it, and the base class's details table. The row titles are filled in before
 * the table is added, since the table takes its sections from them.
 */
#include "transfer/outcome_notice_view_controller.h"

#include <utility>

#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "screen/ui_init_method.h"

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
    // Half the picture's side is taken off the middle: in a view 320 wide the left edge is 160 -
    // 50 = 110.
    pictureView = kit::make<kit::ImageView>(
        kit::Rect(width / 2 - kPictureSide / 2, kPictureTop, kPictureSide, kPictureSide));
    pictureView->image = kit::Image::named(notice_.picture);
    view()->addSubview(pictureView);

    const bool oneLine = notice_.lines.size() == 1;
    // A single line starts at 185, right where the picture ends (85 + 100); two lines start at 190
    // and 220.
    double top = oneLine ? kOneLineTop : kTwoLinesTop;
    for (const std::string& line : notice_.lines) {
        noticeLabels.push_back(UIInitLabel(kit::Rect(0, top, width, kLineHeight),
                                           LabelLook{.font = kit::Font::boldSystemFont(15),
                                                     .alignment = kit::TextAlignment::Center,
                                                     .numberOfLines = oneLine ? 1 : 0,
                                                     .background = std::nullopt},
                                           line, view().get()));
        top += kLineHeight;
    }
    addDetailsTable();
}

}  // namespace mw
