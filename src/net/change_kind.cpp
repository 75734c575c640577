#include "net/change_kind.h"

#include <algorithm>

#include "kit/widgets/payment_checkout.h"

namespace mw {

namespace {

using Ending = ChangeKind::Ending;

// Money out of the balance: a second send is a second debit.
ChangeKind moneyOut(std::string operation, std::string name, std::string amountKey,
                    std::vector<std::string> subjectKeys, std::string records, std::string doneText) {
    ChangeKind kind;
    kind.operation = std::move(operation);
    kind.name = std::move(name);
    kind.ending = Ending::ReadBack;
    kind.group = kBalanceGroup;
    kind.amountKey = std::move(amountKey);
    // What it acts on is kept for its evidence; the conflict stays the group's.
    kind.subjectKeys = std::move(subjectKeys);
    kind.records = std::move(records);
    kind.doneText = std::move(doneText);
    return kind;
}

// A record made or a state moved that a repeat would make again.
ChangeKind recordOf(std::string operation, std::string name, std::vector<std::string> subjectKeys,
                    std::string records, std::string doneText) {
    ChangeKind kind;
    kind.operation = std::move(operation);
    kind.name = std::move(name);
    kind.ending = Ending::ReadBack;
    kind.subjectKeys = std::move(subjectKeys);
    kind.records = std::move(records);
    kind.doneText = std::move(doneText);
    return kind;
}

// Asked again by a verb of its own, or told found done in other words.
ChangeKind askedAs(ChangeKind kind, std::string verb) {
    kind.verb = std::move(verb);
    return kind;
}
ChangeKind submitted(ChangeKind kind, std::string tail = "已提交") {
    kind.foundDoneTail = std::move(tail);
    return kind;
}

// Harmless or refused when repeated: a lost reply only asks the person to try again.
ChangeKind harmless(std::string operation, std::string name) {
    ChangeKind kind;
    kind.operation = std::move(operation);
    kind.name = std::move(name);
    kind.ending = Ending::Reopen;
    return kind;
}

// Harmless to the sender, but seen by another person once it is made.
ChangeKind seenByOthers(ChangeKind kind) {
    kind.reachesOthers = true;
    return kind;
}

// A change whose amount its evidence needs (and the confirmation names).
ChangeKind carrying(ChangeKind kind, std::string amountKey) {
    kind.amountKey = std::move(amountKey);
    return kind;
}

// One of `group`'s changes (and its amount, where it carries one).
ChangeKind inGroup(ChangeKind kind, std::string group, std::string amountKey = "") {
    kind.group = std::move(group);
    if (!amountKey.empty()) kind.amountKey = std::move(amountKey);
    return kind;
}

}  // namespace

std::string ChangeKind::conflictKey(std::string_view subject) const {
    if (!group.empty()) return group;
    return operation + "|" + std::string(subject);
}

const std::vector<ChangeKind>& changeKinds() {
    static const std::vector<ChangeKind> table = {
        harmless("2", "注册"),
        harmless("4", "获取验证码"),
        harmless("5", "验证码校验"),
        harmless("6", "重置密码"),
        harmless("7", "绑定手机"),
        seenByOthers(harmless("14", "提问")),
        moneyOut("16", "投标", "amount", {"borrowId"}, "我的投资", "投标成功"),
        askedAs(recordOf("21", "借款发布", {}, "", "借款发布成功"), "发布借款"),
        harmless("24", "保存资料"),
        harmless("25", "发送激活邮件"),
        submitted(askedAs(recordOf("26", "VIP申请", {}, "", "VIP申请已提交"), "申请VIP")),
        askedAs(moneyOut("34", "债权竞拍", "amount", {"creditorId"}, "竞拍记录", "竞拍成功"), "竞拍"),
        // Its state shows on the investments being repaid, where it was made from.
        submitted(askedAs(recordOf("43", "债权转让申请", {"invest_id"}, "收款中的理财标", "转让申请已提交"),
                          "申请债权转让")),
        // Taking over a right pays for it out of the balance.
        inGroup(recordOf("51", "定向转让确认", {"sign"}, "", "操作成功"), kBalanceGroup),
        moneyOut("58", "加价竞拍", "NewBid", {"sign"}, "竞拍记录", "加价成功"),
        inGroup(recordOf("59", "接受定向转让", {"sign"}, "", "操作成功"), kBalanceGroup),
        recordOf("60", "拒绝定向转让", {"sign"}, "", "操作成功"),
        harmless("62", "开启自动投标"),
        harmless("64", "关闭自动投标"),
        seenByOthers(harmless("69", "举报")),
        harmless("70", "加入黑名单"),
        harmless("71", "关注"),
        harmless("72", "收藏借款"),
        harmless("73", "收藏债权"),
        seenByOthers(harmless("80", "发送站内信")),
        harmless("82", "删除系统消息"),
        harmless("84", "删除站内信"),
        harmless("85", "标记已读"),
        harmless("86", "标记未读"),
        moneyOut("89", "还款", "payAmount", {"billId"}, "历史还款记录", "还款成功"),
        harmless("99", "绑定银行卡"),
        harmless("103", "设置交易密码"),
        harmless("104", "修改交易密码"),
        harmless("105", "修改登录密码"),
        harmless("108", "修改安全问题"),
        harmless("110", "保存安全邮箱"),
        submitted(carrying(recordOf("120", "超额借款申请", {}, "申请记录", "申请已提交"), "excessAmount")),
        harmless("132", "发送安全问题重置邮件"),
        harmless("133", "删除银行卡"),
        submitted(moneyOut("144", "提现", "amount", {}, "提现记录", "提现申请已提交，请等待审核"),
                  "已提交，请等待审核"),
        harmless("148", "删除已发信件"),
        harmless("150", "取消关注"),
        harmless("152", "移出黑名单"),
        harmless("153", "取消收藏借款"),
        harmless("154", "取消收藏债权"),
        harmless("155", "保存推送设置"),
        harmless("157", "上传资料"),
        harmless("158", "成交"),
        harmless("159", "提交审核"),
        harmless("160", "撤回资料"),
        harmless("167", "获取验证码"),
        // A new order is harmless in itself, but none is paid past a
        // payment whose outcome is unknown.
        inGroup(harmless("168", "充值"), kRechargeGroup),
        harmless("169", "开通托管账户"),
        harmless("170", "获取验证码"),
        harmless("171", "更换安全手机"),
        harmless("172", "获取验证码"),
        harmless("173", "实名认证"),
        harmless("175", "验证手机"),
        harmless("179", "获取验证码"),
        harmless("181", "赠送优惠券"),
        // A picture uploaded twice replaces itself.
        harmless(kLoanPhotoUploadPath, "上传图片"),
        harmless(kAvatarUploadPath, "上传头像"),
        inGroup(recordOf(kit::PaymentCheckout::kSettlePath, "充值", {"order_id"}, "充值记录", "充值成功"),
                kRechargeGroup, "amount"),
    };
    return table;
}

const ChangeKind* changeKindOf(std::string_view operation) {
    const auto& table = changeKinds();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const ChangeKind& each) { return each.operation == operation; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace mw
