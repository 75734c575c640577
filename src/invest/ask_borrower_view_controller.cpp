/*
 * Lists the questions about one bid, one per section, and opens the forms for asking and
 * tendering. A load starts in headerRereshing, which empties the rows and pulls; `list` then calls
 * requestData, and the reply goes through list.take and readPage into the rows. listDataArr is a
 * reference to those same rows, so the table methods see a change at once. Replies do not redraw
 * the table: a timer started with each load reloads it and ends the spinner.
 */
#include "invest/ask_borrower_view_controller.h"

#include "invest/ask_borrower_cell.h"
#include "invest/ask_question_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

// The table starts where the strip ends, at 64 + 40 = 104, and takes the remaining height: 464 in
// a view 568 high.
constexpr double kAskStripTop = 64;
constexpr double kAskStripHeight = 40;

}  // namespace

AskBorrowerViewController::~AskBorrowerViewController() = default;

void AskBorrowerViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void AskBorrowerViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // This cancels the request but not the reload timer of headerRereshing, which still fires
    // while the screen exists and ends the spinner.
    if (requestClient) requestClient->cancel();
}

// Order matters at the end: the table must exist and be known to `list` before headerRereshing
// starts the first load.
void AskBorrowerViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<AskBorrowerViewController>();
    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    view()->backgroundColor = kPageBackground;

    auto strip =
        UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, kAskStripTop, width, kAskStripHeight));
    askButton = kit::Button::withType(kit::ButtonType::Custom);
    askButton->setFrame(kit::Rect(width / 2 - 50, 8, 100, 25));
    askButton->backgroundColor = kBorrowRed;
    askButton->setTitle("提问", kit::ControlState::Normal);
    askButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Highlighted);
    askButton->titleLabel()->setFont(arialBold(13));
    askButton->layer.cornerRadius = 3;
    askButton->addTarget(self, &AskBorrowerViewController::askBtnClick, kit::ControlEvent::TouchUpInside);
    strip->addSubview(askButton);

    const double top = kAskStripTop + kAskStripHeight;
    listView =
        UIInitTableView(view(), self, self, kit::TableViewStyle::Grouped,
                        kit::TableViewCellSeparatorStyle::SingleLine, kit::Rect(0, top, width, height - top));
    listView->scrollEnabled = true;
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &AskBorrowerViewController::headerRereshing);

    std::weak_ptr<AskBorrowerViewController> weak = self;
    // The block holds the screen weakly; a strong capture would let the notification centre keep
    // the screen alive after it is popped. A notification that comes later finds no screen and
    // does nothing.
    kit::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(self), kRefreshNotification, [weak](const kit::Notification&) {
            if (auto screen = weak.lock()) screen->headerRereshing();
        });
    headerRereshing();
}

void AskBorrowerViewController::initNavigationBar() {
    setTitle("向借款人提问");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AskBorrowerViewController>(), &AskBorrowerViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void AskBorrowerViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Makes the client on first use and returns the same one afterwards, so the cancel in
// viewWillDisappear reaches the requests sent from here. The delegate is weak since the screen
// owns the client.
std::shared_ptr<NetWorkClient> AskBorrowerViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<AskBorrowerViewController>());
    }
    return requestClient;
}

// ---- Loading

void AskBorrowerViewController::headerRereshing() {
    // Empties the rows of `list` itself, through the reference. From here until the reload, the
    // table may still show sections that have no record.
    listDataArr.clear();
    list.pull();
    // The table shows what has arrived by then; a later reply waits for the
    // next reload.
    std::weak_ptr<AskBorrowerViewController> weak = sharedAs<AskBorrowerViewController>();
    // Each call sets its own timer: loads started at 0 s and 1 s reload the table at 1.5 s and 2.5
    // s. The weak pointer keeps a waiting timer from holding a screen that has been left.
    kit::dispatchAfter(kReloadDelay, [weak] {
        auto screen = weak.lock();
        if (!screen || !screen->listView) return;
        screen->listView->reloadData();
        screen->list.endRefreshing();
    });
}

// The page travels only in the tag; the parameters name the bid and stay the same whatever the
// page number.
std::shared_ptr<kit::DataTask> AskBorrowerViewController::requestData(const PageCursor::Page& page) {
    return client()->requestGet(kServicePath, {{"OPT", "13"}, {"body", ""}, {"borrowId", borrowId}},
                                PageCursor::tag(page));
}

void AskBorrowerViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    const kit::Value answer(reply);
    // take matches the task to its page and stores the rows. Only a refusal needs action here, as
    // the timer does the drawing.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

std::optional<std::vector<Questions>> AskBorrowerViewController::readPage(const kit::Value& reply) {
    // An empty optional means the reply held no list, which is different from a list with no
    // questions.
    return rowsOf<Questions>(reply["questionList"], &Questions::fromQuestion);
}

void AskBorrowerViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Openers

void AskBorrowerViewController::askBtnClick() {
    // The user is checked first, so without a login the prompt comes up and no form is made. The
    // form gets both ids before the push, so they are in place when its view loads.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AskBorrowerViewController>());
        return;
    }
    auto navigation = navigationController();
    if (!navigation) return;
    auto form = kit::make<AskQuestionViewController>();
    form->setBidUserIdSign(bidUserIdSign);
    form->setBorrowId(borrowId);
    navigation->pushViewController(form, true);
}

void AskBorrowerViewController::tenderBtnClick() {
    // Same checks in the same order as askBtnClick; the tender screen is given the bid alone.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AskBorrowerViewController>());
        return;
    }
    auto navigation = navigationController();
    if (!navigation) return;
    auto tender = kit::make<TenderOnceViewController>();
    tender->borrowId = borrowId;
    navigation->pushViewController(tender, true);
}

// ---- Table

int AskBorrowerViewController::numberOfSectionsInTableView(kit::TableView&) {
    // One section per record and one row per section make the section number the index into the
    // rows.
    return static_cast<int>(listDataArr.size());
}

int AskBorrowerViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> AskBorrowerViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AskBorrowerCell>(table.dequeueReusableCell(kCellIdentifier));
    // Built once per cell: the badge is not a member of the cell, so it gets a tag by which a
    // reused cell can find it again. Its corner radius of 7.5 is half its side of 15, which makes
    // it a circle.
    if (!cell) {
        cell = kit::make<AskBorrowerCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        cell->separatorInset = kit::EdgeInsets{0, 14, 0, 14};
        auto badge = UIInitLabel(kit::Rect(9, 14, 15, 15),
                                 LabelLook{.font = kit::Font::systemFont(11),
                                           .textColor = kit::Color::whiteColor(),
                                           .alignment = kit::TextAlignment::Center},
                                 std::nullopt, cell->contentView().get());
        badge->adjustsFontSizeToFitWidth = true;
        badge->backgroundColor = kBorrowRed;
        badge->layer.cornerRadius = 7.5;
        badge->tag = kBadgeTag;
    }
    auto badge = std::dynamic_pointer_cast<kit::Label>(cell->contentView()->viewWithTag(kBadgeTag));
    const Questions* found = list.at(indexPath.section);
    // Between a pull down, which empties the list, and the reload the table
    // may still ask for the sections it had: those rows show empty.
    if (!found) {
        for (const auto& label :
             {cell->questionLabel, cell->answerLabel, cell->questionName, cell->timeLabel})
            label->setText("");
        // A reused cell still carries its former texts and number, so an empty row has to clear
        // the labels and hide the badge.
        if (badge) badge->hidden = true;
        return cell;
    }
    const Questions& record = *found;
    if (badge) {
        // The cell may come back from an empty row with its badge hidden, so it is shown again
        // before it gets its number. Numbers start at 1: section 0 shows "1".
        badge->hidden = false;
        badge->setText(kit::format("%ld", static_cast<long>(indexPath.section + 1)));
    }
    cell->questionLabel->setText(record.question);
    cell->answerLabel->setText(record.answerStr);
    cell->questionName->setText(record.answerName);
    cell->timeLabel->setText(record.answerTime);
    return cell;
}

double AskBorrowerViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double AskBorrowerViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

// Footer and header add up: 2 below one section and 2 above the next leave 4 between neighbouring
// questions.
double AskBorrowerViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void AskBorrowerViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                        const kit::IndexPath& indexPath) {
    // A tapped row opens nothing; it just loses its selection.
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw
