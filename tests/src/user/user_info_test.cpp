#include "user/user_info.h"

#include "kit/testing/environment.h"

namespace {

using mw::UserInfo;

TEST(UserInfo, ANewRecordHoldsNothingAndEveryFlagIsNo) {
    const auto user = kit::make<UserInfo>();
    for (const auto* text :
         {&user->userId, &user->mobile, &user->identityId, &user->realName, &user->userName, &user->userPwd,
          &user->userImg, &user->userCreditRating, &user->isLogin, &user->userLimit, &user->isVipStatus,
          &user->deviceType, &user->accountAmount, &user->availableBalance}) {
        EXPECT_EQ(*text, std::nullopt);
    }
    for (const bool flag : {user->isTeleStatus, user->isPayPasswordStatus, user->isSecretStatus,
                            user->isEmailStatus, user->isMobileStatus}) {
        EXPECT_FALSE(flag);
    }
}

TEST(UserInfo, HoldsItsOwnCopyOfTheTextsItIsGivenAndClearingLeavesNoUser) {
    std::string name = "alice";
    std::string amount = "12.50";
    std::shared_ptr<UserInfo> current = kit::make<UserInfo>();
    current->userName = name;
    current->accountAmount = amount;
    current->isLogin = "1";
    name += " changed";
    amount.clear();
    EXPECT_EQ(current->userName, "alice");
    EXPECT_EQ(current->accountAmount, "12.50");

    current.reset();  // log-out: nobody is the current user
    EXPECT_EQ(current, nullptr);
}

}  // namespace
