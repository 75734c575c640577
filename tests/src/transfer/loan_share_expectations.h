#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kit/widgets/share_sheet.h"

namespace loan_share_expectations {

// The transfer screens share one fixed loan page: all but its address is the
// same on each of them.
inline void expectLoanShare(const kit::ShareSheet& sheet, const std::string& url) {
    EXPECT_TRUE(sheet.statusBarTips());
    const auto& content = sheet.content();
    EXPECT_EQ(content.text, "halvex 7.1.2澜石汇通 我要投资 借款详情");
    EXPECT_EQ(content.defaultText, "默认分享内容，没内容时显示");
    EXPECT_EQ(content.title, "借款详情");
    EXPECT_EQ(content.url, url);
    EXPECT_EQ(content.description, "这是一条测试信息");
    EXPECT_EQ(content.mediaType, kit::ShareMediaType::News);
    ASSERT_TRUE(content.image);
    EXPECT_EQ(content.image->describe(), "logo");
}

}  // namespace loan_share_expectations
