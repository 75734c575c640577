/*
 * Shows the menu of message boxes as a table and opens the box that is tapped. Loading the view
 * fills the titles and picture names first, then builds the bar, the table and the child screens.
 * The table calls back into this object for its sections, cells and taps, and the section number
 * is what links a title, its picture and the screen it opens.
 */
#include "messages/mail_view_controller.h"

#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "messages/borrowimg_questions_view_controller.h"
#include "messages/in_box_view_controller.h"
#include "messages/mail_bar.h"
#include "messages/out_box_view_controller.h"
#include "messages/system_message_view_controller.h"
#include "messages/write_mail_view_controller.h"
#include "screen/menu_content.h"

namespace mw {

MailViewController::~MailViewController() = default;

void MailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void MailViewController::initData() {
    // The two lists run in parallel and their order matches the cases in didSelectRowAtIndexPath:
    // index 1 is the inbox's title, its picture and case 1. An entry added or moved has to change
    // in all three places.
    titileArr = {"系统消息", "收件箱", "发件箱", "借款提问"};
    imgNameArr = {"system_img", "in_box_img", "out_box_img", "question_img"};
}

void MailViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<MailViewController>();
    view()->backgroundColor = kit::Color::whiteColor();
    TableView = kit::make<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    TableView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    TableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    TableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(TableView);

    // The child screens are made once here and kept in members, so a second tap on the same entry
    // pushes the same object again, not a new one.
    systemMessageView = kit::make<SystemMessageViewController>();
    inBoxView = kit::make<InBoxViewController>();
    outBoxView = kit::make<OutBoxViewController>();
    bQuestion = kit::make<BorrowimgQuestionsViewController>();
    writeMailView = kit::make<WriteMailViewController>();
}

void MailViewController::initNavigationBar() {
    installMailBar(*this, kTitle, &MailViewController::backClick);
    navigationItem()->setRightBarButtonItem(mailBarItem(
        "investment_calculator_normal", sharedAs<MailViewController>(), &MailViewController::writemailClick));
}

void MailViewController::writemailClick() {
    if (auto navigation = navigationController()) navigation->pushViewController(writeMailView, true);
}

void MailViewController::backClick() {
    MenuContent::backToTabs(*this);
}

int MailViewController::numberOfSectionsInTableView(kit::TableView&) {
    // Every entry is a section of its own holding a single row, so the section, not the row, tells
    // the entries apart.
    return static_cast<int>(titileArr.size());
}

int MailViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double MailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 50;
}

double MailViewController::heightForHeaderInSection(kit::TableView&, int) {
    // With the footer's 5 this puts 10 between one entry and the next.
    return 5;
}

double MailViewController::heightForFooterInSection(kit::TableView&, int) {
    return 5;
}

std::shared_ptr<kit::TableViewCell> MailViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    const auto section = static_cast<std::size_t>(indexPath.section);
    // The bound is tested on the titles alone, so imgNameArr must be at least as long as
    // titileArr. A reused cell may still show another entry; picture and text are both overwritten
    // here.
    if (section < titileArr.size()) {
        cell->imageView()->image = kit::Image::named(imgNameArr[section]);
        cell->textLabel()->setText(titileArr[section]);
    }
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    return cell;
}

void MailViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    // Clears the highlight before anything is pushed, so the row isn't still marked when the user
    // comes back.
    table.deselectRowAtIndexPath(indexPath, true);
    std::shared_ptr<kit::ViewController> child;
    switch (indexPath.section) {
        case 0:
            child = std::static_pointer_cast<kit::ViewController>(systemMessageView);
            break;
        case 1:
            child = std::static_pointer_cast<kit::ViewController>(inBoxView);
            break;
        case 2:
            child = std::static_pointer_cast<kit::ViewController>(outBoxView);
            break;
        case 3:
            child = std::static_pointer_cast<kit::ViewController>(bQuestion);
            break;
        // A section with no case returns before the push, so child is never pushed while null; a
        // fifth title would show a row whose tap does nothing until it gets a case.
        default:
            return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(child, true);
}

}  // namespace mw
