/*
 * Keeps the share kit's process-wide state: registrations, handed-back URLs, the last sheet and
 * one scripted answer. The registrations drive the rest, deciding which services a sheet lists by
 * default and which URL schemes are taken, so they have to be made before either is asked. A pick
 * on the sheet comes back through answerFor, which uses up the script or answers with a failure.
 */
#include "kit/widgets/share_kit.h"

#include <algorithm>

#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/share_sheet.h"

namespace kit {

namespace {
// Changes only A to Z and leaves other bytes alone, so the result doesn't depend on the locale.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The scheme a service's application opens this one with, or "" for the
// registrations that hand nothing back.
std::string callbackScheme(const ShareRegistration& registration) {
    switch (registration.kind) {
        case ShareRegistration::Kind::WeChat:
            // Lowercased because handleOpenURL lowercases the incoming scheme too: an id
            // registered as "wxAB" then matches a URL that starts with "WXab:".
            return lowercase(registration.id);
        case ShareRegistration::Kind::SinaWeibo:
            return "wb" + lowercase(registration.id);
        case ShareRegistration::Kind::QZone:
        case ShareRegistration::Kind::QQ:
            // Both kinds share the prefix, so a URL with scheme "qq100" is taken when either of
            // them registered the id "100".
            return "qq" + lowercase(registration.id);
        case ShareRegistration::Kind::App:
        case ShareRegistration::Kind::Mail:
        case ShareRegistration::Kind::SMS:
            return "";
    }
    return "";
}

// App yields no service: registering the application's own key adds nothing to the sheet.
std::vector<ShareService> servicesOf(ShareRegistration::Kind kind) {
    switch (kind) {
        case ShareRegistration::Kind::WeChat:
            return {ShareService::WeChatSession, ShareService::WeChatTimeline};
        case ShareRegistration::Kind::SinaWeibo:
            return {ShareService::SinaWeibo};
        case ShareRegistration::Kind::QZone:
            return {ShareService::QZone};
        case ShareRegistration::Kind::QQ:
            return {ShareService::QQ};
        case ShareRegistration::Kind::Mail:
            return {ShareService::Mail};
        case ShareRegistration::Kind::SMS:
            return {ShareService::SMS};
        case ShareRegistration::Kind::App:
            return {};
    }
    return {};
}
}  // namespace

ShareKit& ShareKit::shared() {
    // Built on the first call; C++ guarantees that happens once even when threads race to it.
    static ShareKit kit;
    return kit;
}

void ShareKit::registerApp(const std::string& appKey) {
    // Appended without looking for an earlier entry, as in the connect methods, so registering
    // twice leaves two entries.
    registrations_.push_back({ShareRegistration::Kind::App, appKey, "", ""});
}

void ShareKit::connectWeChat(const std::string& appId, const std::string& appSecret) {
    registrations_.push_back({ShareRegistration::Kind::WeChat, appId, appSecret, ""});
}

void ShareKit::connectSinaWeibo(const std::string& appKey, const std::string& appSecret,
                                const std::string& redirectUri) {
    registrations_.push_back({ShareRegistration::Kind::SinaWeibo, appKey, appSecret, redirectUri});
}

void ShareKit::connectQZone(const std::string& appId, const std::string& appKey) {
    registrations_.push_back({ShareRegistration::Kind::QZone, appId, appKey, ""});
}

void ShareKit::connectQQ(const std::string& appId) {
    registrations_.push_back({ShareRegistration::Kind::QQ, appId, "", ""});
}

void ShareKit::connectMail() {
    registrations_.push_back({ShareRegistration::Kind::Mail, "", "", ""});
}

void ShareKit::connectSMS() {
    registrations_.push_back({ShareRegistration::Kind::SMS, "", "", ""});
}

std::vector<ShareService> ShareKit::registeredServices() const {
    std::vector<ShareService> services;
    for (const auto& registration : registrations_) {
        for (const ShareService service : servicesOf(registration.kind)) {
            // Keeps the first position of a repeated service: WeChat, QQ, WeChat gives chat,
            // timeline, QQ.
            if (std::find(services.begin(), services.end(), service) == services.end()) {
                services.push_back(service);
            }
        }
    }
    return services;
}

bool ShareKit::takes(const std::string& scheme) const {
    // The App, Mail and SMS registrations have "" as their callback scheme, so without this check
    // a URL that has no scheme would match them.
    if (scheme.empty()) return false;
    return std::any_of(
        registrations_.begin(), registrations_.end(),
        [&](const ShareRegistration& registration) { return callbackScheme(registration) == scheme; });
}

bool ShareKit::handleOpenURL(const std::string& url, const std::weak_ptr<Object>& weChatDelegate) {
    return handleOpenURL(url, "", weChatDelegate);
}

bool ShareKit::handleOpenURL(const std::string& url, const std::string& sourceApplication,
                             const std::weak_ptr<Object>& weChatDelegate) {
    const auto colon = url.find(':');
    const std::string scheme = colon == std::string::npos ? "" : lowercase(url.substr(0, colon));
    const bool taken = takes(scheme);
    handBacks_.push_back({url, sourceApplication, taken, weChatDelegate});
    return taken;
}

std::shared_ptr<ShareSheet> ShareKit::showShareActionSheet(const std::shared_ptr<View>& container,
                                                           std::vector<ShareService> services,
                                                           ShareContent content, bool statusBarTips,
                                                           ShareHandler handler) {
    // When nothing is registered either, the list stays empty and the sheet has only its cancel
    // button.
    if (services.empty()) services = registeredServices();
    auto sheet = make<ShareSheet>(std::move(services), std::move(content), statusBarTips, std::move(handler));
    std::shared_ptr<View> over = container;
    if (!over) over = Application::shared().keyWindow();
    sheet->showIn(over);
    lastSheet_ = sheet;
    return sheet;
}

void ShareKit::scriptSuccess() {
    // The service stays open until answerFor fills in the one picked. Scripting again before a
    // pick replaces the waiting answer.
    script_ = ShareResult{ShareState::Success, std::nullopt, std::nullopt};
}

void ShareKit::scriptCancel() {
    script_ = ShareResult{ShareState::Cancel, std::nullopt, std::nullopt};
}

void ShareKit::scriptFailure(int code, std::string description) {
    script_ =
        ShareResult{ShareState::Failure, std::nullopt, Error{kErrorDomain, code, std::move(description)}};
}

ShareResult ShareKit::answerFor(ShareService service) {
    if (script_) {
        // Copied out before the reset, which destroys the stored result; clearing it makes the
        // following pick fail as usual.
        ShareResult result = *script_;
        script_.reset();
        result.service = service;
        return result;
    }
    // The text names the application, not the service, so a pick of the WeChat timeline reads
    // "未安装微信客户端".
    return ShareResult{ShareState::Failure, service,
                       Error{kErrorDomain, ClientNotInstalled, "未安装" + clientName(service) + "客户端"}};
}

void ShareKit::reset() {
    // Removes the view directly instead of cancelling, so a sheet still open ends without a result
    // and its handler isn't posted.
    if (lastSheet_) lastSheet_->removeFromSuperview();
    registrations_.clear();
    handBacks_.clear();
    lastSheet_.reset();
    script_.reset();
}

}  // namespace kit
