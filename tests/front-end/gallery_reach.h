/*
 * Tables of what the gallery sweeps must get out of each screen, and the class that holds one
 * sweep against them. A sweep makes one ReachCheck, marks screens with reached() and note() as it
 * visits them, and then calls check() for the main table or checkTable() for one of the name sets.
 * Both verdicts read only what was gathered before the call, so they belong after the last screen.
 * Problems are recorded as non-fatal gtest failures, so one run can name several screens. The
 * string returned is a summary for printing and does not tell whether the sweep passed.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen_gallery.h"

namespace frontend::testing {

// What a sweep of the gallery must reach on a screen.
enum GalleryReach : unsigned {
    // A request: the screen sends one when opened and tapped, or, sending
    // nothing so, once its form is filled in with the demo values or its
    // gesture pad drawn on. The hostile-reply sweep answers it in each shape;
    // the slow-clock sweep sees it ask the server's clock.
    kSends = 1u << 0,
    // A text input a user types into: on the screen as opened, or brought up
    // on it by a tap (a panel, an alert's field).
    kTyped = 1u << 1,
};

// A screen of the gallery and what the sweeps must reach on it; one that
// gets no reply says why it sends nothing.
struct ScreenReach {
    // The key by which the gallery, the sweep's marks and its notes are matched to this row, so it
    // has to be spelled exactly as registered, suffixes such as "-withdrawals" included. It is
    // turned into a std::string on use and so may not be null.
    const char* screen;
    // GalleryReach flags joined with |. It is unsigned because or-ing two values of a plain enum
    // gives an integer, which does not convert back to the enum by itself. kSends | kTyped is 1 |
    // 2 = 3, and 0 means that neither kind of sweep may reach anything here.
    unsigned must = 0;
    // Filled exactly when `must` lacks kSends, also for a screen that is only typed into; the
    // kSends sweep fails a row that breaks this. Rows that do send leave it out and get the empty
    // default.
    const char* sendsNothing = "";
};

// Every screen of the gallery, in the order registered: a new screen must
// be placed here, or every sweep fails naming it.
inline const std::vector<ScreenReach>& galleryReach() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Keep one row to a screen: check() counts rows, and a screen with two of them would count
    // twice in the totals. Reasons are given in third place, after the flags, and a row with no
    // flags still needs its explicit 0 to get there.
    static const std::vector<ScreenReach> table = {
        {"HomeViewController", kSends},
        {"InvestmentViewController", kSends | kTyped},
        {"ScreenViewOneController", kSends},
        {"TransferViewController", kSends | kTyped},
        {"ActiveChannelVC", 0, "a fixed picture; its entries open web pages"},
        {"MoreViewController", kSends},
        {"LeftMenuViewController", kSends},
        {"AdWebViewController", 0, "a web page, which the web view loads itself"},
        {"InputStyleCellHost", kTyped, "form rows on show, with no action"},
        {"BaseAccountInputVC", kTyped, "a template: its button waits for a form to derive from it"},
        {"DropDownListHost", 0, "widgets on show, their lists bundled"},
        {"LoginViewController", kSends | kTyped},
        {"OtherLoginViewController", kSends | kTyped},
        {"OverdueLoginViewController", kSends | kTyped},
        {"VerifyPasswordViewController", kTyped, "checks the login remembered on the phone"},
        {"ActivationViewController", kSends},
        {"RegistrationViewController", kSends | kTyped},
        {"MemberProtocolViewController", kSends},
        {"RetrievePasswordViewController", kSends | kTyped},
        {"RetrieveThreeViewController", kSends | kTyped},
        {"FristGestureLockViewController", 0, "keeps the gesture on the phone"},
        {"OtherFristLockViewController", 0, "keeps the gesture on the phone"},
        {"ChangeGesturesPasswordViewController", kSends},
        {"GestureLockViewController", kSends},
        {"OpenLockViewController", kSends},
        {"GuideViewController", 0, "bundled pictures"},
        {"BorrowingDetailsViewController", kSends},
        {"BorrowerInformationViewController", 0, "shows what the bid detail hands over"},
        {"ProjectDetailVC", 0, "shows what the bid detail hands over; only its pictures are fetched"},
        {"TenderRecordsViewController", kSends},
        {"TenderOnceViewController", kSends | kTyped},
        {"TenderRobotViewController", kSends | kTyped},
        {"AskBorrowerViewController", kSends},
        {"AskQuestionViewController", kSends | kTyped},
        {"ReportViewController", kSends | kTyped},
        {"CollectionFinancialDetailsViewController", kSends},
        {"InterestcalculatorViewController", kSends | kTyped},
        {"CalculatorViewController", kSends},
        {"RepaymentViewController", kSends | kTyped},
        {"NetvaluecalculatorViewController", kSends | kTyped},
        {"CreditcalViewController", kSends},
        {"HomeListViewHost", kSends},
        {"BidListCellsHost", 0, "sample rows on show"},
        {"CapitalViewController", kSends},
        {"AccountInfoViewController", kSends | kTyped},
        {"BillManageViewController", kSends},
        {"BillingDetailsViewController", kSends | kTyped},
        {"TwoCodeViewController", kSends},
        {"BaofooRegisterVC", kSends},
        {"AuthoriseBaofooVC", 0, "a web page, which the web view loads itself"},
        {"BankCardManageViewController", kSends},
        {"AddBankVCardViewController", kSends | kTyped},
        {"bankNameViewController", kSends},
        {"OlderBankCardFormHost", kTyped,
         "its button checks the current form's fields, which it does not show"},
        {"ReachargeWebViewController", 0, "a web page, which the web view loads itself"},
        {"AuthoriseNameVC", kSends | kTyped},
        {"RechargeViewController", kSends | kTyped},
        {"BankInfoVC", 0, "a table bundled with the client"},
        {"WithdrawRecordsViewController", kSends},
        {"WithdrawRecordsViewController-withdrawals", kSends},
        {"TradeRecordViewController", kSends},
        {"FundRecordViewController", kSends},
        {"WithdrawalViewController", kSends | kTyped},
        {"CompletedViewController", kSends},
        {"BorrowingFBillDetailViewController", kSends},
        {"RepaymentHistoricalFBViewController", kSends},
        {"FinancialBillsViewController", kSends | kTyped},
        {"BorrowingBillViewController", kSends | kTyped},
        {"Borrowingdetails2ViewController", kSends},
        {"BorrowingBillDetailViewController", 0, "shows the bill the bill detail hands over"},
        {"RepaymentHistoricalViewController", 0, "shows the periods the bill detail hands over"},
        {"FBillDetailViewController", kSends},
        {"CurrentFBillDetailsViewController", kSends},
        {"AccuontSafeViewController", kSends},
        {"ChangeLoginPasswordViewController", kSends | kTyped},
        {"CollectionViewController", kSends},
        {"FinancialStatisticsViewController", kSends},
        {"IncomeViewController", kSends},
        {"MyCollectionViewController", kSends},
        {"AccountCenterOrderViewController", kSends},
        {"ChangeIconViewController", 0, "a picked picture shows here only"},
        {"MyCollectionBorrowsViewController", kSends},
        {"JoinVipViewController", kSends | kTyped},
        {"BlackListViewController", kSends},
        {"JoinBlackListViewController", kSends | kTyped},
        {"AttentionUserViewController", kSends},
        {"OtherAttentionUserViewController", kSends},
        {"NewestDynamicViewController", 0, "sample rows"},
        {"InvestmentListViewController", 0, "sample rows; the bid detail they open has no bid to ask about"},
        {"MembershipDetailsViewController", 0, "a sample member; its lists are samples"},
        {"BorrowListViewController", kSends},
        {"BidRecordsViewController", kSends},
        {"FullScaleViewController", kSends},
        {"ExtensionMemberViewController", kSends},
        {"ExtensionDetailViewController", 0, "shows the texts the members list hands over"},
        {"CreditScreenViewController", kSends},
        {"ReportTwoViewController", kSends | kTyped},
        {"DetailsOfCreditorViewController", kSends},
        {"TransferSnapshotViewController", 0, "shows the figures the transfer detail hands over"},
        {"AuctionViewController", kSends | kTyped},
        {"AuctionRecordViewController", kSends},
        {"BorrowerInfoViewController", kSends},
        {"DebtManagementViewController", kSends},
        {"AuditingDebtViewController", kSends},
        {"WaitConfirmedViewController", kSends},
        {"TranferFailureViewController", kSends},
        {"AssigneeDebtFailureViewController", kSends},
        {"TranferSuccessedViewController", kSends},
        {"AssigneeSuccessedViewController", kSends},
        {"TranferNoPassViewController", kSends},
        {"CreditorRightTransferDetailsViewController", kSends},
        {"TransferloanStandardDetailsViewController", kSends},
        {"CreditorRightAssigneeDetailsViewController", kSends},
        {"AssigneeLoanStandardDetailsViewController", kSends},
        {"AssigneeingDebtViewController", kSends},
        {"TranferingDebtViewController", kSends},
        {"DirectionalTransferViewController", kSends},
        {"ConfirmedViewController", kSends},
        {"AuctionRecordTwoViewController", kSends},
        {"FinanceTransferViewController", kSends | kTyped},
        {"LoanViewController", kSends},
        {"ApplicationRequirementsViewController", 0, "shows the texts its product hands over"},
        {"ReleaseSuccessViewController", kSends},
        {"LiteratureAuditViewController", kSends},
        {"LiteratureAuditViewController-container", kSends},
        {"ScreenViewController", kSends},
        {"CreditBorrowingScaleViewController", kSends},
        {"ProductDescriptionViewController", kSends},
        {"ReleaseBorrowInfoViewController", kSends | kTyped},
        {"ReleaseBorrowInfoViewController-quick", kSends | kTyped},
        {"AuditSubjectViewController", kSends},
        {"ReviewCourseDetailsViewController", kSends},
        {"ApplyRecordViewController", kSends},
        {"ApplyRecordDetailsViewController", kSends},
        {"ApplyRecordDetailsViewController-large", kSends},
        {"CreditLevelViewController", kSends},
        {"CreditRulesViewController", kSends},
        {"ReviewIntegralDetailViewController", kSends},
        {"AuditingViewController", kSends},
        {"TenderViewController", kSends},
        {"PaymentViewController", kSends},
        {"SuccessfullyViewController", kSends},
        {"IntegralDetailViewController", kSends},
        {"IntegralDetailAuditInformationViewController", kSends},
        {"NormalIntegralReimbursementDetailViewController", kSends},
        {"SuccessfulBorrowingIntegralDetailViewController", kSends},
        {"SuccessfulTenderIntegralSubsidiaryViewController", kSends},
        {"BillOverdueIntegralDetailViewController", kSends},
        {"ApplyOverBorrowViewController", kSends | kTyped},
        {"SetSafePhoneNumViewController", kSends | kTyped},
        {"ChangePhoneVC", kSends | kTyped},
        {"SetSafeQuestionViewTwoController", kSends},
        {"VerifySafeQuestionViewController", kSends | kTyped},
        {"SetSafeQuestionViewController", kSends | kTyped},
        {"VerifySafeQuestionViewTwoController", kSends | kTyped},
        {"VerifySafeQuestionViewThreeController", kSends | kTyped},
        {"FindDealPasswordTwoViewController", kSends | kTyped},
        {"SetNewDealPassWordViewController", kSends | kTyped},
        {"FindDealPasssWordViewController", kSends | kTyped},
        {"SetSafeEMailViewController", kSends},
        {"SetSafeEmailTwoViewController", kSends | kTyped},
        {"SetSafePhoneNumTwoViewController", kSends | kTyped},
        {"SettingViewController", kSends},
        {"MobilePassWordViewController", kSends},
        {"SystemMessageViewController", kSends},
        {"SMDetailViewController", kSends},
        {"MailViewController", kSends},
        {"InBoxViewController", kSends},
        {"OutBoxViewController", kSends},
        {"BorrowimgQuestionsViewController", kSends},
        {"IBOrdinaryDetailViewController", kSends},
        {"OutBoxDetailViewController", kSends},
        {"BQDetailViewController", kSends},
        {"SendMessageViewController", kSends | kTyped},
        {"WriteMailViewController", kSends | kTyped},
        {"InfoNewsViewController", kSends},
        {"MoreAboutusViewController", 0, "a web page, which the web view loads itself"},
        {"CompanyIntroductionViewController", kSends},
        {"MoreAboutUsDetailViewController", kSends},
        {"ZhaoXianViewController", kSends},
        {"PartnersViewController", kSends},
        {"PartnersWebViewController", 0, "a web page, which the web view loads itself"},
        {"MoreCustomViewController", kSends},
        {"MoreHelpViewController", kSends},
        {"MoreHelpSecondViewController", kSends},
        {"MoreHelpDetailViewController", kSends},
        {"SpecialEventsViewController", kSends},
        {"MoreNoticeVC", kSends},
        {"NoticeDetailVC", 0, "a web page, which the web view loads itself"},
        {"AboutUsVC", 0, "picture rows opening the bundled about pages"},
        {"CompanyIntroduceVC", 0, "a bundled about page"},
        {"ManagerIntroduceVC", 0, "a bundled about page"},
        {"CompanyNewsVC", 0, "a bundled about page"},
        {"InformationViewController", kSends},
        {"TurntableVC", 0, "a web page, which the web view loads itself"},
        {"SmashEggVC", 0, "a web page, which the web view loads itself"},
        {"RateIncreaseVC", kSends | kTyped},
        {"ShareEarningsViewController", kSends},
    };
    return table;
}

// The gallery screens whose list pages with a load-more footer: the paged-list
// sweep pages each, and the hostile-reply sweep gives each its list shapes
// (a list past any page, a load that never ends).
inline const std::set<std::string>& pagedListScreens() {
    // A set, so the sweeps and their failures run in name order, whatever the order written here.
    // Each name must be a gallery screen as well, or checkTable() fails on it, and each is marked
    // kSends in galleryReach(), since a list that pages has to ask for its pages. A screen added
    // here joins pulledListScreens() by itself.
    static const std::set<std::string> table = {
        "InvestmentViewController",
        "TransferViewController",
        "TenderRecordsViewController",
        "BillManageViewController",
        "WithdrawRecordsViewController",
        "WithdrawRecordsViewController-withdrawals",
        "TradeRecordViewController",
        "FundRecordViewController",
        "FinancialBillsViewController",
        "BorrowingBillViewController",
        "BidRecordsViewController",
        "DebtManagementViewController",
        "AuctionRecordTwoViewController",
        "LiteratureAuditViewController",
        "LiteratureAuditViewController-container",
        "ReviewIntegralDetailViewController",
        "AuditingViewController",
        "TenderViewController",
        "PaymentViewController",
        "SuccessfullyViewController",
        "IntegralDetailAuditInformationViewController",
        "NormalIntegralReimbursementDetailViewController",
        "SuccessfulBorrowingIntegralDetailViewController",
        "SuccessfulTenderIntegralSubsidiaryViewController",
        "BillOverdueIntegralDetailViewController",
        "SystemMessageViewController",
        "InBoxViewController",
        "OutBoxViewController",
        "BorrowimgQuestionsViewController",
        "SpecialEventsViewController",
        "MoreNoticeVC",
        "InformationViewController",
        "RateIncreaseVC",
    };
    return table;
}

// The gallery screens with a pull-to-refresh on a list they show when
// opened: every paged list, and these that pull without paging. A screen the
// pull sweep pulls on and the table leaves out fails too.
inline const std::set<std::string>& pulledListScreens() {
    // Filled by a lambda called on the spot, which lets the set be put together in steps and still
    // be const afterwards. It runs once, on the first call.
    static const std::set<std::string> table = [] {
        // A copy, so that the additions below do not leak into the paged table, which other sweeps
        // read for itself.
        std::set<std::string> lists = pagedListScreens();
        // Only lists that pull without paging belong here: 17 names on top of the 33 paged ones
        // make 50. When one of them gains a load-more footer, its name moves to pagedListScreens()
        // and still arrives here through the copy. A name left in both places does no harm, as the
        // set keeps it once.
        lists.insert({
            "HomeViewController",
            "AskBorrowerViewController",
            "BillingDetailsViewController",
            "BankCardManageViewController",
            "CompletedViewController",
            "RepaymentHistoricalFBViewController",
            "CollectionViewController",
            "MyCollectionViewController",
            "MyCollectionBorrowsViewController",
            "BlackListViewController",
            "AttentionUserViewController",
            "OtherAttentionUserViewController",
            "FullScaleViewController",
            "LoanViewController",
            "AuditSubjectViewController",
            "ApplyRecordViewController",
            "CreditRulesViewController",
        });
        return lists;
    }();
    return table;
}

// The gallery screens that show a page of HTML the server sends (its reply's
// "content"), which the front end is given as text.
inline const std::set<std::string>& serverHtmlPages() {
    // Each of these is marked kSends in galleryReach() too, because the page can only come with a
    // reply. A new screen of this sort needs both entries: the row there for the general sweeps,
    // and the name here for a check of its HTML.
    static const std::set<std::string> table = {
        "MemberProtocolViewController", "ZhaoXianViewController",       "MoreAboutUsDetailViewController",
        "InfoNewsViewController",       "MoreHelpDetailViewController", "CompanyIntroductionViewController",
    };
    return table;
}

// What one sweep reached, screen by screen, held against the table's column
// `reach`; `what` names it in the reports ("reply").
class ReachCheck {
  public:
    // Pass a single flag as `reach`. Two flags joined would make a row count as required when it
    // has either one, and would skip the test of the reasons, which compares with kSends exactly.
    // `what` is put after "a" and after "got no" in the messages, so it should be a singular noun
    // that reads well in both.
    ReachCheck(GalleryReach reach, std::string what) : reach_(reach), what_(std::move(what)) {}

    // Marking a screen again changes nothing, so a sweep may call this for each reply or field it
    // meets. Marks are not cleared, so every sweep needs its own ReachCheck.
    void reached(const std::string& screen) { reached_.insert(screen); }
    // An exact match on the name; a screen never marked simply answers false. Both check() and
    // checkTable() decide by this.
    bool hasReached(const std::string& screen) const { return reached_.count(screen) > 0; }
    // Why the sweep may have missed the screen, for its failure.
    void note(const std::string& screen, const std::string& why) { notes_[screen] = why; }

    // Fails naming each screen of the gallery the table leaves out (or names
    // and the gallery has not), each screen the sweep had to reach and did
    // not, and each it reached though the table says there is nothing to (the
    // table must place it anew). Answers the line the sweep prints.
    std::string check(const ScreenGallery& gallery) const {
        // The names the table places, gathered during the first loop so that the second can look
        // for gallery screens without a row.
        std::set<std::string> listed;
        int must = 0;
        int missed = 0;
        // The first direction, from the table to the gallery. A row whose screen is not in the
        // gallery is reported and still goes through the tests below, so if it is also required it
        // fails a second time as missed and stays in the totals.
        for (const auto& row : galleryReach()) {
            listed.insert(row.screen);
            if (!gallery.find(row.screen))
                ADD_FAILURE() << "the reach table names " << row.screen << ", which the gallery has not";
            // The two sides are equal just when the row is wrong: no kSends and no reason gives
            // true == true, while kSends with a reason gives false == false. A correct row has
            // them differ. Testing this only in the kSends sweep keeps the same row from being
            // reported again by the kTyped one. The string_view makes it a test of the text, not
            // of the pointer.
            if (reach_ == kSends &&
                ((row.must & kSends) == 0) == std::string_view(row.sendsNothing).empty()) {
                ADD_FAILURE() << row.screen
                              << ": the reach table says why a screen sends nothing, and only then";
            }
            // Picks this sweep's column out of the flags. LoginViewController holds 3, so 3 & 1
            // and 3 & 2 are both non-zero and either sweep must reach it.
            // VerifyPasswordViewController holds 2, so 2 & 1 is 0 and the kSends sweep must not
            // get anything from it.
            const bool required = (row.must & reach_) != 0;
            const bool got = hasReached(row.screen);
            // Counts required rows whether reached or not, which makes it the total in the summary
            // line.
            must += required ? 1 : 0;
            if (required && !got) {
                ++missed;
                // Looked up with find because this method is const and operator[] would insert an
                // entry. A screen without a note gets the message with no bracketed reason at the
                // end.
                const auto note = notes_.find(row.screen);
                ADD_FAILURE() << row.screen << " got no " << what_ << " in the sweep, which must reach one"
                              << (note == notes_.end() ? "" : " (" + note->second + ")");
            }
            // The opposite mismatch fails as well, so that the table cannot fall behind a screen
            // that has started to send or gained an input. HomeViewController, for one, has kSends
            // alone, and a text input reached on it in the kTyped sweep ends up here. Such a
            // screen does not enter the totals.
            if (!required && got) {
                ADD_FAILURE()
                    << row.screen << " got a " << what_
                    << ", yet the reach table says the sweep has none to reach on it: place it anew";
            }
        }
        // The other direction, from the gallery to the table. Without it a newly registered screen
        // would go unplaced and nothing would demand that a sweep reach it.
        for (const auto& entry : gallery.entries()) {
            if (!listed.count(entry.name)) {
                ADD_FAILURE() << entry.name
                              << " is a gallery screen the reach table (gallery_reach.h) does not place";
            }
        }
        // Only required screens are counted: with 150 required and 3 missed, a sweep for "reply"
        // prints "a reply on 147 of the 150 screens that must get one".
        std::ostringstream line;
        line << "a " << what_ << " on " << must - missed << " of the " << must
             << " screens that must get one";
        // Returned after failures too, so the caller can print the figures either way.
        return line.str();
    }

    // The same for a shape given only to the screens of `table`: fails naming
    // each screen of it the gallery has not, and each the sweep did not reach.
    std::string checkTable(const std::set<std::string>& table, const ScreenGallery& gallery) const {
        // Here the table alone says what is required, and the flag given to the constructor plays
        // no part. A screen that was reached but is not in the table goes unmentioned, so a sweep
        // that wants that to fail has to compare it for itself.
        int got = 0;
        for (const auto& name : table) {
            // Tested first, and the branches exclude one another, so a name the gallery lacks
            // gives one failure about the name and no second one about being missed. It is not
            // counted as reached, yet it stays in the total.
            if (!gallery.find(name)) {
                ADD_FAILURE() << "a reach table names " << name << ", which the gallery has not";
            } else if (!hasReached(name)) {
                const auto note = notes_.find(name);
                ADD_FAILURE() << name << " got no " << what_ << " in the sweep, which its table says it must"
                              << (note == notes_.end() ? "" : " (" + note->second + ")");
            } else {
                // Counts hits directly, where check() subtracts its misses from the total.
                ++got;
            }
        }
        // The total is the size of the whole table: with 31 of the 33 paged lists reached, this
        // reads "on 31 of the 33 screens of its table".
        std::ostringstream line;
        line << "a " << what_ << " on " << got << " of the " << table.size() << " screens of its table";
        return line.str();
    }

  private:
    // The one column this sweep is judged by; checkTable() does not read it.
    GalleryReach reach_;
    std::string what_;
    // Marks from the whole sweep. Only names that one of the verdicts asks for have any effect.
    std::set<std::string> reached_;
    // One note to a screen, a later one replacing the earlier. A note is read only when its screen
    // turns out to be missed, so a sweep may leave one before it knows the outcome.
    std::map<std::string, std::string> notes_;
};

}  // namespace frontend::testing
