/*
 * Shows one bid in detail: a scrolling header with its figures, a folding list and a bottom bar.
 * viewDidLoad fills the titles, sends the load and builds the views; the reply reaches showBid,
 * which writes the header at once and keeps the rest in fields. The rows, the folded pages and the
 * screens opened later read those fields, so they have little to show until the load answers. The
 * tag sent with a request tells httpResponseSuccess which reply it holds. Following, keeping,
 * writing, reporting and sharing need a signed-in user and otherwise show the login prompt.
 */
#include "invest/collection_financial_details_view_controller.h"

#include <cmath>

#include "calculator/interestcalculator_view_controller.h"
#include "invest/ask_borrower_view_controller.h"
#include "invest/borrow_details_cell.h"
#include "invest/borrower_information_view_controller.h"
#include "invest/cbo_risk_control_system_view_controller.h"
#include "invest/details_description_view_controller.h"
#include "invest/historical_record_view_controller.h"
#include "invest/material_audit_subject_view_controller.h"
#include "invest/report_view_controller.h"
#include "invest/tender_award_view_controller.h"
#include "invest/tender_records_view_controller.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/share_kit.h"
#include "messages/send_message_view_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// The two row kinds differ in class, so each queues under its own identifier. With a shared one,
// borrowerCell could be handed a plain row, and its cast would fail.
constexpr const char* kBorrowerCellIdentifier = "cellid";
constexpr const char* kSectionCellIdentifier = "cellid2";
constexpr const char* kEndPattern = "yyyy-MM-dd HH:mm:ss";
// Both lengths count characters of the pattern above: 19 for the full yyyy-MM-dd HH:mm:ss and 10
// for the date alone. kEndLength has to change together with kEndPattern, or the cut text no
// longer parses.
constexpr std::size_t kEndLength = 19;
constexpr std::size_t kDateLength = 10;
constexpr double kDetailsSectionGap = 5;
constexpr double kBorrowerRowHeight = 95;
constexpr double kSectionRowHeight = 35;

// A flag as "%@" renders it (false as "0"); nothing for missing, null or a
// structure.
std::string flagText(const kit::Value& value) {
    return value.isBool() ? kit::describe(value) : displayText(value);
}

}  // namespace

CollectionFinancialDetailsViewController::~CollectionFinancialDetailsViewController() = default;

void CollectionFinancialDetailsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // This has to come before initView, which reads titleArr for the captions, and before the
    // table asks for rows, which come from tableArr.
    initData();
    // Leaves before the views exist; its answer always comes after them.
    requestData();
    initView();
}

void CollectionFinancialDetailsViewController::initData() {
    // The order is tied to fixed positions in initView: the first three captions go down the left
    // column and the last two down the right, and each value label is placed by hand beside its
    // caption.
    titleArr = {"借款金额:", "年  利  率:", "还款方式:", "借款期限:", "还款日期:"};
    // A title's place fixes its section: title i shows in section i + 1, so 投标记录, at index 5, is
    // section 6. Reordering the titles without the section constants would open the wrong page
    // under a title.
    tableArr = {"详情描述", "必要材料审核科目", "CBO风控体系审核", "历史记录",
                "投标奖励", "投标记录",         "向借款人提问"};
    // showBid appends to these four arrays instead of replacing them, so they have to be empty
    // before the load goes out; entries left in them would stand in front of the new subjects.
    AuditdataArr.clear();
    auditStatusArr.clear();
    imgpathArr.clear();
    isVisibleArray.clear();
}

void CollectionFinancialDetailsViewController::requestData() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The client gets a weak pointer because this screen owns the client; a strong one would
        // make a cycle and keep both alive after the screen is gone.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<CollectionFinancialDetailsViewController>());
    }
    // borrowID is the id the opener gave, while borrowId, with a small d, is read from the reply
    // and handed to the pages opened from here. The tag kLoadBid makes httpResponseSuccess pass
    // the answer to showBid.
    requestClient->requestGet(kServicePath, {{"OPT", "11"}, {"body", ""}, {"borrowId", borrowID}}, kLoadBid);
}

// ---- Views

void CollectionFinancialDetailsViewController::initNavigationBar() {
    setTitle("借款详情");
    // Outside a navigation stack there is no bar to dress, but the title and the back item are set
    // all the same.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<CollectionFinancialDetailsViewController>(),
                          &CollectionFinancialDetailsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void CollectionFinancialDetailsViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<CollectionFinancialDetailsViewController>();
    const auto page = view();
    const double width = page->bounds().width();
    const double height = page->bounds().height();
    const double screenWidth = mainScreenSize().width;
    page->backgroundColor = kPageBackground;

    scrollView = kit::make<kit::ScrollView>(kit::Rect(0, 0, width, 920));
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->backgroundColor = kPageBackground;
    scrollView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    // The content is 1160 points tall in a 920-point frame, so the page has 240 points to scroll,
    // apart from the scrolling of the list inside it.
    scrollView->setContentSize(kit::Size{width, 1160});
    page->addSubview(scrollView);

    // The labels keep kit's own background.
    const LabelLook idLook{.font = kit::Font::systemFont(12),
                           .textColor = kit::Color::lightGrayColor(),
                           .background = std::nullopt};
    const LabelLook captionLook{.font = kit::Font::systemFont(12),
                                .textColor = kit::Color::blackColor(),
                                .alignment = kit::TextAlignment::Right,
                                .background = std::nullopt};
    const LabelLook figureLook{.font = kit::Font::systemFont(12),
                               .textColor = kit::Color::darkGrayColor(),
                               .background = std::nullopt};
    const LabelLook redFigureLook{
        .font = kit::Font::systemFont(12), .textColor = kBorrowRed, .background = std::nullopt};

    // The bid.
    titleLabel = UIInitLabel(kit::Rect(10, 5, 220, 35),
                             LabelLook{.font = kit::Font::boldSystemFont(15),
                                       .textColor = kit::Color::blackColor(),
                                       .background = std::nullopt},
                             std::nullopt, scrollView.get());
    titleLabel->adjustsFontSizeToFitWidth = true;
    UIInitLabel(kit::Rect(225, 10, 80, 30), idLook, "编号:", scrollView.get());
    // The number comes from the opener's borrowID, so it can be read before the reply arrives.
    // Labels made with std::nullopt as their text stay empty until showBid writes to them.
    borrowIdLabel = UIInitLabel(kit::Rect(255, 10, 100, 30), idLook, borrowID, scrollView.get());
    stateImg = kit::make<kit::ImageView>(kit::Rect(18, 38, 40, 20));
    scrollView->addSubview(stateImg);
    usageLabel = UIInitLabel(kit::Rect(70, 38, 50, 17),
                             LabelLook{.font = kit::Font::boldSystemFont(10),
                                       .textColor = kit::Color::darkGrayColor(),
                                       .alignment = kit::TextAlignment::Center,
                                       .background = kit::Color::whiteColor()},
                             std::nullopt, scrollView.get());
    typeImg = kit::make<kit::ImageView>(kit::Rect(130, 36, 20, 20));
    scrollView->addSubview(typeImg);
    collectBtn = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(160, 36, 20, 20));
    collectBtn->setImage(kit::Image::named("collection"), kit::ControlState::Normal);
    collectBtn->setImage(kit::Image::named("collection"), kit::ControlState::Selected);
    collectBtn->addTarget(self, &CollectionFinancialDetailsViewController::collectBtnClick,
                          kit::ControlEvent::TouchUpInside);
    scrollView->addSubview(collectBtn);

    // Progress.
    progressView = kit::make<kit::StripedProgressView>(kit::Rect(15, 70, 265, 4));
    progressView->progressColor = kBorrowGreen;
    progressView->flat = true;
    progressView->stripesAnimated = false;
    progressView->borderRadius = 0;
    progressView->progressInset = 0;
    progressView->trackColor = kit::Color::lightGrayColor();
    progressView->showsText = false;
    scrollView->addSubview(progressView);
    // The badge begins at x 280, where the track ends (15 + 265). It is added before progressLabel
    // so that the white figure is drawn over it.
    auto round = kit::make<kit::ImageView>(kit::Rect(280, 55, 30, 30));
    round->image = kit::Image::named("round_back");
    scrollView->addSubview(round);
    progressLabel = UIInitLabel(kit::Rect(283, 62, 30, 15),
                                LabelLook{.font = kit::Font::systemFont(10),
                                          .textColor = kit::Color::whiteColor(),
                                          .background = std::nullopt},
                                std::nullopt, scrollView.get());
    progressLabel->adjustsFontSizeToFitWidth = true;

    // The figures.
    for (std::size_t i = 0; i < titleArr.size(); ++i) {
        // Captions 0 to 2 stand at x 10 and y 90, 110 and 130; captions 3 and 4 start again at the
        // top of the second column. Caption 4, 还款日期, gets y = 90 + 20 × (4 − 3) = 110, level with
        // dateLabel.
        const bool left = i < 3;
        const double x = left ? 10 : 155;
        const double y = 90 + 20 * static_cast<double>(left ? i : i - 3);
        UIInitLabel(kit::Rect(x, y, 60, 20), captionLook, titleArr[i], scrollView.get());
    }
    // Unlike the five captions above, this one starts empty: showBid writes it together with its
    // value, so a bid whose partner text is empty shows no caption without a value.
    organizationtextLabel =
        UIInitLabel(kit::Rect(10, 150, 60, 20), captionLook, std::nullopt, scrollView.get());
    moneyLabel = UIInitLabel(kit::Rect(80, 90, 100, 20), redFigureLook, std::nullopt, scrollView.get());
    rateLabel = UIInitLabel(kit::Rect(80, 110, 100, 20), redFigureLook, std::nullopt, scrollView.get());
    wayLabel = UIInitLabel(kit::Rect(80, 130, 140, 20), figureLook, std::nullopt, scrollView.get());
    wayLabel->adjustsFontSizeToFitWidth = true;
    organizationLabel = UIInitLabel(kit::Rect(80, 150, 100, 20), figureLook, std::nullopt, scrollView.get());
    deadlineLabel = UIInitLabel(kit::Rect(220, 90, 100, 20), figureLook, std::nullopt, scrollView.get());
    dateLabel = UIInitLabel(kit::Rect(220, 110, 80, 20), figureLook, std::nullopt, scrollView.get());

    // The time left.
    auto box = kit::make<kit::View>(kit::Rect(10, 180, 110, 30));
    // The box goes in before its caption and the clock picture, so both are drawn over it.
    // dateLabel2 follows at x 120, exactly where the box ends (10 + 110).
    box->backgroundColor = kBorrowRed;
    scrollView->addSubview(box);
    UIInitLabel(kit::Rect(50, 180, 110, 30),
                LabelLook{.font = kit::Font::boldSystemFont(14),
                          .textColor = kit::Color::whiteColor(),
                          .background = std::nullopt},
                "剩余时间", scrollView.get());
    auto clock = kit::make<kit::ImageView>(kit::Rect(20, 185, 22, 22));
    clock->image = kit::Image::named("clock_big");
    scrollView->addSubview(clock);
    dateLabel2 = UIInitLabel(kit::Rect(120, 180, 190, 30),
                             LabelLook{.font = kit::Font::boldSystemFont(14),
                                       .textColor = kBorrowRed,
                                       .alignment = kit::TextAlignment::Center,
                                       .background = kit::Color::whiteColor()},
                             std::nullopt, scrollView.get());

    // With nothing folded open the rows need 95 + 7 × 35 = 340 points and the gaps 8 × (5 + 5) =
    // 80, together 420 of the list's 800. The rest is room for an open fold, so a new section or a
    // taller row takes from that room.
    listView = kit::make<kit::FoldingTableView>(kit::Rect(0, 215, width, 800), kit::TableViewStyle::Grouped);
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    listView->backgroundColor = kPageBackground;
    // The borrower's row holds the follow, report and mail buttons: a fold
    // open below must not take their first tap (nor another section's) to
    // close itself.
    listView->closesOnTouchOutside = false;
    scrollView->addSubview(listView);

    // The bottom bar, over the scrolling content.
    auto bar = kit::make<kit::View>(kit::Rect(0, height - 44, screenWidth, 44));
    // Built before the container sizes the page: the bar keeps to its bottom,
    // where a finger reaches it, not to the height it was built for.
    bar->autoresizingMask = kit::AutoresizingMask::FlexibleTopMargin;
    bar->backgroundColor = kit::Color::whiteColor();
    page->addSubview(bar);
    tenderBtn = UIInitButton(
        kit::Rect(0, 0, screenWidth - 44, 44),
        ButtonLook{.highlightedTitleColor = kit::Color::whiteColor(), .background = kBorrowGreen},
        "查看账单");
    tenderBtn->titleLabel()->setFont(arialBold(16));
    tenderBtn->addTarget(self, &CollectionFinancialDetailsViewController::tenderBtnClick,
                         kit::ControlEvent::TouchUpInside);
    bar->addSubview(tenderBtn);
}

void CollectionFinancialDetailsViewController::backClick() {
    hidesBottomBarWhenPushed = false;
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void CollectionFinancialDetailsViewController::tenderBtnClick() {}

// ---- Replies

void CollectionFinancialDetailsViewController::httpResponseSuccess(NetWorkClient&,
                                                                   const std::shared_ptr<kit::DataTask>& task,
                                                                   const kit::Json& reply) {
    // The reply's own verdict is checked before its tag, so a refused request of whatever kind
    // ends in a banner and showBid never sees a refused load.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    if (!task) return;
    // Both answers only show the server's message; no field or button look changes here, so the
    // screen itself does not tell whether the borrower is now followed or the bid kept.
    if (task->hasTag(kCollectBid) || task->hasTag(kFollowBorrower)) {
        showSuccessBanner(replyMessage(reply));
    } else if (task->hasTag(kLoadBid)) {
        showBid(reply);
    }
}

void CollectionFinancialDetailsViewController::networkError() {
    showErrorBanner("无可用网络");
}

// remainTime holds the moment the bid ends, not a length of time. The result is the distance from
// `now` in days, hours and minutes, or kNoTimeLeft when the text is too short, does not parse, or
// lies in the past or less than an hour ahead.
std::string CollectionFinancialDetailsViewController::remainingTimeText(std::string_view remainTime,
                                                                        double now) {
    // A shorter text names no moment.
    if (kit::text::length16(remainTime) < kEndLength) return kNoTimeLeft;
    // Whatever follows the 19th character, such as a fraction of a second, is cut off so that the
    // text fits the pattern. The moment is read as GMT+8 whatever the device's own time zone is.
    const auto end =
        kit::parseDate(kit::text::substringTo16(remainTime, kEndLength), kEndPattern, kit::TimeZone::gmt8());
    if (!end) return kNoTimeLeft;
    // The end has whole seconds only, so `now` is floored to whole seconds too before the two are
    // subtracted.
    const auto seconds = static_cast<long long>(*end - std::floor(now));
    // Below one day the remainder is the value itself, and a negative value keeps a remainder of
    // zero or less, so this catches both the last hour and every past moment. 3599 seconds give
    // kNoTimeLeft, while 3600 give 0天1时0分.
    if (seconds < 86400 && seconds % 86400 <= 3599) return kNoTimeLeft;
    // Each unit is taken from what the larger one leaves over. For 90061 seconds: 90061 / 86400 =
    // 1 day, the remaining 3661 / 3600 = 1 hour, and 90061 % 3600 = 61, which is 1 minute; the odd
    // second is dropped.
    return kit::format("%i天%i时%i分", static_cast<int>(seconds / 86400),
                       static_cast<int>(seconds % 86400 / 3600), static_cast<int>(seconds % 3600 / 60));
}

kit::AttributedString CollectionFinancialDetailsViewController::recordText(std::string_view format,
                                                                           const std::string& first,
                                                                           const std::string& second) {
    kit::AttributedString text(kit::format(format, first, second));
    text.addFont(kit::Font::systemFont(12), {0, text.length()});
    text.addColor(kit::Color::darkGrayColor(), {0, text.length()});
    // The lead ("贷款记录: ") is 6 characters, and 6 more stand between the counts.
    const std::size_t firstLength = kit::text::length16(first);
    text.addColor(kBorrowGreen, kit::Range{6, firstLength});
    // With the counts 3 and 12 the green ranges start at 6 (length 1) and at 1 + 12 = 13 (length
    // 2). Both formats passed by showBid keep these distances; new wording of another length would
    // colour the wrong characters.
    text.addColor(kBorrowGreen, kit::Range{firstLength + 12, kit::text::length16(second)});
    return text;
}

// Needs the views of initView, because it writes to the labels without checking them. Header
// values go straight to the views; values for rows and later pages go to fields, and the reload at
// the end brings the rows up to date.
void CollectionFinancialDetailsViewController::showBid(const kit::Value& reply) {
    titleLabel->setText(displayText(reply["borrowTitle"]));
    usageLabel->setText(displayText(reply["purpose"]));
    kit::ImageLoader::setImage(*typeImg, imageAddress(reply["borrowtype"]));

    // Status 1 shows the waiting picture, and 2, 3 and 4 share the borrowing one. Any other number
    // leaves stateImg as it is, which on a fresh screen means no picture.
    statuNum = replyInteger(reply["borrowStatus"]);
    if (statuNum == 1) {
        stateImg->image = kit::Image::named("state_waiting_info");
    } else if (statuNum >= 2 && statuNum <= 4) {
        stateImg->image = kit::Image::named("state_borrowing");
    }

    // The reply gives percent, while the bar takes a fraction: 45 shows as 45% in the badge and
    // sets the bar to 0.45.
    progressLabel->setText(displayText(reply["schedules"]) + "%");
    progressView->setProgress(replyDouble(reply["schedules"]) / 100);

    wayLabel->setText(displayText(reply["paymentMode"]));
    bidIdSign = displayText(reply["bidIdSign"]);

    moneyLabel->setText(kit::format("¥%0.1f", replyDouble(reply["borrowAmount"])));
    rateLabel->setText(kit::format("%0.1f%%", replyDouble(reply["annualRate"])));
    deadlineLabel->setText(displayText(reply["deadline"]));

    const auto paymentTime = replyText(reply["paymentTime"]);
    // Only the date part is kept, so 2015-03-01 00:00:00 would show as 2015-03-01. A reply without
    // a text here shows 无数据 rather than an empty label.
    dateLabel->setText(paymentTime ? kit::text::substringTo16(*paymentTime, kDateLength) : "无数据");

    // Only an empty text hides the partner; a missing one still shows the title.
    if (replyText(reply["associates"]) != std::optional<std::string>("")) {
        organizationLabel->setText(displayText(reply["associates"]));
        organizationtextLabel->setText("合作机构:");
    }

    // A reply without this field leaves dateLabel2 untouched, while a field holding an unusable
    // text shows kNoTimeLeft. The text is worked out once, from the clock at the time of the
    // reply, and does not count down afterwards.
    if (reply["remainTime"].exists()) {
        dateLabel2->setText(remainingTimeText(displayText(reply["remainTime"]), kit::Clock::current().now()));
    }

    VipStr = displayText(reply["vipStatus"]);
    borrowDetails = displayText(reply["borrowDetails"]);
    CBOAuditStr = displayText(reply["CBOAuditDetails"]);
    // This signed id names the borrower and is sent when following, writing or reporting;
    // bidIdSign names the bid and is sent when keeping it. The two are not interchangeable,
    // although both are plain strings.
    borrowerId = displayText(reply["bidUserIdSign"]);
    borrowId = displayText(reply["borrowid"]);
    borrowerheadImg = displayText(reply["borrowerheadImg"]);
    // The name is replaced only when the reply carries a text, and so is registrationTime below;
    // the fields filled through displayText are overwritten in any case.
    if (auto name = replyText(reply["borrowername"])) borrowername = *name;
    creditRating = displayText(reply["creditRating"]);
    BorrowsucceedStr = displayText(reply["borrowSuccessNum"]);
    BorrowfailStr = displayText(reply["borrowFailureNum"]);
    repaymentnormalStr = displayText(reply["repaymentNormalNum"]);
    repaymentabnormalStr = displayText(reply["repaymentOverdueNum"]);
    // The two record texts are built from the four counts just above, so they have to come after
    // them. They are stored ready-made, and borrowerCell only hands them to its labels.
    borrowRecordStr = recordText("贷款记录: %@ 次成功, %@ 次失败", BorrowsucceedStr, BorrowfailStr);
    repayRecordStr = recordText("还款记录: %@ 次正常, %@ 次逾期", repaymentnormalStr, repaymentabnormalStr);

    // Each subject adds one entry to all four arrays, a missing picture path included, so one
    // index means the same subject in each. sidePage and LookBtnClick rely on this; skipping an
    // entry in one array would pair a subject with another's picture.
    for (const kit::Value& subject : reply["list"].items()) {
        AuditdataArr.push_back(displayText(subject["AuditSubjectName"]));
        auditStatusArr.push_back(displayText(subject["auditStatus"]));
        imgpathArr.push_back(replyText(subject["imgpath"]));
        isVisibleArray.push_back(flagText(subject["isVisible"]));
    }

    if (auto time = replyText(reply["registrationTime"])) registrationTime = *time;
    SuccessBorrowNum = displayText(reply["SuccessBorrowNum"]);
    NormalRepaymentNum = displayText(reply["NormalRepaymentNum"]);
    OverdueRepamentNum = displayText(reply["OverdueRepamentNum"]);
    reimbursementAmount = displayText(reply["reimbursementAmount"]);
    BorrowingAmount = displayText(reply["BorrowingAmount"]);
    FinancialBidNum = displayText(reply["FinancialBidNum"]);
    paymentAmount = displayText(reply["paymentAmount"]);
    awardString = displayText(reply["bonus"]);

    // The reload comes last because the borrower's row reads the fields set above; done earlier,
    // it would draw the old values.
    listView->reloadData();
}

// ---- Table

int CollectionFinancialDetailsViewController::numberOfSectionsInTableView(kit::TableView&) {
    // The extra section is the borrower's row. As tableArr is filled before the load is sent, all
    // the rows are there from the start, and the reply changes only what they show.
    return static_cast<int>(tableArr.size()) + 1;
}

int CollectionFinancialDetailsViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double CollectionFinancialDetailsViewController::heightForRowAtIndexPath(kit::TableView&,
                                                                         const kit::IndexPath& indexPath) {
    return indexPath.section == kBorrowerSection ? kBorrowerRowHeight : kSectionRowHeight;
}

double CollectionFinancialDetailsViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kDetailsSectionGap;
}

double CollectionFinancialDetailsViewController::heightForFooterInSection(kit::TableView&, int) {
    return kDetailsSectionGap;
}

std::shared_ptr<kit::TableViewCell> CollectionFinancialDetailsViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    if (indexPath.section == kBorrowerSection) return borrowerCell(tableView);
    return sectionCell(tableView, indexPath.section);
}

std::shared_ptr<kit::TableViewCell> CollectionFinancialDetailsViewController::borrowerCell(
    kit::TableView& tableView) {
    // The result is null both when no row is waiting for reuse and when the waiting one is of
    // another class; either way a new row is built.
    auto cell =
        std::dynamic_pointer_cast<BorrowDetailsCell>(tableView.dequeueReusableCell(kBorrowerCellIdentifier));
    if (!cell) {
        // Wired once, when made: a reused row keeps its actions.
        cell = kit::make<BorrowDetailsCell>(kBorrowerCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        const auto self = sharedAs<CollectionFinancialDetailsViewController>();
        constexpr auto tap = kit::ControlEvent::TouchUpInside;
        cell->headimgBtn->addTarget(self, &CollectionFinancialDetailsViewController::headBtnClick, tap);
        cell->attentionBtn->addTarget(self, &CollectionFinancialDetailsViewController::attentionBtnClick,
                                      tap);
        cell->ReportBtn->setImage(kit::Image::named("loan_report"), kit::ControlState::Normal);
        cell->ReportBtn->addTarget(self, &CollectionFinancialDetailsViewController::ReportBtnClick, tap);
        cell->MailBtn->setImage(kit::Image::named("Loan_mail"), kit::ControlState::Normal);
        cell->MailBtn->addTarget(self, &CollectionFinancialDetailsViewController::MailBtnClick, tap);
        auto more = kit::make<kit::Button>(kit::ButtonType::Custom,
                                           kit::Rect(tableView.bounds().width() - 30, 35, 25, 20));
        more->tag = kMoreMarkTag;
        // With interaction off, a tap on the mark goes to the row beneath instead of ending in a
        // button that has no action.
        more->userInteractionEnabled = false;
        more->setImage(kit::Image::named("cell_more_btn"), kit::ControlState::Normal);
        cell->addSubview(more);
    }
    // From here on the code runs for new and reused rows alike, so after a reload the row shows
    // the values of the latest reply. Before the reply the picture path is empty and default_head
    // is named as the placeholder.
    kit::ImageLoader::setBackgroundImage(*cell->headimgBtn, imageAddress(borrowerheadImg), "default_head");
    // Only the text 1 counts as a member; any other value, and the empty text before the load,
    // shows the non-member picture.
    cell->vipView->image = kit::Image::named(VipStr == "1" ? "member_vip" : "member_no_vip");
    cell->NameLabel->setText(borrowername);
    cell->borrowRecordLabel->setAttributedText(borrowRecordStr);
    cell->repayRecordLabel->setAttributedText(repayRecordStr);
    kit::ImageLoader::setImage(*cell->LevelimgView, imageAddress(creditRating));
    return cell;
}

std::shared_ptr<kit::TableViewCell> CollectionFinancialDetailsViewController::sectionCell(
    kit::TableView& tableView, int section) {
    auto cell = tableView.dequeueReusableCell(kSectionCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kSectionCellIdentifier);
    // Section 1 reads title 0. A section below 1 would wrap round to a huge index, which the size
    // check on the next line turns into an empty title instead of a read outside the array.
    const auto index = static_cast<std::size_t>(section - 1);
    cell->textLabel()->setText(index < tableArr.size() ? tableArr[index] : std::string());
    cell->textLabel()->setFont(kit::Font::systemFont(14));

    // A reused row drops the indicator of the section it showed before.
    for (const auto& view : cell->contentView()->subviews()) {
        if (view->tag >= kDescriptionSection && view->tag <= kQuestionsSection) view->removeFromSuperview();
    }
    auto indicator = kit::make<kit::Button>(kit::ButtonType::Custom,
                                            kit::Rect(tableView.bounds().width() - 30, 8, 25, 20));
    // The section number doubles as the tag: the sweep above finds old indicators by it, and
    // didSelectRowAtIndexPath looks up the arrow to turn with it. Another view put into this row
    // must keep its tag outside that range.
    indicator->tag = section;
    // The arrow is only a mark; with interaction off, a tap on it selects the row like a tap
    // anywhere else.
    indicator->userInteractionEnabled = false;
    // This split has to match the one in didSelectRowAtIndexPath: the last two sections push a
    // screen and get the "more" arrow, the others fold open in place and get the "down" arrow.
    const bool opensScreen = section >= kTenderRecordsSection;
    indicator->setImage(kit::Image::named(opensScreen ? "cell_more_btn" : "expan_down_btn"),
                        kit::ControlState::Normal);
    indicator->setImage(kit::Image::named("expand_up_btn"), kit::ControlState::Selected);
    cell->contentView()->addSubview(indicator);
    return cell;
}

void CollectionFinancialDetailsViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int section = indexPath.section;
    // The borrower's row stops here: it is only deselected, since its own buttons carry its
    // actions. The check also keeps other section numbers away from the default branch of
    // sidePage.
    if (section < kDescriptionSection || section > kQuestionsSection) return;
    const auto cell = tableView.cellForRowAtIndexPath(indexPath);
    // The table may have no cell for this row, in which case the indicator is null. The code below
    // checks for that, so the page still opens, only without an arrow to turn.
    const auto indicator =
        cell ? std::dynamic_pointer_cast<kit::Button>(cell->contentView()->viewWithTag(section)) : nullptr;
    if (indicator && !indicator->isSelected()) indicator->setSelected(true);

    if (section == kTenderRecordsSection || section == kQuestionsSection) {
        // A pushed screen has no closing step that would turn the arrow back, so it is reset at
        // once; otherwise the row would still look open after coming back.
        if (indicator) indicator->setSelected(false);
        if (section == kTenderRecordsSection) {
            auto records = kit::make<TenderRecordsViewController>();
            records->borrowID = borrowId;
            push(records, false);
        } else {
            auto questions = kit::make<AskBorrowerViewController>();
            questions->borrowId = borrowId;
            questions->bidUserIdSign = borrowerId;
            push(questions, false);
        }
        return;
    }

    auto content = sidePage(section);
    // The list holds still while a fold is open. The last callback given to openFold is the only
    // code here that turns scrolling on again, so dropping it would leave the list stuck.
    listView->scrollEnabled = false;
    // The callbacks hold weak pointers because the list itself is given them; a strong pointer to
    // the list inside its own callback could keep it alive. Each callback does nothing once its
    // view is gone.
    const std::weak_ptr<kit::Button> weakIndicator = indicator;
    const std::weak_ptr<kit::FoldingTableView> list = listView;
    // The indicator was selected above, so the first callback, which flips it, brings back the
    // "down" arrow. It would show the wrong arrow if the state were also changed somewhere else in
    // between.
    listView->openFold(
        indexPath, content,
        [weakIndicator] {
            if (auto shown = weakIndicator.lock()) shown->setSelected(!shown->isSelected());
        },
        nullptr,
        [list] {
            if (auto table = list.lock()) table->scrollEnabled = true;
        });
}

// Builds the content for one foldable section from the fields showBid filled. It is built anew on
// each opening, so it shows the values of that moment. The pages get their inputs before view() is
// called, because asking for the view is what builds it; the award page differs.
std::shared_ptr<kit::View> CollectionFinancialDetailsViewController::sidePage(int section) {
    switch (section) {
        case kDescriptionSection: {
            auto page = kit::make<DetailsDescriptionViewController>();
            page->textString = borrowDetails;
            // Measured, so a long description is not cut at the page's bare 20 pt.
            const double width = mainScreenSize().width - 30;
            // The width must be the one the page gives its text, or the measured height will not
            // fit: on a 320-point screen the text is measured at 290 points.
            page->labelSize = StringSize::sizeWithFontConstrainedToWidth(
                borrowDetails, kit::Font::boldSystemFont(13), width);
            return page->view();
        }
        case kMaterialSection: {
            auto page = kit::make<MaterialAuditSubjectViewController>();
            std::vector<MaterialAuditSubjectViewController::Subject> subjects;
            for (std::size_t i = 0; i < AuditdataArr.size(); ++i) {
                // One index reads all four arrays, with the length taken from the first alone;
                // this holds because showBid fills them in step.
                subjects.push_back({AuditdataArr[i], auditStatusArr[i], imgpathArr[i], isVisibleArray[i]});
            }
            const auto self = sharedAs<CollectionFinancialDetailsViewController>();
            // The row buttons call this screen and not the page, since the picture paths and the
            // overlay that shows them belong here.
            for (const auto& button : page->addAuditRows(subjects)) {
                button->addTarget(self, &CollectionFinancialDetailsViewController::LookBtnClick,
                                  kit::ControlEvent::TouchUpInside);
            }
            return page->view();
        }
        case kRiskControlSection: {
            auto page = kit::make<CBORiskControlSystemViewController>();
            page->CBOtextString = CBOAuditStr;
            return page->view();
        }
        case kHistorySection: {
            auto page = kit::make<HistoricalRecordViewController>();
            page->timeString = registrationTime;
            // The counts and amounts stay text as the reply gave them; the units are added here, 次
            // for counts and 元 for money, and no number is worked out or rounded.
            page->successfulnumString = SuccessBorrowNum + "  次";
            page->normalnumString = NormalRepaymentNum + "  次";
            page->limitnumString = OverdueRepamentNum + "  次";
            page->repaymentString = reimbursementAmount + "  元";
            page->borrowString = BorrowingAmount + "  元";
            page->tendernumString = FinancialBidNum + "  次";
            page->receiptString = paymentAmount + "  元";
            return page->view();
        }
        default: {
            auto page = kit::make<TenderAwardViewController>();
            // Unlike for the pages above, the view is asked for first and the labels are added
            // afterwards, so addAwardLabels finds the page's view already built.
            const auto content = page->view();
            page->addAwardLabels(awardString);
            return content;
        }
    }
}

// ---- Actions

std::shared_ptr<kit::DataTask> CollectionFinancialDetailsViewController::sendAsUser(const char* operation,
                                                                                    const char* key,
                                                                                    const std::string& value,
                                                                                    int tag) {
    // Follow and keep share this path and differ only in operation, key and signed id. Without a
    // user the login prompt appears, nothing is sent and null comes back, which the callers pass
    // on to their gate.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<CollectionFinancialDetailsViewController>());
        return nullptr;
    }
    kit::Parameters parameters{
        {"OPT", operation}, {"body", ""}, {key, value}, {"id", user->userId.value_or("")}};
    return requestClient->requestGet(kServicePath, parameters, tag);
}

void CollectionFinancialDetailsViewController::attentionBtnClick() {
    // A tap while the gate is closed sends nothing, so quick repeated taps do not send operation
    // 71 several times. Following and keeping have separate gates, so one does not block the
    // other.
    if (!followGate_.isOpen()) return;
    followGate_.hold(sendAsUser("71", "bidUserIdSign", borrowerId, kFollowBorrower));
}

void CollectionFinancialDetailsViewController::collectBtnClick() {
    if (!keepGate_.isOpen()) return;
    keepGate_.hold(sendAsUser("72", "bidIdSign", bidIdSign, kCollectBid));
}

void CollectionFinancialDetailsViewController::push(const std::shared_ptr<kit::ViewController>& screen,
                                                    bool animated) {
    if (auto navigation = navigationController()) navigation->pushViewController(screen, animated);
}

void CollectionFinancialDetailsViewController::headBtnClick() {
    auto borrower = kit::make<BorrowerInformationViewController>();
    borrower->borrowerID = borrowerId;
    borrower->borrowId = borrowId;
    push(borrower, true);
}

void CollectionFinancialDetailsViewController::MailBtnClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<CollectionFinancialDetailsViewController>());
        return;
    }
    auto mail = kit::make<SendMessageViewController>();
    mail->borrowName = borrowername;
    mail->borrowerid = borrowerId;
    push(mail, true);
}

void CollectionFinancialDetailsViewController::ReportBtnClick() {
    // The user is kept here, not just checked as in MailBtnClick, because the report carries the
    // name of the person reporting.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<CollectionFinancialDetailsViewController>());
        return;
    }
    auto report = kit::make<ReportViewController>();
    report->bidIdSign = bidIdSign;
    report->borrowName = borrowername;
    report->bidUserIdSign = borrowerId;
    report->reportName = user->userName.value_or("");
    push(report, true);
}

void CollectionFinancialDetailsViewController::CalculateBtnClick() {
    push(kit::make<InterestcalculatorViewController>(), false);
}

void CollectionFinancialDetailsViewController::ShareClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<CollectionFinancialDetailsViewController>());
        return;
    }
    kit::ShareContent content;
    content.text = "Marrowell 借款详情";
    content.defaultText = "默认分享内容，没内容时显示";
    content.image = kit::ShareImage::withImage(kit::Image::named("logo"));
    content.title = "借款详情";
    // The link uses the opener's borrowID, so it does not depend on the load. Escaping keeps
    // characters such as & or # in the id from breaking the query.
    content.url = serverBaseAddress() + "/front/invest/invest?bidId=" + kit::percentEscape(borrowID);
    content.description = "这是一条测试信息";
    content.mediaType = kit::ShareMediaType::News;
    kit::ShareKit::shared().showShareActionSheet(
        nullptr, {}, std::move(content), true, [](const kit::ShareResult& result) {
            // Only a failed share is reported; any other outcome closes the sheet without a
            // banner. A failure without an error object gives an empty message.
            if (result.state != kit::ShareState::Failure) return;
            showErrorBanner(result.error ? result.error->message : std::string());
        });
}

void CollectionFinancialDetailsViewController::LookBtnClick(kit::Button& sender) {
    // The buttons' tags start at kRowTagBase, so taking it off gives the subject's position: the
    // button tagged kRowTagBase + 2 opens the third picture path.
    const int index = sender.tag - MaterialAuditSubjectViewController::kRowTagBase;
    // The sign is checked before the cast, because a negative index would turn into a huge
    // unsigned number. A tag outside the list opens nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= imgpathArr.size()) return;
    const auto page = view();
    // A new panel is made for each look, sized to the whole page, and added to the page last, so
    // it covers the scrolling content and the bottom bar.
    scrollPanel = kit::make<kit::View>(page->bounds());
    scrollPanel->backgroundColor = kit::Color::lightGrayColor();
    scrollPanel->alpha = 0;
    auto tap = kit::make<kit::TapGestureRecognizer>(sharedAs<CollectionFinancialDetailsViewController>(),
                                                    &CollectionFinancialDetailsViewController::tapClick);
    auto picture = kit::make<kit::ImageView>(kit::Rect(10, 180, page->bounds().width() - 20, 200));
    kit::ImageLoader::setImage(*picture,
                               imageAddress(imgpathArr[static_cast<std::size_t>(index)].value_or("")));
    // The tap is set on the picture alone, so touching the grey area around it does not close the
    // overlay. Image views take no touches by default, hence the next line.
    picture->addGestureRecognizer(tap);
    picture->userInteractionEnabled = true;
    scrollPanel->addSubview(picture);
    scrollPanel->alpha = 1;
    page->addSubview(scrollPanel);
}

void CollectionFinancialDetailsViewController::tapClick() {
    // The panel leaves the page but stays in scrollPanel until the next look replaces it, so a
    // second call is harmless.
    if (scrollPanel) scrollPanel->removeFromSuperview();
}

void CollectionFinancialDetailsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // This also runs when another screen is pushed on top, not only when the user goes back, so
    // requests still out are given up in both cases.
    if (requestClient) requestClient->cancel();
}

}  // namespace mw
