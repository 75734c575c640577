#include "client_screens.h"

#include "account/account_center_order_view_controller.h"
#include "account/account_info_view_controller.h"
#include "account/attention_user_view_controller.h"
#include "account/bid_records_view_controller.h"
#include "account/bill_manage_view_controller.h"
#include "account/black_list_view_controller.h"
#include "account/borrow_list_view_controller.h"
#include "account/borrowing_f_bill_detail_view_controller.h"
#include "account/capital_view_controller.h"
#include "account/change_icon_view_controller.h"
#include "account/collection_view_controller.h"
#include "account/completed_view_controller.h"
#include "account/current_f_bill_details_view_controller.h"
#include "account/extension_detail_view_controller.h"
#include "account/extension_member_view_controller.h"
#include "account/f_bill_detail_view_controller.h"
#include "account/financial_bills_view_controller.h"
#include "account/financial_statistics_view_controller.h"
#include "account/full_scale_view_controller.h"
#include "account/fund_record_view_controller.h"
#include "account/income_view_controller.h"
#include "account/investment_list_view_controller.h"
#include "account/join_black_list_view_controller.h"
#include "account/join_vip_view_controller.h"
#include "account/membership_details_view_controller.h"
#include "account/my_collection_borrows_view_controller.h"
#include "account/my_collection_view_controller.h"
#include "account/newest_dynamic_view_controller.h"
#include "account/other_attention_user_view_controller.h"
#include "account/repayment_historical_fb_view_controller.h"
#include "account/trade_record_view_controller.h"
#include "account/two_code_view_controller.h"
#include "app/app_delegate.h"
#include "app/guide_view_controller.h"
#include "app/left_menu_view_controller.h"
#include "bid_list_cells_host.h"
#include "borrow/application_requirements_view_controller.h"
#include "borrow/apply_over_borrow_view_controller.h"
#include "borrow/apply_record_details_view_controller.h"
#include "borrow/apply_record_view_controller.h"
#include "borrow/audit_subject_view_controller.h"
#include "borrow/auditing_view_controller.h"
#include "borrow/bill_overdue_integral_detail_view_controller.h"
#include "borrow/billing_details_view_controller.h"
#include "borrow/borrowing_bill_detail_view_controller.h"
#include "borrow/borrowing_bill_view_controller.h"
#include "borrow/borrowingdetails2_view_controller.h"
#include "borrow/credit_borrowing_scale_view_controller.h"
#include "borrow/credit_level_view_controller.h"
#include "borrow/credit_rules_view_controller.h"
#include "borrow/integral_detail_audit_information_view_controller.h"
#include "borrow/integral_detail_view_controller.h"
#include "borrow/literature_audit_main_view_controller.h"
#include "borrow/literature_audit_view_controller.h"
#include "borrow/loan_view_controller.h"
#include "borrow/normal_integral_reimbursement_detail_view_controller.h"
#include "borrow/payment_view_controller.h"
#include "borrow/product_description_view_controller.h"
#include "borrow/release_borrow_info_view_controller.h"
#include "borrow/release_success_view_controller.h"
#include "borrow/repayment_historical_view_controller.h"
#include "borrow/review_course_details_view_controller.h"
#include "borrow/review_integral_detail_view_controller.h"
#include "borrow/successful_borrowing_integral_detail_view_controller.h"
#include "borrow/successful_tender_integral_subsidiary_view_controller.h"
#include "borrow/successfully_view_controller.h"
#include "borrow/tender_view_controller.h"
#include "calculator/calculator_view_controller.h"
#include "calculator/creditcal_view_controller.h"
#include "calculator/interestcalculator_view_controller.h"
#include "calculator/netvaluecalculator_view_controller.h"
#include "calculator/repayment_view_controller.h"
#include "drop_down_list_host.h"
#include "funds/add_bank_v_card_view_controller.h"
#include "funds/authorise_baofoo_vc.h"
#include "funds/authorise_name_vc.h"
#include "funds/bank_card_manage_view_controller.h"
#include "funds/bank_info_vc.h"
#include "funds/bank_name_view_controller.h"
#include "funds/baofoo_register_vc.h"
#include "funds/reacharge_web_view_controller.h"
#include "funds/recharge_view_controller.h"
#include "funds/withdraw_records_view_controller.h"
#include "funds/withdrawal_view_controller.h"
#include "home/ad_web_view_controller.h"
#include "home/home_view_controller.h"
#include "home/investment_view_controller.h"
#include "home/screen_view_one_controller.h"
#include "home_list_view_host.h"
#include "info/about_us_vc.h"
#include "info/active_channel_vc.h"
#include "info/company_introduce_vc.h"
#include "info/company_introduction_view_controller.h"
#include "info/company_news_vc.h"
#include "info/info_news_view_controller.h"
#include "info/manager_introduce_vc.h"
#include "info/more_about_us_detail_view_controller.h"
#include "info/more_aboutus_view_controller.h"
#include "info/more_custom_view_controller.h"
#include "info/more_help_detail_view_controller.h"
#include "info/more_help_second_view_controller.h"
#include "info/more_help_view_controller.h"
#include "info/more_notice_vc.h"
#include "info/more_view_controller.h"
#include "info/notice_detail_vc.h"
#include "info/partners_view_controller.h"
#include "info/partners_web_view_controller.h"
#include "info/rate_increase_vc.h"
#include "info/share_earnings_view_controller.h"
#include "info/smash_egg_vc.h"
#include "info/special_events_view_controller.h"
#include "info/turntable_vc.h"
#include "info/zhao_xian_view_controller.h"
#include "input_style_cell_host.h"
#include "invest/ask_borrower_view_controller.h"
#include "invest/ask_question_view_controller.h"
#include "invest/borrower_information_view_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "invest/collection_financial_details_view_controller.h"
#include "invest/project_detail_vc.h"
#include "invest/report_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "invest/tender_records_view_controller.h"
#include "invest/tender_robot_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/navigation_controller.h"
#include "messages/borrowimg_questions_view_controller.h"
#include "messages/bq_detail_view_controller.h"
#include "messages/ib_ordinary_detail_view_controller.h"
#include "messages/in_box_view_controller.h"
#include "messages/mail_view_controller.h"
#include "messages/out_box_detail_view_controller.h"
#include "messages/out_box_view_controller.h"
#include "messages/send_message_view_controller.h"
#include "messages/sm_detail_view_controller.h"
#include "messages/system_message_view_controller.h"
#include "messages/write_mail_view_controller.h"
#include "news/information_view_controller.h"
#include "news/infromation_tab_view_controller.h"
#include "older_bank_card_form_host.h"
#include "screen/base_account_input_vc.h"
#include "screen/base_navigation_vc.h"
#include "screen/investment.h"
#include "screen_gallery.h"
#include "security/accuont_safe_view_controller.h"
#include "security/change_login_password_view_controller.h"
#include "security/change_phone_vc.h"
#include "security/find_deal_passs_word_view_controller.h"
#include "security/find_deal_password_two_view_controller.h"
#include "security/mobile_pass_word_view_controller.h"
#include "security/safe_question.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "security/set_safe_e_mail_view_controller.h"
#include "security/set_safe_email_two_view_controller.h"
#include "security/set_safe_phone_num_two_view_controller.h"
#include "security/set_safe_phone_num_view_controller.h"
#include "security/set_safe_question_view_controller.h"
#include "security/set_safe_question_view_two_controller.h"
#include "security/setting_view_controller.h"
#include "security/verify_safe_question_view_controller.h"
#include "security/verify_safe_question_view_three_controller.h"
#include "security/verify_safe_question_view_two_controller.h"
#include "signin/activation_view_controller.h"
#include "signin/change_gestures_password_view_controller.h"
#include "signin/frist_gesture_lock_view_controller.h"
#include "signin/gesture_lock_view_controller.h"
#include "signin/login_view_controller.h"
#include "signin/member_protocol_view_controller.h"
#include "signin/open_lock_view_controller.h"
#include "signin/other_frist_lock_view_controller.h"
#include "signin/other_login_view_controller.h"
#include "signin/overdue_login_view_controller.h"
#include "signin/registration_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "signin/retrieve_three_view_controller.h"
#include "signin/verify_password_view_controller.h"
#include "transfer/assignee_debt_failure_view_controller.h"
#include "transfer/assignee_loan_standard_details_view_controller.h"
#include "transfer/assignee_successed_view_controller.h"
#include "transfer/assigneeing_debt_view_controller.h"
#include "transfer/auction_record_two_view_controller.h"
#include "transfer/auction_record_view_controller.h"
#include "transfer/auction_view_controller.h"
#include "transfer/auditing_debt_view_controller.h"
#include "transfer/borrower_info_view_controller.h"
#include "transfer/confirmed_view_controller.h"
#include "transfer/credit_screen_view_controller.h"
#include "transfer/creditor_right_assignee_details_view_controller.h"
#include "transfer/creditor_right_transfer_details_view_controller.h"
#include "transfer/debt_management_view_controller.h"
#include "transfer/details_of_creditor_view_controller.h"
#include "transfer/directional_transfer_view_controller.h"
#include "transfer/finance_transfer_view_controller.h"
#include "transfer/report_two_view_controller.h"
#include "transfer/tranfer_failure_view_controller.h"
#include "transfer/tranfer_no_pass_view_controller.h"
#include "transfer/tranfer_successed_view_controller.h"
#include "transfer/tranfering_debt_view_controller.h"
#include "transfer/transfer_snapshot_view_controller.h"
#include "transfer/transfer_view_controller.h"
#include "transfer/transferloan_standard_details_view_controller.h"
#include "transfer/wait_confirmed_view_controller.h"

namespace frontend {

namespace {

// Bid 2001 of the stand-in server's catalogue, as its lists send it.
std::shared_ptr<mw::Investment> galleryDemoBid() {
    static const kit::Json item = kit::parseJson(R"({
        "id": "2001", "title": "个人消费周转借款", "amount": "50000.00", "apr": "12.5",
        "period": "6", "period_unit": "0", "loan_schedule": "45.5", "has_invested_amount": "22750.00",
        "repay_name": "按月等额本息", "time": {"time": 1719792000000}, "is_quality": true,
        "loan_type_id": "29", "image_filename": "/images/bid1.png"})");
    return mw::Investment::fromListItem(kit::Value(item));
}

// The page the first home banner links to.
constexpr const char* kBannerPage = "https://www.marrowell.com/activity/newcomer";

GalleryEntry pushed(std::string name, std::string label,
                    std::function<std::shared_ptr<kit::ViewController>()> make) {
    return {std::move(name), std::move(label), Presentation::Push, std::move(make)};
}

// A screen built as a root whose menu button shows the side menu holding it.
GalleryEntry menuContent(std::string name, std::string label,
                         std::function<std::shared_ptr<kit::ViewController>()> make) {
    return {std::move(name), std::move(label), Presentation::MenuContent, std::move(make)};
}

GalleryEntry tabRoot(std::string name, std::string label,
                     std::function<std::shared_ptr<kit::ViewController>()> make) {
    return {std::move(name), std::move(label), Presentation::TabRoot, std::move(make)};
}

GalleryEntry presented(std::string name, std::string label,
                       std::function<std::shared_ptr<kit::ViewController>()> make) {
    return {std::move(name), std::move(label), Presentation::Present, std::move(make)};
}

// A borrower's bill and its loan's periods as the bill detail would hand
// them over (the pages showing them ask for nothing).
mw::BillDetail sampleBorrowerBill() {
    mw::BillDetail bill;
    bill.bidTitle = "个人消费周转借款";
    bill.loanAmount = "50000.00";
    bill.loanPrincipalInterest = "53239.80";
    bill.loanPeriods = 12;
    bill.apr = 12;
    bill.currentPayAmount = "4436.65";
    bill.hasPayedPeriods = 5;
    bill.remainPeriods = 7;
    return bill;
}

std::vector<mw::HistoryRepayment> sampleBorrowerPeriods() {
    std::vector<mw::HistoryRepayment> periods;
    const struct {
        std::int64_t overdue;
        std::int64_t status;
        const char* time;
    } rows[] = {{0, 1, "2024-01-15"}, {1, 1, "2024-02-18"}, {1, -2, ""}, {0, -1, ""}};
    for (const auto& row : rows) {
        mw::HistoryRepayment period;
        period.title = "个人消费周转借款";
        period.period = static_cast<std::int64_t>(periods.size()) + 1;
        period.overdueMark = row.overdue;
        period.status = row.status;
        period.currentPayAmount = "4436.65";
        period.repaymentTime = row.time;
        periods.push_back(period);
    }
    return periods;
}

}  // namespace

void registerClientScreens(ScreenGallery& gallery) {
    using kit::make;

    // ---- The tabs and the side menu
    gallery.add(pushed("HomeViewController", "Home tab: banners and recommended bids",
                       [] { return make<mw::HomeViewController>(); }));
    gallery.add(pushed("InvestmentViewController", "Investment list: sorting, search, paged bids",
                       [] { return make<mw::InvestmentViewController>(); }));
    // In a container of its own: it paints the bar it shows under.
    gallery.add(presented("ScreenViewOneController", "Bid filter panel", [] {
        return make<kit::NavigationController>(make<mw::ScreenViewOneController>());
    }));
    gallery.add(tabRoot("TransferViewController", "Transfer market: sorting, search, filter, paged rights",
                        [] { return make<mw::TransferViewController>(); }));
    gallery.add(pushed("ActiveChannelVC", "Events tab", [] { return make<mw::ActiveChannelVC>(); }));
    gallery.add(pushed("MoreViewController", "More tab", [] { return make<mw::MoreViewController>(); }));
    gallery.add(
        pushed("LeftMenuViewController", "Side menu", [] { return make<mw::LeftMenuViewController>(); }));
    gallery.add(pushed("AdWebViewController", "Page of the first home banner", [] {
        auto page = make<mw::AdWebViewController>();
        page->urlStr = kBannerPage;
        page->hidesBottomBarWhenPushed = true;
        return page;
    }));

    // ---- Shared form building blocks, which no path of the client opens yet
    gallery.add(pushed("InputStyleCellHost", "Form input row in its nine styles",
                       [] { return make<InputStyleCellHost>(); }));
    gallery.add(
        pushed("BaseAccountInputVC", "Account form template: phone, password and the action button", [] {
            auto form = make<mw::BaseAccountInputVC>();
            form->setTitle("登录");
            return form;
        }));
    gallery.add(pushed("DropDownListHost", "Drop-down filter bar and bank picker",
                       [] { return make<DropDownListHost>(); }));

    // ---- Signing in
    gallery.add(presented("LoginViewController", "Password login",
                          [] { return make<mw::BaseNavigationVC>(make<mw::LoginViewController>()); }));
    gallery.add(presented("OtherLoginViewController", "Login from the guide and the lock screens", [] {
        auto login = make<mw::OtherLoginViewController>();
        login->forgetTag = mw::OtherLoginViewController::kFromGuide;
        return make<mw::BaseNavigationVC>(login);
    }));
    gallery.add(presented("OverdueLoginViewController", "Second login screen with \"记住密码\"",
                          [] { return make<mw::BaseNavigationVC>(make<mw::OverdueLoginViewController>()); }));
    // The lock screens and the account check work from the login and gesture
    // the client remembers, if any: the gallery remembers none of its own,
    // which a later launch would take for the owner's.
    gallery.add(presented("VerifyPasswordViewController", "Account check before a gesture change", [] {
        return make<mw::BaseNavigationVC>(make<mw::VerifyPasswordViewController>());
    }));
    gallery.add(pushed("ActivationViewController", "E-mail activation",
                       [] { return make<mw::ActivationViewController>(); }));
    gallery.add(pushed("RegistrationViewController", "Registration", [] {
        auto registration = make<mw::RegistrationViewController>();
        registration->isShowBackBtn = true;
        return registration;
    }));
    gallery.add(pushed("MemberProtocolViewController", "User registration agreement", [] {
        auto agreement = make<mw::MemberProtocolViewController>();
        agreement->opt = "8";
        return agreement;
    }));
    gallery.add(pushed("RetrievePasswordViewController", "Password recovery",
                       [] { return make<mw::RetrievePasswordViewController>(); }));
    gallery.add(pushed("RetrieveThreeViewController", "Password reset for the number last verified",
                       [] { return make<mw::RetrieveThreeViewController>(); }));
    gallery.add(pushed("FristGestureLockViewController", "Gesture setup after the first login",
                       [] { return make<mw::FristGestureLockViewController>(); }));
    gallery.add(pushed("OtherFristLockViewController", "Gesture setup after a login from the lock screens",
                       [] { return make<mw::OtherFristLockViewController>(); }));
    gallery.add(pushed("ChangeGesturesPasswordViewController", "Gesture change",
                       [] { return make<mw::ChangeGesturesPasswordViewController>(); }));
    gallery.add(presented("GestureLockViewController", "Gesture unlock at launch (the remembered gesture)",
                          [] { return make<mw::GestureLockViewController>(); }));
    gallery.add(presented("OpenLockViewController", "Gesture unlock on return (the remembered gesture)", [] {
        return make<kit::NavigationController>(make<mw::OpenLockViewController>());
    }));
    gallery.add(presented("GuideViewController", "First-launch guide",
                          [] { return make<mw::GuideViewController>(); }));

    // ---- Bids
    gallery.add(pushed("BorrowingDetailsViewController", "Detail of bid 2001", [] {
        const auto bid = galleryDemoBid();
        auto detail = make<mw::BorrowingDetailsViewController>();
        detail->titleString = bid->title;
        detail->borrowID = bid->borrowId;
        detail->progressnum = bid->progress;
        detail->rate = bid->rate;
        detail->timeString = bid->time;
        detail->stateNum = 0;
        detail->borrowModel = bid;
        detail->hidesBottomBarWhenPushed = true;
        return detail;
    }));
    // The bid detail's three pages, with what its rows hand them for bid 2001.
    gallery.add(pushed("BorrowerInformationViewController", "Borrower of bid 2001", [] {
        auto page = make<mw::BorrowerInformationViewController>();
        page->borrowId = "2001";
        page->borowerInfoArr = {"王芳", "女", "29", "江苏省", "南京市", "6", "未婚"};
        page->hidesBottomBarWhenPushed = true;
        return page;
    }));
    gallery.add(pushed("ProjectDetailVC", "Project of bid 2001 with its pictures", [] {
        auto page = make<mw::ProjectDetailVC>();
        page->contentStr =
            "    借款人为公司职员，月收入一万二千元，本次借款用于家庭消费周转，按月等额本息还款。";
        page->pledgeImgArr = {"/images/bid1.png", "/images/bid2.png"};
        page->investigateImgArr = {"/images/bid3.png"};
        page->hidesBottomBarWhenPushed = true;
        return page;
    }));
    gallery.add(pushed("TenderRecordsViewController", "Tender records of bid 2001, 18 a page", [] {
        auto page = make<mw::TenderRecordsViewController>();
        page->borrowID = "2001";
        page->hidesBottomBarWhenPushed = true;
        return page;
    }));
    gallery.add(pushed("TenderOnceViewController", "Investing in bid 2001", [] {
        const auto bid = galleryDemoBid();
        auto tender = make<mw::TenderOnceViewController>();
        tender->borrowId = bid->borrowId;
        tender->investModel = bid;
        tender->hidesBottomBarWhenPushed = true;
        return tender;
    }));
    // As the account centre's shortcut shows it: in a container of its own, for the logged-in lender.
    gallery.add(presented("TenderRobotViewController", "Automatic tendering (the tender robot)", [] {
        return make<kit::NavigationController>(make<mw::TenderRobotViewController>());
    }));
    // Questions to the borrower of bid 2004 (three, one unanswered), the
    // question form and the report page, as a logged-in lender reaches them.
    gallery.add(pushed("AskBorrowerViewController", "Questions to the borrower of bid 2004", [] {
        auto questions = make<mw::AskBorrowerViewController>();
        questions->setBorrowId("2004");
        questions->setBidUserIdSign("9004");
        questions->hidesBottomBarWhenPushed = true;
        return questions;
    }));
    gallery.add(pushed("AskQuestionViewController", "A question to the borrower of bid 2004", [] {
        auto form = make<mw::AskQuestionViewController>();
        form->setBorrowId("2004");
        form->setBidUserIdSign("9004");
        form->hidesBottomBarWhenPushed = true;
        return form;
    }));
    gallery.add(pushed("ReportViewController", "Reporting bid 2004", [] {
        auto report = make<mw::ReportViewController>();
        report->setBidIdSign("2004");
        report->setBidUserIdSign("9004");
        report->setBorrowName("李明");
        report->setReportName("demo");
        report->hidesBottomBarWhenPushed = true;
        return report;
    }));
    gallery.add(pushed("CollectionFinancialDetailsViewController", "Older detail of bid 2004", [] {
        auto detail = make<mw::CollectionFinancialDetailsViewController>();
        detail->borrowID = "2004";
        detail->hidesBottomBarWhenPushed = true;
        return detail;
    }));
    gallery.add(pushed("InterestcalculatorViewController", "Interest calculator for bid 2001", [] {
        auto bid = galleryDemoBid();
        // The list row carries its repayment way: the first of the server's.
        bid->repayType = 1;
        return mw::InterestcalculatorViewController::presetFor(*bid);
    }));
    gallery.add(presented("CalculatorViewController", "Calculator", [] {
        return make<kit::NavigationController>(make<mw::CalculatorViewController>());
    }));
    gallery.add(pushed("RepaymentViewController", "Repayment calculator", [] {
        auto calculator = make<mw::RepaymentViewController>();
        calculator->hidesBottomBarWhenPushed = true;
        return calculator;
    }));
    gallery.add(pushed("NetvaluecalculatorViewController", "Net-value calculator", [] {
        auto calculator = make<mw::NetvaluecalculatorViewController>();
        calculator->hidesBottomBarWhenPushed = true;
        return calculator;
    }));
    gallery.add(pushed("CreditcalViewController", "Credit calculator", [] {
        auto calculator = make<mw::CreditcalViewController>();
        calculator->hidesBottomBarWhenPushed = true;
        return calculator;
    }));
    // Widgets no screen shows yet, in small hosts.
    gallery.add(pushed("HomeListViewHost", "Home list panels: tickers of borrowings and investments", [] {
        auto host = make<HomeListViewHost>();
        host->hidesBottomBarWhenPushed = true;
        return host;
    }));
    gallery.add(pushed("BidListCellsHost", "Bid list rows: full-size and fully subscribed", [] {
        auto host = make<BidListCellsHost>();
        host->hidesBottomBarWhenPushed = true;
        return host;
    }));

    // ---- The account
    gallery.add(
        pushed("CapitalViewController", "My account", [] { return make<mw::CapitalViewController>(); }));
    gallery.add(pushed("AccountInfoViewController", "Profile: basic information and avatar",
                       [] { return make<mw::AccountInfoViewController>(); }));
    gallery.add(pushed("BillManageViewController",
                       "My investments: tender records, bids being repaid, repaid bids",
                       [] { return make<mw::BillManageViewController>(); }));
    // As the bill list pushes an unpaid bill of the demo borrower: "还  款"
    // takes the deal password 135790.
    gallery.add(pushed("BillingDetailsViewController", "Detail of bill 7004, overdue and unpaid", [] {
        auto bill = make<mw::BillingDetailsViewController>();
        bill->billId = "7004";
        bill->isPay = false;
        bill->hidesBottomBarWhenPushed = true;
        return bill;
    }));
    // Pushed, as the profile opens it: back pops (from the side menu it shows the menu).
    gallery.add(pushed("TwoCodeViewController", "Referral code", [] {
        auto referral = make<mw::TwoCodeViewController>();
        referral->backTypeNum = 1;
        return referral;
    }));
    gallery.add(pushed("BaofooRegisterVC", "Opening the payment account",
                       [] { return make<mw::BaofooRegisterVC>(); }));
    // As a registration opens it: the logged-in user's authorisation page.
    gallery.add(pushed("AuthoriseBaofooVC", "Authorising the payment account",
                       [] { return make<mw::AuthoriseBaofooVC>(); }));
    // Pushed, as the profile opens it: back pops (from the side menu it shows the menu).
    gallery.add(pushed("BankCardManageViewController", "Bank cards", [] {
        auto cards = make<mw::BankCardManageViewController>();
        cards->backTypeNum = 1;
        return cards;
    }));
    gallery.add(pushed("AddBankVCardViewController", "Binding a bank card",
                       [] { return make<mw::AddBankVCardViewController>(); }));
    // As the older form's bank row opens it.
    gallery.add(pushed("bankNameViewController", "Choosing a card's bank",
                       [] { return make<mw::bankNameViewController>(); }));
    gallery.add(pushed("OlderBankCardFormHost", "Binding a bank card: the older form with bank and region",
                       [] { return make<OlderBankCardFormHost>(); }));
    gallery.add(pushed("ReachargeWebViewController", "Recharge web page of the logged-in user",
                       [] { return make<mw::ReachargeWebViewController>(); }));
    gallery.add(pushed("AuthoriseNameVC", "Real-name check", [] { return make<mw::AuthoriseNameVC>(); }));
    // As the tender screen opens it when the balance is short: it asks for the balances itself.
    gallery.add(pushed("RechargeViewController", "Recharge through the payment checkout", [] {
        auto recharge = make<mw::RechargeViewController>();
        recharge->allMoney = "0";
        recharge->usableMoney = "0";
        recharge->isRequestNet = true;
        recharge->hidesBottomBarWhenPushed = true;
        return recharge;
    }));
    gallery.add(pushed("BankInfoVC", "Recharge limits per bank", [] { return make<mw::BankInfoVC>(); }));
    // The records screen in its two modes; the second mode's entry carries it after a "-".
    gallery.add(pushed("WithdrawRecordsViewController", "Recharge records", [] {
        auto records = make<mw::WithdrawRecordsViewController>();
        records->isRecharge = true;
        return records;
    }));
    gallery.add(pushed("WithdrawRecordsViewController-withdrawals", "Withdrawal records",
                       [] { return make<mw::WithdrawRecordsViewController>(); }));
    // As the account overview opens it: income first, expense once shown.
    gallery.add(pushed("TradeRecordViewController", "Fund flows: income and expense",
                       [] { return make<mw::TradeRecordViewController>(); }));
    // As the account centre's shortcut shows it: in a container of its own,
    // months as sections, 10 records a page.
    gallery.add(presented("FundRecordViewController", "Fund records by month", [] {
        return make<kit::NavigationController>(make<mw::FundRecordViewController>());
    }));
    // As the account overview opens it for a user with a bound card.
    gallery.add(pushed("WithdrawalViewController", "Withdrawal to the bound card", [] {
        auto withdrawal = make<mw::WithdrawalViewController>();
        withdrawal->hidesBottomBarWhenPushed = true;
        return withdrawal;
    }));
    // The lender's finished investments, in a container of their own; the
    // loan behind the demo bill 3001 and the payments received on it, as the
    // bill detail opens them for the logged-in lender.
    gallery.add(presented("CompletedViewController", "Completed investments", [] {
        return make<kit::NavigationController>(make<mw::CompletedViewController>());
    }));
    gallery.add(pushed("BorrowingFBillDetailViewController", "Loan behind bill 3001", [] {
        auto loan = make<mw::BorrowingFBillDetailViewController>();
        loan->setKId(mw::currentUserId());
        loan->setBillId("3001");
        return loan;
    }));
    gallery.add(pushed("RepaymentHistoricalFBViewController", "Payments received on bill 3001", [] {
        auto history = make<mw::RepaymentHistoricalFBViewController>();
        history->setBillId("3001");
        return history;
    }));
    // The lender's bills, as the account centre's shortcut shows them: in a
    // container of their own, whose back item dismisses it; the statement of
    // the demo's first bill and the current period of bill 3001.
    gallery.add(presented("FinancialBillsViewController", "Lender's bills by month", [] {
        return make<kit::NavigationController>(make<mw::FinancialBillsViewController>());
    }));
    // The borrower's bills, as the account centre's shortcut shows them, and
    // the pages behind bill 7001: the loan from the server, and the loan and
    // its periods as the bill detail hands them over.
    gallery.add(presented("BorrowingBillViewController", "Borrower's bills by month", [] {
        auto bills = make<mw::BorrowingBillViewController>();
        bills->curr = 1;
        return make<kit::NavigationController>(bills);
    }));
    gallery.add(pushed("Borrowingdetails2ViewController", "Loan behind bill 7001", [] {
        auto loan = make<mw::Borrowingdetails2ViewController>();
        loan->setBillId("7001");
        return loan;
    }));
    gallery.add(
        pushed("BorrowingBillDetailViewController", "Loan behind a bill, as its detail hands it over", [] {
            auto loan = make<mw::BorrowingBillDetailViewController>();
            loan->billDetail = sampleBorrowerBill();
            return loan;
        }));
    gallery.add(pushed("RepaymentHistoricalViewController", "Periods of a borrower's loan", [] {
        auto history = make<mw::RepaymentHistoricalViewController>();
        history->historyArrays = sampleBorrowerPeriods();
        return history;
    }));
    gallery.add(pushed("FBillDetailViewController", "Statement of a bill of loan 3001", [] {
        auto statement = make<mw::FBillDetailViewController>();
        statement->sign = "fb-3001-01";
        return statement;
    }));
    gallery.add(pushed("CurrentFBillDetailsViewController", "Current period of bill 3001", [] {
        auto period = make<mw::CurrentFBillDetailsViewController>();
        period->userId = mw::currentUserId();
        period->billId = "3001";
        return period;
    }));
    // Pushed here, so its back item pops.
    gallery.add(
        pushed("AccuontSafeViewController", "Security centre: safe phone, login and gesture passwords", [] {
            auto security = make<mw::AccuontSafeViewController>();
            security->backTypeNum = 1;
            return security;
        }));
    gallery.add(pushed("ChangeLoginPasswordViewController", "Login-password change with the SMS code",
                       [] { return make<mw::ChangeLoginPasswordViewController>(); }));
    // Built to be presented in a container of its own, whose back item dismisses it.
    gallery.add(
        presented("CollectionViewController", "Bids in collection: summary panel and expand menu",
                  [] { return make<kit::NavigationController>(make<mw::CollectionViewController>()); }));
    // As the account centre's shortcut shows it: in a container of its own.
    gallery.add(presented(
        "FinancialStatisticsViewController", "Investment statistics of the last twelve months",
        [] { return make<kit::NavigationController>(make<mw::FinancialStatisticsViewController>()); }));
    // Pushed; without a signed-in user it shows only "未登录".
    gallery.add(pushed("IncomeViewController", "Referral income of the last twelve months",
                       [] { return make<mw::IncomeViewController>(); }));
    gallery.add(
        presented("MyCollectionViewController", "Favourites: collected bids and transfers, swipe to remove",
                  [] { return make<kit::NavigationController>(make<mw::MyCollectionViewController>()); }));
    // Neither is opened by any screen; both show presented in a container of
    // their own, whose back item dismisses them. The shortcuts live in the
    // Documents folder of the front end's sandbox.
    gallery.add(presented(
        "AccountCenterOrderViewController", "Account-centre functions and shortcuts (at most 8)",
        [] { return make<kit::NavigationController>(make<mw::AccountCenterOrderViewController>()); }));
    gallery.add(presented("ChangeIconViewController", "Change avatar: a picked picture shows here only", [] {
        return make<kit::NavigationController>(make<mw::ChangeIconViewController>());
    }));
    // The favourites' first tab on a page of its own (its table leaves the
    // room of the container's tab buttons free at the bottom): the demo
    // lender's favourite bids, one without a credit level, one of 12.9 months.
    gallery.add(pushed("MyCollectionBorrowsViewController",
                       "Favourite bids: a swipe removes, a row opens the bid",
                       [] { return make<mw::MyCollectionBorrowsViewController>(); }));
    // Both built to be presented in a container of their own; the demo
    // lender starts without VIP, at 30 a year for at least a year.
    gallery.add(presented("JoinVipViewController", "VIP application: fee terms, amount and the terms page",
                          [] { return make<kit::NavigationController>(make<mw::JoinVipViewController>()); }));
    gallery.add(presented("BlackListViewController", "Black list: reasons fold open, a swipe removes", [] {
        return make<kit::NavigationController>(make<mw::BlackListViewController>());
    }));
    // As the bids in collection push it for bid 2003 of the demo lender.
    gallery.add(pushed("JoinBlackListViewController", "Black-listing the borrower of bid 2003", [] {
        auto form = make<mw::JoinBlackListViewController>();
        form->bidId = 2003;
        form->bidName = "wang_fang";
        form->hidesBottomBarWhenPushed = true;
        return form;
    }));
    // The demo lender's followed users (one photo a full address): presented
    // in a container of its own, a swipe stops following, mail writes a
    // letter. The member pages' list of the same pushes the member page.
    gallery.add(
        presented("AttentionUserViewController", "Followed users: a swipe stops following, mail writes",
                  [] { return make<kit::NavigationController>(make<mw::AttentionUserViewController>()); }));
    gallery.add(pushed("OtherAttentionUserViewController",
                       "A member's followed users: a row opens the member",
                       [] { return make<mw::OtherAttentionUserViewController>(); }));
    // A member's two pages, as the member details push them: ten sample rows
    // each; a row of the investment list opens the bid detail, which the
    // server refuses for want of a bid.
    gallery.add(pushed("NewestDynamicViewController", "A member's latest activity",
                       [] { return make<mw::NewestDynamicViewController>(); }));
    gallery.add(pushed("InvestmentListViewController", "A member's investments",
                       [] { return make<mw::InvestmentListViewController>(); }));
    // A member's public page, as the follow list pushes it: the sample member
    // with the server's avatar; its four rows open the member's lists.
    gallery.add(pushed("MembershipDetailsViewController", "Member details: sample member, four lists",
                       [] { return make<mw::MembershipDetailsViewController>(); }));
    // The member's favourite loans, the bundled samples in the bid rows; a
    // row's calculator button opens the calculator.
    gallery.add(pushed("BorrowListViewController", "A member's favourite loans",
                       [] { return make<mw::BorrowListViewController>(); }));
    // The lender's tenders (two pages; every transfer state) and the bids it
    // waits on to fill, each presented in a container of its own; a row opens
    // the bid's detail.
    gallery.add(
        presented("BidRecordsViewController", "Tender records: transfer state, pull up for the next page",
                  [] { return make<kit::NavigationController>(make<mw::BidRecordsViewController>()); }));
    gallery.add(presented("FullScaleViewController", "Bids waiting to be fully subscribed", [] {
        return make<kit::NavigationController>(make<mw::FullScaleViewController>());
    }));
    // As the referral income screen pushes it, for the signed-in lender: the
    // stand-in server's six referred members; a row folds its detail open.
    gallery.add(pushed("ExtensionMemberViewController", "Referred members: a row folds its detail open",
                       [] { return make<mw::ExtensionMemberViewController>(); }));
    // What the referred-members list folds open under a row, here on a page of its own.
    gallery.add(pushed("ExtensionDetailViewController", "Detail of a referred member", [] {
        auto detail = make<mw::ExtensionDetailViewController>();
        detail->registrationDate = "2016-03-08";
        detail->loan = "2000.00";
        detail->manage = "15000.00";
        detail->bonus = "36.00";
        return detail;
    }));

    // ---- Creditor-right transfers (nothing in the tabs opens them)
    // In a container of its own: it paints the bar it shows under.
    gallery.add(presented("CreditScreenViewController", "Transfer filter", [] {
        return make<kit::NavigationController>(make<mw::CreditScreenViewController>());
    }));
    // As transfer 9001's detail opens it: the transfer's sign and its seller.
    gallery.add(pushed("ReportTwoViewController", "Reporting the user of transfer 9001", [] {
        auto report = make<mw::ReportTwoViewController>();
        report->setBidIdSign("dt-sign-9001");
        report->setDebtUserIdSign("du-sign-3301");
        report->setBorrowName("李明华");
        report->setReportName("demo");
        report->hidesBottomBarWhenPushed = true;
        return report;
    }));
    // Transfer 9005, which the demo lender neither keeps nor follows the
    // seller of (the market and the favourites open the others).
    gallery.add(pushed("DetailsOfCreditorViewController",
                       "Detail of transfer 9005: countdown, follow, favourite", [] {
                           auto detail = make<mw::DetailsOfCreditorViewController>();
                           detail->titleString = "教育培训分期借款债权转让";
                           detail->rulingPriceStr = "¥8350.5";
                           detail->creditorId = "9005";
                           detail->hidesBottomBarWhenPushed = true;
                           return detail;
                       }));
    // What the detail folds open under "转让标详情", with transfer 9005's figures.
    gallery.add(pushed("TransferSnapshotViewController", "Figures of transfer 9005", [] {
        auto snapshot = make<mw::TransferSnapshotViewController>();
        snapshot->borrowingStr = "¥24000";
        snapshot->principalStr = "¥9000";
        snapshot->YearRateStr = "13.2%";
        snapshot->interestStr = "¥10188";
        snapshot->receivedStr = "¥1588";
        snapshot->remainingStr = "¥8600";
        snapshot->collectedStr = "¥7875";
        snapshot->overdueStr = "无逾期";
        snapshot->timeStr = "2025-01-15";
        snapshot->hidesBottomBarWhenPushed = true;
        return snapshot;
    }));

    gallery.add(pushed("AuctionViewController", "Bidding on transfer 9001 (deal password 135790)", [] {
        auto auction = make<mw::AuctionViewController>();
        auction->creditorId = "9001";
        auction->hidesBottomBarWhenPushed = true;
        return auction;
    }));
    // A transfer's bids and borrower, as the transfer detail opens them
    // for transfer 9001 (whose borrower is user 20001) while its auction is open.
    gallery.add(pushed("AuctionRecordViewController", "Bids on transfer 9001", [] {
        auto records = make<mw::AuctionRecordViewController>();
        records->creditorId = "9001";
        records->outTimeNum = 0;
        records->hidesBottomBarWhenPushed = true;
        return records;
    }));
    gallery.add(pushed("BorrowerInfoViewController", "Borrower behind transfer 9001", [] {
        auto borrower = make<mw::BorrowerInfoViewController>();
        borrower->borrowerID = "20001";
        borrower->creditorId = "9001";
        borrower->outTimeNum = 0;
        borrower->hidesBottomBarWhenPushed = true;
        return borrower;
    }));
    // The demo lender's own transfers and the rights it bids on, presented in a
    // container of its own as the account centre's shortcut opens it; each
    // row opens the page of its status.
    gallery.add(
        presented("DebtManagementViewController", "My creditor rights: my transfers and rights I bid on",
                  [] { return make<kit::NavigationController>(make<mw::DebtManagementViewController>()); }));
    // The outcome pages of the demo lender's own transfers (by sign) and
    // assignments (by signId), as its creditor-right lists open them.
    gallery.add(pushed("AuditingDebtViewController", "Transfer ts-8101 under audit", [] {
        auto page = make<mw::AuditingDebtViewController>();
        page->sign = "ts-8101";
        return page;
    }));
    gallery.add(pushed("WaitConfirmedViewController", "Transfer ts-8102 awaiting confirmation", [] {
        auto page = make<mw::WaitConfirmedViewController>();
        page->sign = "ts-8102";
        return page;
    }));
    gallery.add(pushed("TranferFailureViewController", "Transfer ts-8108 failed", [] {
        auto page = make<mw::TranferFailureViewController>();
        page->sign = "ts-8108";
        return page;
    }));
    gallery.add(pushed("AssigneeDebtFailureViewController", "Assignment as-8201 failed", [] {
        auto page = make<mw::AssigneeDebtFailureViewController>();
        page->signId = "as-8201";
        return page;
    }));
    gallery.add(pushed("TranferSuccessedViewController", "Transfer ts-8105 sold: buyer, time and price", [] {
        auto page = make<mw::TranferSuccessedViewController>();
        page->sign = "ts-8105";
        return page;
    }));
    gallery.add(
        pushed("AssigneeSuccessedViewController", "Assignment as-8203 acquired: seller, time and price", [] {
            auto page = make<mw::AssigneeSuccessedViewController>();
            page->signId = "as-8203";
            return page;
        }));
    gallery.add(
        pushed("TranferNoPassViewController", "Transfer ts-8107 not passed: audit time and reason", [] {
            auto page = make<mw::TranferNoPassViewController>();
            page->sign = "ts-8107";
            return page;
        }));

    // ---- The details of the user's creditor rights (the pages of each status open them)
    // Transfer ts-8101 of the demo set, under audit.
    gallery.add(pushed("CreditorRightTransferDetailsViewController", "Terms of my transfer ts-8101", [] {
        auto details = make<mw::CreditorRightTransferDetailsViewController>();
        details->sign = "ts-8101";
        details->hidesBottomBarWhenPushed = true;
        return details;
    }));
    // Transfer ts-8105, whose loan has a null remaining amount and date.
    gallery.add(pushed("TransferloanStandardDetailsViewController", "Loan behind my transfer ts-8105", [] {
        auto loan = make<mw::TransferloanStandardDetailsViewController>();
        loan->sign = "ts-8105";
        loan->hidesBottomBarWhenPushed = true;
        return loan;
    }));
    // Assignment as-8202, whose loan has a null principal and rate.
    gallery.add(
        pushed("CreditorRightAssigneeDetailsViewController", "Terms of the right I take part in as-8202", [] {
            auto details = make<mw::CreditorRightAssigneeDetailsViewController>();
            details->signId = "as-8202";
            details->hidesBottomBarWhenPushed = true;
            return details;
        }));
    gallery.add(pushed("AssigneeLoanStandardDetailsViewController", "Loan behind the right as-8202", [] {
        auto loan = make<mw::AssigneeLoanStandardDetailsViewController>();
        loan->signId = "as-8202";
        loan->hidesBottomBarWhenPushed = true;
        return loan;
    }));
    // The auction the demo lender takes part in (as-8202 on transfer ts-8302),
    // as the list of rights it bids on opens it; the raise card wants a bid
    // above the highest and the deal password 135790.
    gallery.add(
        pushed("AssigneeingDebtViewController", "My bid on transfer ts-8302 (deal password 135790)", [] {
            auto auction = make<mw::AssigneeingDebtViewController>();
            auction->signId = "as-8202";
            auction->sign = "ts-8302";
            auction->hidesBottomBarWhenPushed = true;
            return auction;
        }));
    // The demo lender's own transfer in auction, ts-8102, as its transfers list
    // opens it: two days left and a highest bid of 10000.00, so "成交" closes it.
    gallery.add(pushed("TranferingDebtViewController", "My transfer ts-8102 in auction: close the deal", [] {
        auto auction = make<mw::TranferingDebtViewController>();
        auction->sign = "ts-8102";
        auction->bidName = "小微企业经营贷款第18期";
        auction->receivedAmount = "14500";
        auction->hidesBottomBarWhenPushed = true;
        return auction;
    }));
    // The right offered directly to the demo lender (as-8204 on transfer
    // ts-8304), as the list of rights it bids on opens it: the row's sign goes
    // as signId, the prices as whole yuan. Either answer holds for the run.
    gallery.add(
        pushed("DirectionalTransferViewController", "Offer of transfer ts-8304: accept or reject", [] {
            auto offer = make<mw::DirectionalTransferViewController>();
            offer->signId = "ts-8304";
            offer->bidName = "净值周转借款";
            offer->receivedAmount = "3950";
            offer->maxOfferPrice = "3950";
            offer->hidesBottomBarWhenPushed = true;
            return offer;
        }));
    // The accepted offer as-8205 on transfer ts-8305, awaiting the demo
    // lender's confirmation.
    gallery.add(pushed("ConfirmedViewController", "Confirm taking over transfer ts-8305", [] {
        auto confirmation = make<mw::ConfirmedViewController>();
        confirmation->sign = "ts-8305";
        confirmation->signId = "as-8205";
        confirmation->bidName = "农业种植春耕借款";
        confirmation->receivedAmount = "5800";
        confirmation->maxOfferPrice = "5800";
        confirmation->hidesBottomBarWhenPushed = true;
        return confirmation;
    }));
    // The bids on the demo lender's own transfer in auction, ts-8102, as its
    // auction page opens them: two pages.
    gallery.add(pushed("AuctionRecordTwoViewController", "Bids on my transfer ts-8102, paged", [] {
        auto records = make<mw::AuctionRecordTwoViewController>();
        records->creditorId = "ts-8102";
        records->hidesBottomBarWhenPushed = true;
        return records;
    }));
    // Applying to transfer the demo lender's investment 3101 (bid 2001), as
    // the list of its bids in collection opens it: 5137.50 still to collect.
    gallery.add(pushed("FinanceTransferViewController", "Applying to transfer my investment 3101", [] {
        auto form = make<mw::FinanceTransferViewController>();
        form->investId = 3101;
        form->bidAmount = "￥5137.50";
        form->borrowID = "2001";
        form->hidesBottomBarWhenPushed = true;
        return form;
    }));

    // ---- Loan products and publishing (nothing in the tabs opens the products)
    gallery.add(menuContent("LoanViewController",
                            "Loan products: a card opens its credit line, its arrow the conditions",
                            [] { return make<mw::LoanViewController>(); }));
    // What product 1 of the stand-in server's list unfolds.
    gallery.add(pushed("ApplicationRequirementsViewController", "Conditions and amounts of product 1", [] {
        auto conditions = make<mw::ApplicationRequirementsViewController>();
        conditions->applyStr = "年满22周岁的中国大陆居民；有稳定工作和收入，现单位工作满6个月；信用记录良好";
        conditions->minAmount = "3000";
        conditions->maxAmount = "200000";
        return conditions;
    }));
    // As the publishing form pushes it after a published loan.
    gallery.add(pushed("ReleaseSuccessViewController", "Loan published: the materials still to submit", [] {
        auto success = make<mw::ReleaseSuccessViewController>();
        success->idString = "20260701001";
        success->amountString = "5000";
        success->titleString = "个人消费周转借款";
        success->stateString = "等待平台审核中...";
        success->requiredArr = {"身份认证", "工作认证", "收入认证"};
        success->hidesBottomBarWhenPushed = true;
        return success;
    }));
    // As the success page's "资料已准备好，现在提交" presents it: the demo
    // borrower's fourteen materials, two pages of the stand-in server.
    gallery.add(presented(
        "LiteratureAuditViewController", "Material audit list: status badges, submit or cancel the uploads",
        [] { return make<kit::NavigationController>(make<mw::LiteratureAuditViewController>()); }));
    // Nothing opens the audit list's container: reached here, once as it
    // opens (nothing in it shows the panel) and once with its filter panel
    // shown, which "确定" hides.
    gallery.add(
        presented("LiteratureAuditViewController-container",
                  "Material audit list in its side-menu container (LiteratureAuditMainViewController)",
                  [] { return mw::LiteratureAuditMainViewController::rootViewController(); }));
    gallery.add(presented("ScreenViewController",
                          "Material audit filter panel (the container's right-hand menu)", [] {
                              auto container = mw::LiteratureAuditMainViewController::rootViewController();
                              container->presentMenuViewController();
                              return container;
                          }));
    // ---- Loan products (nothing opens the product list: reached here)
    // Product 1 as the product list opens it: eleven optional materials; the
    // demo lender may publish.
    gallery.add(pushed("CreditBorrowingScaleViewController", "Credit line of loan product 1 (信用借款)", [] {
        auto page = make<mw::CreditBorrowingScaleViewController>();
        page->productId = "1";
        page->titleStr = "信用借款";
        page->hidesBottomBarWhenPushed = true;
        return page;
    }));
    gallery.add(pushed("ProductDescriptionViewController", "Terms of loan product 2 (实地认证借款)", [] {
        auto page = make<mw::ProductDescriptionViewController>();
        page->productid = "2";
        page->hidesBottomBarWhenPushed = true;
        return page;
    }));
    // ---- Publishing a loan (no screen of the client opens the product list)
    // As the product pages push it for the signed-in borrower: product 1,
    // 信用借款, picks and uploads its picture; product 5, 秒还借款, is in days,
    // repaid at once and comes with its own picture.
    gallery.add(pushed("ReleaseBorrowInfoViewController", "Publishing a loan of product 1 (信用借款)", [] {
        auto form = make<mw::ReleaseBorrowInfoViewController>();
        form->productID = "1";
        form->hidesBottomBarWhenPushed = true;
        return form;
    }));
    gallery.add(
        pushed("ReleaseBorrowInfoViewController-quick", "Publishing a loan of product 5 (秒还借款)", [] {
            auto form = make<mw::ReleaseBorrowInfoViewController>();
            form->productID = "5";
            form->isRepayment = 1;
            form->hidesBottomBarWhenPushed = true;
            return form;
        }));

    // ---- Over-limit credit (reached from the credit level page, which no screen opens)
    // The subject library the application form picks from; "确  定" posts the
    // ticked subjects to whichever form is listening and goes back.
    gallery.add(
        pushed("AuditSubjectViewController", "Picking audit subjects for an over-limit application", [] {
            auto picker = make<mw::AuditSubjectViewController>();
            picker->hidesBottomBarWhenPushed = true;
            return picker;
        }));
    // ---- Material audit (the list's openers are not reachable from the tabs)
    // As the material list pushes it for the demo borrower's first material,
    // not yet uploaded: "上  传" picks, uploads and submits its photo.
    gallery.add(pushed("ReviewCourseDetailsViewController", "Audit subject detail of material m-1001", [] {
        auto detail = make<mw::ReviewCourseDetailsViewController>();
        mw::LiteratureAudit material;
        material.name = "身份认证";
        material.status = 0;
        material.mark = "m-1001";
        detail->literatureAudit = material;
        detail->hidesBottomBarWhenPushed = true;
        return detail;
    }));
    // ---- Over-limit applications (the application form opens the records;
    // nothing opens the form's credit level page): the demo borrower's
    // applications, and one beyond 32 bits as the list hands it on.
    gallery.add(pushed("ApplyRecordViewController", "The borrower's over-limit credit applications", [] {
        auto records = make<mw::ApplyRecordViewController>();
        records->hidesBottomBarWhenPushed = true;
        return records;
    }));
    gallery.add(
        pushed("ApplyRecordDetailsViewController", "Over-limit application 901 and its audit items", [] {
            auto details = make<mw::ApplyRecordDetailsViewController>();
            details->idStr = "901";
            details->hidesBottomBarWhenPushed = true;
            return details;
        }));
    gallery.add(pushed("ApplyRecordDetailsViewController-large",
                       "Over-limit application 4294967297 (an id beyond 32 bits)", [] {
                           auto details = make<mw::ApplyRecordDetailsViewController>();
                           details->idStr = "4294967297";
                           details->hidesBottomBarWhenPushed = true;
                           return details;
                       }));
    // ---- Credit level (nothing in the client opens it: reached here)
    // As it expects to be shown: the root of a container presented on its
    // own, for the demo borrower (the demo lender).
    gallery.add(presented("CreditLevelViewController", "Credit level, points and credit lines",
                          [] { return make<mw::BaseNavigationVC>(make<mw::CreditLevelViewController>()); }));
    // ---- Credit rules (reached from the credit-point categories, which nothing
    // in the client opens): both tabs, and the audit subjects' points as the
    // point rules push them.
    gallery.add(pushed("CreditRulesViewController", "Credit-rating and credit-point rules", [] {
        auto rules = make<mw::CreditRulesViewController>();
        rules->hidesBottomBarWhenPushed = true;
        return rules;
    }));
    gallery.add(
        pushed("ReviewIntegralDetailViewController", "Audit subjects and the credit points each earns", [] {
            auto subjects = make<mw::ReviewIntegralDetailViewController>();
            subjects->returnType = mw::ReviewIntegralDetailViewController::kPushedFromRules;
            subjects->hidesBottomBarWhenPushed = true;
            return subjects;
        }));
    // ---- The borrower's bids by stage (nothing in the client opens these
    // lists): each as it expects to be shown, the root of a container
    // presented on its own, for the demo borrower (the demo lender).
    gallery.add(presented("AuditingViewController",
                          "The borrower's bids under audit, with those published in the run",
                          [] { return make<mw::BaseNavigationVC>(make<mw::AuditingViewController>()); }));
    gallery.add(presented("TenderViewController", "The borrower's bids waiting for full funding",
                          [] { return make<mw::BaseNavigationVC>(make<mw::TenderViewController>()); }));
    gallery.add(presented("PaymentViewController", "The borrower's bids in repayment, with their status",
                          [] { return make<mw::BaseNavigationVC>(make<mw::PaymentViewController>()); }));
    gallery.add(presented("SuccessfullyViewController",
                          "The borrower's successful bids, with their annual rate",
                          [] { return make<mw::BaseNavigationVC>(make<mw::SuccessfullyViewController>()); }));
    gallery.add(pushed("IntegralDetailViewController",
                       "Credit-point categories: the five point lists and the rules", [] {
                           auto page = make<mw::IntegralDetailViewController>();
                           page->hidesBottomBarWhenPushed = true;
                           return page;
                       }));
    // ---- Credit points (the categories page opens each list afresh): the
    // demo borrower's entries, six a page.
    gallery.add(
        pushed("IntegralDetailAuditInformationViewController", "Credit points of audited materials", [] {
            auto list = make<mw::IntegralDetailAuditInformationViewController>();
            list->hidesBottomBarWhenPushed = true;
            return list;
        }));
    gallery.add(pushed("NormalIntegralReimbursementDetailViewController",
                       "Credit points of bills repaid on time", [] {
                           auto list = make<mw::NormalIntegralReimbursementDetailViewController>();
                           list->hidesBottomBarWhenPushed = true;
                           return list;
                       }));
    gallery.add(
        pushed("SuccessfulBorrowingIntegralDetailViewController", "Credit points of fully funded loans", [] {
            auto list = make<mw::SuccessfulBorrowingIntegralDetailViewController>();
            list->hidesBottomBarWhenPushed = true;
            return list;
        }));
    gallery.add(
        pushed("SuccessfulTenderIntegralSubsidiaryViewController", "Credit points of successful tenders", [] {
            auto list = make<mw::SuccessfulTenderIntegralSubsidiaryViewController>();
            list->hidesBottomBarWhenPushed = true;
            return list;
        }));
    gallery.add(
        pushed("BillOverdueIntegralDetailViewController", "Credit points deducted for overdue bills", [] {
            auto list = make<mw::BillOverdueIntegralDetailViewController>();
            list->hidesBottomBarWhenPushed = true;
            return list;
        }));
    // ---- Over-limit credit (the credit level page opens the form; nothing opens that page)
    // As the credit level page pushes it for the signed-in borrower: empty
    // until subjects come back from the subject picker.
    gallery.add(pushed("ApplyOverBorrowViewController", "Applying for an over-limit credit line", [] {
        auto form = make<mw::ApplyOverBorrowViewController>();
        form->hidesBottomBarWhenPushed = true;
        return form;
    }));

    // ---- Moving the safe phone (the security centre's first row opens the
    // first step; a checked code the second). The demo SMS code is 246810.
    gallery.add(pushed("SetSafePhoneNumViewController", "Safe phone change: checking the current number", [] {
        auto screen = make<mw::SetSafePhoneNumViewController>();
        screen->hidesBottomBarWhenPushed = true;
        return screen;
    }));
    gallery.add(pushed("ChangePhoneVC", "Safe phone change: the new number", [] {
        auto screen = make<mw::ChangePhoneVC>();
        const auto user = mw::currentUser();
        screen->oldMobile = user ? user->mobile.value_or("") : std::string();
        screen->hidesBottomBarWhenPushed = true;
        return screen;
    }));

    // ---- Safety questions (no path opens them: each as its opener pushes
    // it). The demo answers are beijing, wangfang and lucky.
    gallery.add(pushed("SetSafeQuestionViewTwoController", "Safety questions: the user's three",
                       [] { return make<mw::SetSafeQuestionViewTwoController>(); }));
    gallery.add(pushed(
        "VerifySafeQuestionViewController", "Safety questions: checking the answers before a change", [] {
            // The display hands over the questions it read: the demo lender's.
            auto screen = make<mw::VerifySafeQuestionViewController>();
            screen->safeQuestion =
                mw::SafeQuestion::fromReply(kit::Value(kit::Json{{"question1", "您出生的城市是？"},
                                                                 {"question2", "您母亲的名字是？"},
                                                                 {"question3", "您第一只宠物的名字是？"}}));
            return screen;
        }));
    gallery.add(pushed("SetSafeQuestionViewController", "Safety questions: choosing and answering three",
                       [] { return make<mw::SetSafeQuestionViewController>(); }));
    gallery.add(pushed("VerifySafeQuestionViewTwoController",
                       "Safe e-mail change: checking the safety answers",
                       [] { return make<mw::VerifySafeQuestionViewTwoController>(); }));
    gallery.add(pushed("VerifySafeQuestionViewThreeController", "Safe phone by the safety answers: the check",
                       [] { return make<mw::VerifySafeQuestionViewThreeController>(); }));
    gallery.add(pushed("FindDealPasswordTwoViewController", "Deal-password recovery: the safety answers",
                       [] { return make<mw::FindDealPasswordTwoViewController>(); }));
    // ---- Deal password, safe e-mail, second safe phone, push settings (no
    // screen opens them; the demo deal password is 135790, the SMS code 246810).
    gallery.add(
        pushed("SetNewDealPassWordViewController", "Deal password: change it with the safe phone's code", [] {
            auto screen = make<mw::SetNewDealPassWordViewController>();
            const auto user = mw::currentUser();
            screen->ispayPasswordStatus = user && user->isPayPasswordStatus;
            screen->statuStr = mw::SetNewDealPassWordViewController::kPushedStatus;
            return screen;
        }));
    gallery.add(pushed("FindDealPasssWordViewController", "Deal password recovery: the safe phone's code",
                       [] { return make<mw::FindDealPasssWordViewController>(); }));
    gallery.add(pushed("SetSafeEMailViewController", "Safe e-mail: its address and state", [] {
        auto screen = make<mw::SetSafeEMailViewController>();
        const auto user = mw::currentUser();
        screen->isSafeQuestion = user && user->isSecretStatus;
        return screen;
    }));
    gallery.add(pushed("SetSafeEmailTwoViewController",
                       "Safe e-mail: a new address (after the safety answers)",
                       [] { return make<mw::SetSafeEmailTwoViewController>(); }));
    gallery.add(pushed("SetSafePhoneNumTwoViewController",
                       "Safe phone: binding a number (after the safety answers)",
                       [] { return make<mw::SetSafePhoneNumTwoViewController>(); }));
    gallery.add(pushed("SettingViewController", "Push notification settings",
                       [] { return make<mw::SettingViewController>(); }));
    gallery.add(
        presented("MobilePassWordViewController", "Phone passwords: the deal password and the gesture",
                  [] { return make<kit::NavigationController>(make<mw::MobilePassWordViewController>()); }));

    // ---- Messages and news
    // As the side menu shows it: no tab bar over its edit bar.
    gallery.add(pushed("SystemMessageViewController", "System messages", [] {
        auto box = make<mw::SystemMessageViewController>();
        box->hidesBottomBarWhenPushed = true;
        return box;
    }));
    // As the system box opens it for its first row: no tab bar over its buttons.
    gallery.add(pushed("SMDetailViewController", "System message 1: step through and delete", [] {
        auto detail = make<mw::SMDetailViewController>();
        detail->setIndex(1);
        detail->hidesBottomBarWhenPushed = true;
        return detail;
    }));
    // ---- In-site mail (the hub is opened by the account centre's shortcut
    // screen, which nothing opens; its boxes and letters by the hub).
    gallery.add(pushed("MailViewController", "Mail: the four boxes and a new letter",
                       [] { return make<mw::MailViewController>(); }));
    // As the hub opens them, in the account centre's container of its own: no
    // tab bar over their edit bars.
    gallery.add(pushed("InBoxViewController", "Mail: the inbox", [] {
        auto box = make<mw::InBoxViewController>();
        box->hidesBottomBarWhenPushed = true;
        return box;
    }));
    gallery.add(pushed("OutBoxViewController", "Mail: the outbox", [] {
        auto box = make<mw::OutBoxViewController>();
        box->hidesBottomBarWhenPushed = true;
        return box;
    }));
    gallery.add(pushed("BorrowimgQuestionsViewController", "Mail: questions about the user's loans", [] {
        auto box = make<mw::BorrowimgQuestionsViewController>();
        box->hidesBottomBarWhenPushed = true;
        return box;
    }));
    // As the boxes open them for their first rows: no tab bar over their buttons.
    gallery.add(pushed("IBOrdinaryDetailViewController", "Mail: inbox letter 1, step, delete and reply", [] {
        auto detail = make<mw::IBOrdinaryDetailViewController>();
        detail->setIndex(1);
        detail->hidesBottomBarWhenPushed = true;
        return detail;
    }));
    gallery.add(pushed("OutBoxDetailViewController", "Mail: outbox letter 1", [] {
        auto detail = make<mw::OutBoxDetailViewController>();
        detail->setIndex(1);
        detail->hidesBottomBarWhenPushed = true;
        return detail;
    }));
    gallery.add(pushed("BQDetailViewController", "Mail: question 9501 and its reply", [] {
        auto detail = make<mw::BQDetailViewController>();
        detail->setBidId(9501);
        detail->hidesBottomBarWhenPushed = true;
        return detail;
    }));
    gallery.add(pushed("SendMessageViewController", "Mail: a letter to chen_ming", [] {
        auto letter = make<mw::SendMessageViewController>();
        letter->borrowName = "chen_ming";
        return letter;
    }));
    gallery.add(pushed("WriteMailViewController", "Mail: a letter to any user",
                       [] { return make<mw::WriteMailViewController>(); }));
    gallery.add(pushed("InfoNewsViewController", "News item 9001", [] {
        auto news = make<mw::InfoNewsViewController>();
        news->newsId = "9001";
        news->typeStr = "返回";
        return news;
    }));

    // ---- Company, partner, help and event pages (no path of the app opens them)
    gallery.add(pushed("MoreAboutusViewController", "About-us page of the server",
                       [] { return make<mw::MoreAboutusViewController>(); }));
    gallery.add(pushed("CompanyIntroductionViewController", "Company introduction",
                       [] { return make<mw::CompanyIntroductionViewController>(); }));
    gallery.add(pushed("MoreAboutUsDetailViewController", "Management team", [] {
        auto staff = make<mw::MoreAboutUsDetailViewController>();
        staff->initWithName("管理团队", "78");
        return staff;
    }));
    gallery.add(
        pushed("ZhaoXianViewController", "Recruitment", [] { return make<mw::ZhaoXianViewController>(); }));
    gallery.add(pushed("PartnersViewController", "Partners: a row opens the partner's page",
                       [] { return make<mw::PartnersViewController>(); }));
    gallery.add(pushed("PartnersWebViewController", "Page of the first partner", [] {
        auto page = make<mw::PartnersWebViewController>();
        page->url = "https://www.baofoo.com";
        page->titleName = "宝付支付";
        return page;
    }));
    gallery.add(pushed("MoreCustomViewController", "Customer-service hotline",
                       [] { return make<mw::MoreCustomViewController>(); }));
    gallery.add(pushed("MoreHelpViewController", "Help centre: columns, titles, articles",
                       [] { return make<mw::MoreHelpViewController>(); }));
    gallery.add(pushed("MoreHelpSecondViewController", "Help centre: the titles of 充值提现", [] {
        auto titles = make<mw::MoreHelpSecondViewController>();
        titles->initWithName("充值提现", "12");
        return titles;
    }));
    gallery.add(pushed("MoreHelpDetailViewController", "Help centre: an article", [] {
        auto article = make<mw::MoreHelpDetailViewController>();
        article->initWithName("提现手续费如何计算", "1202");
        return article;
    }));
    gallery.add(
        presented("SpecialEventsViewController", "Special events: pictures that open their articles",
                  [] { return make<mw::BaseNavigationVC>(make<mw::SpecialEventsViewController>()); }));
    // ---- The More tab's pages
    gallery.add(pushed("MoreNoticeVC", "Latest notices: paged", [] {
        auto notices = make<mw::MoreNoticeVC>();
        notices->hidesBottomBarWhenPushed = true;
        return notices;
    }));
    gallery.add(pushed("NoticeDetailVC", "Notice 30, the newest", [] {
        auto notice = make<mw::NoticeDetailVC>();
        notice->contentId = "30";
        return notice;
    }));
    gallery.add(pushed("AboutUsVC", "About us: the three pages", [] {
        auto about = make<mw::AboutUsVC>();
        about->hidesBottomBarWhenPushed = true;
        return about;
    }));
    gallery.add(
        pushed("CompanyIntroduceVC", "Company introduction", [] { return make<mw::CompanyIntroduceVC>(); }));
    gallery.add(pushed("ManagerIntroduceVC", "Management introduction",
                       [] { return make<mw::ManagerIntroduceVC>(); }));
    gallery.add(pushed("CompanyNewsVC", "Company memorabilia", [] { return make<mw::CompanyNewsVC>(); }));
    // ---- The information screen, which no path of the client opens yet
    gallery.add(menuContent("InformationViewController", "News by type: segment bar, pages, banners", [] {
        auto screen = make<mw::InformationViewController>();
        screen->setViewControllers({make<mw::InfromationTabViewController>()});
        return screen;
    }));
    // ---- Events (the demo lender logged in)
    gallery.add(pushed("TurntableVC", "Lucky-draw wheel page", [] {
        auto page = make<mw::TurntableVC>();
        page->hidesBottomBarWhenPushed = true;
        return page;
    }));
    gallery.add(pushed("SmashEggVC", "Egg game page: its link opens the investment tab", [] {
        auto page = make<mw::SmashEggVC>();
        page->hidesBottomBarWhenPushed = true;
        return page;
    }));
    gallery.add(pushed("RateIncreaseVC", "Rate-increase coupons: paged, give one away", [] {
        auto screen = make<mw::RateIncreaseVC>();
        screen->hidesBottomBarWhenPushed = true;
        return screen;
    }));
    gallery.add(pushed("ShareEarningsViewController", "Earnings poster and its share",
                       [] { return make<mw::ShareEarningsViewController>(); }));
}

}  // namespace frontend
