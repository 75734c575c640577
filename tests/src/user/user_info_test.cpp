/*
 * Checks that a newly made UserInfo reads as unset, not as empty text.
 */
#include "user/user_info.h"

#include "kit/testing/environment.h"

namespace user_info_test {
namespace {

using mw::UserInfo;

TEST(UserInfo, ANewRecordHoldsNothingAndEveryFlagIsNo) {
    const auto user = kit::make<UserInfo>();
    // The braced list compiles only while these fields share one type. Despite their names,
    // isLogin and isVipStatus are texts and belong here, not among the flags.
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

}  // namespace
}  // namespace user_info_test
