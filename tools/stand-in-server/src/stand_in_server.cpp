/*
 * Joins the demo data, the account and the operation handlers into one HTTP server. The
 * constructor fills the registry and the routes; bind has to follow, then listen, which serves
 * until stop. A service request is parsed, checked for its signature, matched to a handler by
 * "OPT" and run under one mutex, because the handlers share the account while requests arrive on a
 * pool of workers. With reply control on, the control is asked first how the answer is to be
 * delivered. Errors without a body of their own are given the JSON envelope at the end.
 */
#include "stand_in_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "about_page.h"
#include "account_flow_operation.h"
#include "account_overview_operation.h"
#include "ask_borrower_operations.h"
#include "assignee_bid_operations.h"
#include "auction_operations.h"
#include "auction_records_operation.h"
#include "audit_material_operations.h"
#include "avatar_upload.h"
#include "bank_card_operations.h"
#include "bank_chooser_operations.h"
#include "bid_attention_operations.h"
#include "bid_detail_operation.h"
#include "black_list_operations.h"
#include "borrower_auditing_bids_operation.h"
#include "borrower_bill_operations.h"
#include "calculator_operations.h"
#include "captcha_operation.h"
#include "code_verification_operation.h"
#include "collected_transfer_operations.h"
#include "creditor_right_book.h"
#include "creditor_right_list_operations.h"
#include "data_file_operation.h"
#include "deal_password_operations.h"
#include "directed_offer_operations.h"
#include "escrow_operations.h"
#include "events_and_news.h"
#include "favourite_bids_operation.h"
#include "followed_users_operation.h"
#include "fund_record_pages_operation.h"
#include "fund_records_operation.h"
#include "investment_lists_operations.h"
#include "lender_bills_operations.h"
#include "loan_publish_operation.h"
#include "login_operation.h"
#include "login_password_change_operation.h"
#include "mail_operations.h"
#include "monthly_figures_operations.h"
#include "news_portal_page.h"
#include "over_borrow_operations.h"
#include "own_transfer_auction_operations.h"
#include "partner_pages.h"
#include "password_reset_operation.h"
#include "profile_operations.h"
#include "push_settings_operations.h"
#include "recharge_desk.h"
#include "recharge_web_page.h"
#include "referral_qr_code.h"
#include "registration_operation.h"
#include "request_signature.h"
#include "safe_email_operations.h"
#include "safe_phone_binding_operation.h"
#include "safe_phone_operations.h"
#include "safe_question_operations.h"
#include "server_time.h"
#include "service_reply.h"
#include "site_notice_operations.h"
#include "sms_code_operation.h"
#include "system_message_operations.h"
#include "tender_operation.h"
#include "tender_records_operation.h"
#include "tender_robot_operations.h"
#include "transfer_application_operation.h"
#include "transfer_detail_operations.h"
#include "transfer_market_operation.h"
#include "vip_application_operation.h"
#include "wire_cipher.h"
#include "withdrawal_operation.h"

namespace standin {

namespace {

std::string faultMessage(ServiceQuery::Fault fault) {
    switch (fault) {
        case ServiceQuery::Fault::TooLong:
            return "请求过长";
        case ServiceQuery::Fault::MalformedPair:
            return "请求参数格式错误";
        case ServiceQuery::Fault::BadEscape:
        case ServiceQuery::Fault::NotUtf8:
            return "请求参数编码错误";
        case ServiceQuery::Fault::DuplicateKey:
            return "请求参数重复";
    }
    return "请求参数格式错误";
}

// Taken from the raw target, since the library's own parameters are already decoded and
// ServiceQuery must see the escapes, "+" signs and repeated keys itself. "/app/services?OPT=5"
// gives "OPT=5".
std::string rawQueryOf(const httplib::Request& request) {
    const std::size_t mark = request.target.find('?');
    return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
}

void reply(httplib::Response& response, const nlohmann::json& body) {
    response.set_content(ServiceReply::body(body), ServiceReply::kContentType);
}

// Picture file names only: no folders, nothing hidden.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos;
}

// Goes by the extension alone, without a look at the bytes; an unlisted ending counts as PNG.
std::string imageType(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".gif") return "image/gif";
    return "image/png";
}

}  // namespace

// account_ is built from data_, so the class has to declare data_ first; the order of this list
// doesn't decide it. control_ stays null unless asked for, so code using it must test it.
StandInServer::StandInServer(const StandInConfig& config)
    : keys_(config.keys),
      data_(config.dataDirectory),
      account_(data_.account(), data_.bids(), WireCipher(config.keys.cipherKey),
               TransferAuctions(data_.transfers())),
      imagesDirectory_(config.imagesDirectory),
      control_(config.replyControl ? std::make_unique<ReplyControl>() : nullptr),
      ownAddress_(config.ownAddress) {
    // The plain data-file handlers go in before the specific ones. BidDetailOperation's code, for
    // one, is in this data and is added again below, so keep this order.
    for (const auto& [code, data] : data_.operations()) operations_.add(code, DataFileOperation(data));
    operations_.add(LoginOperation::kCode, LoginOperation());
    operations_.add(CaptchaOperation::kCode, CaptchaOperation(config.captchaSeed));
    const WireCipher cipher(config.keys.cipherKey);
    operations_.add(SmsCodeOperation::kCode, SmsCodeOperation());
    operations_.add(RegistrationOperation::kCode, RegistrationOperation(cipher));
    operations_.add(CodeVerificationOperation::kCode, CodeVerificationOperation());
    operations_.add(PasswordResetOperation::kCode, PasswordResetOperation(cipher));
    operations_.add(
        LoginPasswordChangeOperation::kCode,
        LoginPasswordChangeOperation(
            data_.account().value("profile", nlohmann::json::object()).value("id", std::string()), cipher));
    // Installers handed both http_ and operationMutex_ can add routes of their own. Such a route
    // doesn't pass through answerService, where operations take the lock, so it needs the mutex
    // itself to share the account.
    RechargeDesk::install(operations_, http_, account_, operationMutex_, control_.get());
    AccountOverviewOperation::install(operations_, data_);
    // `at` throws when the data has no file for this code, so the server can't be built without
    // it.
    operations_.add(BidDetailOperation::kCode,
                    BidDetailOperation(data_.operations().at(BidDetailOperation::kCode)));
    const BidAttentionOperations::FavouriteBids favouriteBids = BidAttentionOperations::install(operations_);
    FavouriteBidsOperation::install(operations_, data_, account_, favouriteBids);
    addTenderOperations(operations_, data_);
    // Oldest first when started so, or while the journeys' control says so.
    FundRecordsOperation::install(operations_,
                                  [oldest = config.recordsOldestFirst, control = control_.get()] {
                                      // Evaluated at each call, so a change in the control takes
                                      // effect during the run; without reply control the pointer
                                      // is null and the start option decides alone.
                                      return oldest || (control && control->recordsOldestFirst())
                                                 ? FundRecordsOperation::Order::OldestFirst
                                                 : FundRecordsOperation::Order::NewestFirst;
                                  });
    WithdrawalOperation::install(operations_);
    BankCardOperations::install(operations_, data_.account());
    BankChooserOperations::install(operations_);
    RechargeWebPage::install(http_);
    AboutPage::install(http_);
    PartnerPages::install(http_, data_);
    operations_.add("126", PartnerPages::operation(data_, ownAddress_));
    NewsPortalPage::install(http_);
    TenderRecordsOperation::install(operations_, data_);
    EscrowOperations::install(operations_, http_, operationMutex_, data_.account());
    AccountFlowOperation::install(operations_, data_);
    FundRecordPagesOperation::install(operations_, data_);
    TenderRobotOperations::install(operations_, data_);
    AskBorrowerOperations::install(operations_, data_);
    LenderBillsOperations::install(operations_, data_);
    BorrowerBillOperations::install(operations_, data_);
    MonthlyFiguresOperations::install(operations_, data_);
    TransferMarketOperation::install(operations_, data_);
    const CollectedTransferOperations favouriteTransfers =
        CollectedTransferOperations::install(operations_, data_);
    TransferDetailOperations::install(operations_, favouriteTransfers);
    FollowedUsersOperation::install(operations_, data_);
    VipApplicationOperation::install(operations_, data_);
    BlackListOperations::install(operations_, data_);
    SystemMessageOperations::install(operations_, data_);
    MailOperations::install(operations_, data_);
    InvestmentListsOperations::install(operations_, data_);
    ReferralQrCode::install(http_, data_.account());
    ProfileOperations::install(operations_, data_);
    AuctionOperations::install(operations_, data_);
    AssigneeBidOperations::install(operations_, data_);
    AuctionRecordsOperation::install(operations_);
    AvatarUpload::install(http_, account_, operationMutex_, data_.account());
    // Has to come before the next three installers: over-borrowing takes its photos, the auditing
    // bids its bids, and the audit materials both.
    const LoanPublishOperation::Installed borrowerRun =
        LoanPublishOperation::install(operations_, http_, operationMutex_, data_);
    OverBorrowOperations::install(operations_, data_, borrowerRun.photos);
    AuditMaterialOperations::install(operations_, data_, borrowerRun.bids, borrowerRun.photos);
    BorrowerAuditingBidsOperation::install(operations_, data_, borrowerRun.bids);
    // Loaded once and handed to the four installers below.
    const auto creditorRights = CreditorRightBook::load(data_);
    DirectedOfferOperations::install(operations_, creditorRights, data_);
    CreditorRightListOperations::install(operations_, creditorRights, data_);
    OwnTransferAuctionOperations::install(operations_, creditorRights);
    TransferApplicationOperation::install(operations_, creditorRights, data_);
    SafePhoneOperations::install(operations_, data_);
    SafeQuestionOperations::install(operations_, data_, cipher);
    SiteNoticeOperations::install(operations_, http_, data_);
    DealPasswordOperations::install(operations_, data_, cipher);
    SafeEmailOperations::install(operations_, data_);
    SafePhoneBindingOperation::install(operations_, data_);
    PushSettingsOperations::install(operations_, data_);
    EventsAndNews::install(operations_, http_, data_, control_.get());
    CalculatorOperations::install(operations_, data_);
    // The routes' lambdas capture `this`, so the server object must stay at its address once
    // built.
    route();
}

// Takes "localhost" or a numeric address; other names aren't looked up, so one that would resolve
// to loopback is refused too.
bool StandInServer::isLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr address4{};
    if (inet_pton(AF_INET, host.c_str(), &address4) == 1) return (ntohl(address4.s_addr) >> 24) == 127;
    in6_addr address6{};
    if (inet_pton(AF_INET6, host.c_str(), &address6) == 1) return IN6_IS_ADDR_LOOPBACK(&address6);
    return false;
}

// Returns the bound port, or -1 when binding failed. For port 0 the library reports the port it
// got; for a given port it reports only success, so the number is passed back. A host that isn't
// loopback throws before a socket is opened.
int StandInServer::bind(const std::string& host, int port) {
    if (!isLoopbackHost(host)) {
        throw std::invalid_argument("the stand-in server listens on loopback addresses only, not " + host);
    }
    const int bound = port == 0 ? http_.bind_to_any_port(host) : (http_.bind_to_port(host, port) ? port : -1);
    // The server library queues only a handful of connections not yet
    // accepted; the client opens a connection per picture at once, and one
    // past the queue is dropped and tried again only a second later.
    if (bound != -1 && listeningSocket_ != INVALID_SOCKET) ::listen(listeningSocket_, SOMAXCONN);
    // Written only now, because with port 0 the number isn't known before the bind.
    if (bound != -1) ownAddress_ = "http://" + host + ":" + std::to_string(bound);
    return bound;
}

// Blocks the calling thread until the server stops, so stop has to come from another one; bind
// must have succeeded first.
bool StandInServer::listen() {
    return http_.listen_after_bind();
}

void StandInServer::stop() {
    // Held replies and delayed clocks would keep their workers from ending.
    if (control_) control_->stop();
    http_.stop();
}

// `log` is held by reference and must outlive the server's run.
void StandInServer::logRequestsTo(std::ostream& log) {
    http_.set_logger([this, &log](const httplib::Request& request, const httplib::Response& response) {
        std::string outcome = std::to_string(response.status);
        if (response.get_header_value("Content-Type") == ServiceReply::kContentType) {
            // Parsed with exceptions off: a broken body gives a discarded value, which is no
            // object, so the line is written without an error code.
            const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
            if (body.is_object() && body.contains("error")) outcome += " error " + body["error"].dump();
        }
        const ServiceQuery query = ServiceQuery::parse(rawQueryOf(request));
        const std::string operation = query.has("OPT") ? " OPT=" + query.value("OPT") : "";
        const std::string what =
            request.method.empty() ? "(unreadable request)" : request.method + " " + request.path;
        // Locked only once the parts are ready, so workers wait just for the writing; without it,
        // lines of parallel requests could mix.
        std::lock_guard lock(logMutex_);
        log << what << operation << " → " << outcome << std::endl;
    });
}

// The order decides which failure a request gets: form first, then time and signature, then the
// operation. A wrongly signed request is therefore not told whether its operation exists, and a
// handler called from here gets a query that passed all the checks.
nlohmann::json StandInServer::answerService(std::string_view rawQuery) {
    const ServiceQuery query = ServiceQuery::parse(rawQuery);
    if (query.fault())
        return ServiceReply::failure(ServiceReply::kMalformedQuery, faultMessage(*query.fault()));
    if (!query.has("_t")) return ServiceReply::failure(ServiceReply::kBadSignature, "缺少时间戳");
    if (!query.has("_s")) return ServiceReply::failure(ServiceReply::kBadSignature, "缺少签名");
    if (!RequestSignature::verify(query.values(), keys_.signingKey)) {
        return ServiceReply::failure(ServiceReply::kBadSignature, "签名错误");
    }
    const std::string code = query.value("OPT");
    if (code.empty()) return ServiceReply::failure(ServiceReply::kUnknownOperation, "缺少操作码");
    // Looked up before the lock is taken, which works as long as operations are added only while
    // the server is being built.
    const OperationRegistry::Handler* handler = operations_.find(code);
    if (handler == nullptr) return ServiceReply::failure(ServiceReply::kUnknownOperation, "不支持的操作");
    std::lock_guard lock(operationMutex_);
    try {
        return (*handler)(query, account_);
    } catch (const std::exception&) {
        // Turns a handler's exception into an ordinary envelope. Changes the handler made to the
        // account before throwing are not undone.
        return ServiceReply::failure(ServiceReply::kServerFault, "服务器内部错误");
    }
}

// Must run before bind, since the socket callback has to be in place when the library creates the
// socket.
void StandInServer::route() {
    // A reply written in two pieces would otherwise wait for the client's
    // delayed acknowledgement. Accepted sockets take the option from the
    // listening socket this sets it on.
    http_.set_tcp_nodelay(true);
    // The library calls this when it starts listening and deletes the pool itself, hence the bare
    // `new`.
    http_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http_.set_socket_options([this](socket_t socket) {
        listeningSocket_ = socket;
        const int on = 1;
        // Has to be set before the socket is bound, as it is in this callback; it lets a restarted
        // server take its port again while old connections linger in TIME_WAIT.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    });

    // Asks for no signature, because the client needs this time to make one.
    http_.Get("/getDateTime", [this](const httplib::Request&, httplib::Response& response) {
        if (control_) control_->delayClock();
        // The clock is read after the delay, so a held reply still carries the current time.
        reply(response, {{"time", serverTimeText(std::chrono::system_clock::now())}});
    });
    http_.Get("/app/services", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string rawQuery = rawQueryOf(request);
        if (!control_) {
            reply(response, answerService(rawQuery));
            return;
        }
        // Parsed here only for the operation's code; a refused query gives an empty one, and
        // answerService reports the fault.
        const std::string operation = ServiceQuery::parse(rawQuery).value("OPT");
        const ReplyControl::Fate fate = control_->take(operation);
        if (fate == ReplyControl::Fate::Late) {
            // The closure runs the operation for its effect on the account and drops the answer;
            // this route writes no reply. rawQuery is copied, so the closure doesn't depend on
            // this call's locals.
            control_->defer(operation, request, [this, rawQuery] { answerService(rawQuery); });
            return;
        }
        // The operation has taken effect before the control gets the finished response, whatever
        // then becomes of the reply.
        reply(response, answerService(rawQuery));
        control_->deliver(fate, operation, request, response);
    });
    if (control_) control_->install(http_);
    http_.Get(R"(/images/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        // The route's pattern already rules out slashes; this test adds the leading dot, so ".."
        // can't lead out of the pictures' folder.
        if (!isPlainFileName(name)) {
            response.status = 404;
            return;
        }
        if (imagesDirectory_) {
            const std::filesystem::path file = *imagesDirectory_ / name;
            std::ifstream in(file, std::ios::binary);
            // On Linux opening a folder as a stream can succeed, so the file type is checked as
            // well; otherwise the search goes on in images_.
            if (in && std::filesystem::is_regular_file(file)) {
                std::ostringstream bytes;
                bytes << in.rdbuf();
                response.set_content(bytes.str(), imageType(file).c_str());
                return;
            }
        }
        if (const std::string* picture = images_.find(name)) {
            response.set_content(*picture, "image/png");
        } else {
            // The body stays empty, so the error handler below adds the envelope.
            response.status = 404;
        }
    });
    // Whatever the library refuses by itself (an over-long request line, an
    // unknown address) still answers in the envelope the client reads.
    http_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // A handler that answered a failure itself keeps its own reply.
        if (!response.body.empty()) return;
        if (response.status >= 500) {
            reply(response, ServiceReply::failure(ServiceReply::kServerFault, "服务器内部错误"));
            return;
        }
        // Only the body is added and the HTTP status stays; a 400, for example, gets the last
        // text.
        const std::string message = response.status == 414   ? "请求过长"
                                    : response.status == 404 ? "没有这个地址"
                                                             : "请求无法处理";
        reply(response, ServiceReply::failure(ServiceReply::kMalformedQuery, message));
    });
    // Covers exceptions that leave a route, such as one for pictures. If the body is still empty,
    // the error handler above then answers this 500 with the server-fault envelope.
    http_.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
    });
}

}  // namespace standin
