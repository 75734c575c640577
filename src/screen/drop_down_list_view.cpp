/*
 * Draws a row of section buttons and drops one shared table of choices under the tapped one. The
 * state that ties it together is currentExtendSection_: the table callbacks read it to know whose
 * rows to give, and -1 means closed. A tap goes through sectionBtnTouch, which turns the arrows,
 * sets the open section and shows the list; a chosen row retitles its button, tells the delegate
 * and closes the list. Turning an arrow and closing the list are separate steps, and the arrow has
 * to come first because closing forgets the section. Buttons and arrows are found again by tag.
 */
#include "screen/drop_down_list_view.h"

#include <cmath>
#include <numbers>

#include "kit/ui/animation.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/label.h"

namespace mw {

namespace {
// Only a starting value: the list's height is set to 0 before it is added to its view, then grows
// to fit its rows.
constexpr double kListStartHeight = 240;
constexpr double kArrowSide = 12;
constexpr double kArrowRightInset = 16;
constexpr double kButtonBottomGap = 2;
constexpr double kClosedAlpha = 0.2;
constexpr double kFullTurn = 2 * std::numbers::pi;
}  // namespace

DropDownListView::~DropDownListView() = default;

std::shared_ptr<DropDownListView> DropDownListView::initWithFrame(
    const kit::Rect& frame, std::weak_ptr<DropDownChooseDataSource> dataSource,
    std::weak_ptr<DropDownChooseDelegate> delegate) {
    auto source = dataSource.lock();
    const std::optional<int> sections = source ? source->numberOfSections() : std::nullopt;
    if (!sections || *sections <= 0) return nullptr;
    // The bar must already be owned by a shared pointer and have its data source set when build()
    // runs, because build() registers the bar as the buttons' target and asks the source for
    // titles. That is why this is not done in the constructor.
    auto bar = kit::make<DropDownListView>(frame);
    bar->dropDownDataSource = std::move(dataSource);
    bar->dropDownDelegate = std::move(delegate);
    bar->build(*sections);
    return bar;
}

void DropDownListView::build(int sections) {
    backgroundColor = kit::Color::whiteColor();
    currentExtendSection_ = -1;
    sectionCount_ = sections;
    auto source = dropDownDataSource.lock();
    // In a bar 320 wide and 40 high with two sections, each column is 160 wide. The buttons are 38
    // high, the first arrow sits at x 144, y 14, and the separator at x 160 runs from y 10 to 30.
    const double width = frame().width() / sections;
    const double height = frame().height();
    for (int i = 0; i < sections; ++i) {
        auto button = kit::make<kit::Button>(kit::ButtonType::Custom,
                                             kit::Rect(width * i, 0, width, height - kButtonBottomGap));
        button->tag = kSectionButtonTag + i;
        button->addTarget(sharedAs<DropDownListView>(), &DropDownListView::sectionBtnTouch,
                          kit::ControlEvent::TouchUpInside);
        std::optional<std::string> title;
        if (source) title = source->titleInSection(i, source->defaultShowSection(i));
        button->setTitle(title.value_or(kNoTitle), kit::ControlState::Normal);
        button->setTitleColor(kit::Color::blackColor(), kit::ControlState::Normal);
        button->titleLabel()->setFont(kit::Font::boldSystemFont(14));
        addSubview(button);

        auto arrow = kit::make<kit::ImageView>(kit::Rect(button->frame().x() + width - kArrowRightInset,
                                                         (height - kArrowSide) / 2, kArrowSide, kArrowSide));
        arrow->image = kit::Image::named(kArrowImage);
        arrow->contentMode = kit::ContentMode::ScaleToFill;
        arrow->tag = kArrowTag + i;
        addSubview(arrow);

        if (i > 0) {
            auto separator = kit::make<kit::View>(kit::Rect(width * i, height / 4, 1, height / 2));
            separator->backgroundColor = kit::Color::lightGrayColor();
            addSubview(separator);
        }
    }
}

// Null when no view has the tag or the one found is not an image view, so callers check the
// result.
std::shared_ptr<kit::ImageView> DropDownListView::arrow(int section) {
    return std::dynamic_pointer_cast<kit::ImageView>(viewWithTag(kArrowTag + section));
}

bool DropDownListView::isArrowUp(int section) {
    const auto image = arrow(section);
    // The rotation is the result of floating-point sums, so it is compared with a tolerance and
    // not for equality.
    return image && std::abs(image->transform.rotation - std::numbers::pi) < 1e-9;
}

// This flips the arrow and does not set a direction, so it must run exactly once each time a
// section opens or closes. A second call for the same change would leave the arrow pointing the
// wrong way.
void DropDownListView::turnArrow(int section) {
    const auto image = arrow(section);
    if (!image) return;
    kit::animate(kAnimationDuration, [&] {
        // Kept within one turn, so two half turns bring the arrow back exactly.
        image->transform.rotation = std::fmod(image->transform.rotation + std::numbers::pi, kFullTurn);
    });
}

void DropDownListView::sectionBtnTouch(const std::shared_ptr<kit::Button>& button) {
    const int section = button->tag - kSectionButtonTag;
    // The open section's arrow goes down whichever button was tapped. With section 0 open, a tap
    // on 1 turns arrow 0 down and arrow 1 up and moves the list; another tap on 1 turns arrow 1
    // down here and closes the list below.
    if (currentExtendSection_ != -1) turnArrow(currentExtendSection_);
    if (section == currentExtendSection_) {
        hideExtendedChooseView();
        return;
    }
    currentExtendSection_ = section;
    turnArrow(section);
    auto source = dropDownDataSource.lock();
    showChooseListViewInSection(section, source ? source->defaultShowSection(section) : 0);
}

// Leaves currentExtendSection_ alone: the caller sets it first, since the reload at the end takes
// its rows from that section. The bar must have at least one section, as its width is divided by
// their number.
void DropDownListView::showChooseListViewInSection(int section, int /*choosedIndex*/) {
    const kit::Rect bar = frame();
    if (!mTableView) {
        mTableView = kit::make<kit::TableView>(kit::Rect(bar.x(), bar.maxY(), bar.width(), kListStartHeight),
                                               kit::TableViewStyle::Plain);
        auto self = sharedAs<DropDownListView>();
        mTableView->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
        mTableView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    }
    const double column = std::floor(bar.width() / sectionCount_);
    // Starting from height 0 makes the list unroll downwards, also when it moves over from another
    // section.
    mTableView->setFrame(kit::Rect(section * column, mTableView->frame().y(), column, 0));
    if (auto owner = mSuperView.lock()) owner->addSubview(mTableView);

    auto source = dropDownDataSource.lock();
    const int rows = source ? source->numberOfRowsInSection(section) : 0;
    kit::animate(kAnimationDuration, [&] {
        if (mTableBaseView) mTableBaseView->alpha = 1.0;
        mTableView->alpha = 1.0;
        const kit::Rect list = mTableView->frame();
        // The height follows the row count without a limit: 5 rows give 150.
        mTableView->setFrame(kit::Rect(list.x(), list.y(), list.width(), rows * kRowHeight));
    });
    // One table serves all sections, so the rows of the section shown before have to be replaced.
    mTableView->reloadData();
}

void DropDownListView::hideExtendedChooseView() {
    if (currentExtendSection_ == -1) return;
    // Cleared before the animation starts, so the completion below can tell a list that stayed
    // closed from one opened again meanwhile.
    currentExtendSection_ = -1;
    if (!mTableView) return;
    // The completion may run after the bar is gone, so it holds the bar weakly and does not
    // prolong its life.
    std::weak_ptr<DropDownListView> weak = sharedAs<DropDownListView>();
    kit::animate(
        kAnimationDuration,
        [&] {
            if (mTableBaseView) mTableBaseView->alpha = kClosedAlpha;
            mTableView->alpha = kClosedAlpha;
            const kit::Rect list = mTableView->frame();
            mTableView->setFrame(kit::Rect(list.x(), list.y(), list.width(), 0));
        },
        [weak](bool) {
            auto bar = weak.lock();
            // A list opened again before the close finished stays.
            if (!bar || bar->isShow()) return;
            if (bar->mTableView) bar->mTableView->removeFromSuperview();
            if (bar->mTableBaseView) bar->mTableBaseView->removeFromSuperview();
        });
}

void DropDownListView::bgTappedAction() {
    if (currentExtendSection_ != -1) turnArrow(currentExtendSection_);
    hideExtendedChooseView();
}

void DropDownListView::setTitle(const std::string& title, int section) {
    if (auto button = std::dynamic_pointer_cast<kit::Button>(viewWithTag(kSectionButtonTag + section))) {
        button->setTitle(title, kit::ControlState::Normal);
    }
}

// The table's own section number is ignored; the rows belong to the bar's open section, and a
// closed bar has none.
int DropDownListView::numberOfRowsInSection(kit::TableView&, int) {
    auto source = dropDownDataSource.lock();
    if (!source || currentExtendSection_ == -1) return 0;
    return source->numberOfRowsInSection(currentExtendSection_);
}

std::shared_ptr<kit::TableViewCell> DropDownListView::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                            const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::None;
    auto source = dropDownDataSource.lock();
    std::optional<std::string> title;
    if (source && currentExtendSection_ != -1)
        title = source->titleInSection(currentExtendSection_, indexPath.row);
    // Set even when there is no title, because a reused cell still carries the text of its earlier
    // row.
    cell->textLabel()->setText(title.value_or(""));
    cell->textLabel()->setFont(kit::Font::systemFont(14));
    return cell;
}

double DropDownListView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void DropDownListView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    auto delegate = dropDownDelegate.lock();
    if (!delegate || currentExtendSection_ == -1) return;
    // Copied because closing the list resets the member to -1. The delegate is called before that,
    // so it still sees the list as open and the button already retitled.
    const int section = currentExtendSection_;
    auto source = dropDownDataSource.lock();
    const std::optional<std::string> title =
        source ? source->titleInSection(section, indexPath.row) : std::nullopt;
    setTitle(title.value_or(""), section);
    delegate->chooseAtSection(section, indexPath.row);
    turnArrow(section);
    hideExtendedChooseView();
}

// Adds the section count and the open section, -1 when closed, to what the base view describes.
void DropDownListView::describeExtra(kit::Json& out) const {
    kit::View::describeExtra(out);
    out["sections"] = sectionCount_;
    out["openSection"] = currentExtendSection_;
}

}  // namespace mw
