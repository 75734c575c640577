// What is read of a server page before the HTML parser reads it: the tag
// that would hold the parser for minutes, and a charset the reading before
// the parse could not follow, leave the page unread.

#include "markup_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "server_page_document.h"

namespace frontend {
namespace markup_scan_test {
namespace {

// The expected figure is the largest count found in any one tag, not a sum over the page: "<p
// a><div a b c><br/>" holds four attributes in all and must give 3.
TEST(MarkupScan, CountsTheAttributesOfATagAsTheParserReadsIt) {
    struct Case {
        const char* what;
        std::string html;
        std::size_t most;
    };
    // Five hundred tags of one attribute each, so a count carried over from tag to tag would reach
    // 500 instead of 1.
    std::string many = "<p>";
    for (int i = 0; i < 500; ++i) many += "<b a" + std::to_string(i % 7) + ">";
    // Quoting decides most rows. In <a x=">" y z> the quoted > belongs to the value of x, so y and
    // z still count and the answer is 3; in the row whose quote never closes, the words after it
    // are all value and only b counts.
    const Case cases[] = {
        {"plain attributes", "<a b c d>", 3},
        {"quoted and unquoted values", "<a b='1 2' c=\"3>4\" d=5 e = 6>", 4},
        {"a > inside a value does not end the tag", "<a x=\">\" y z>", 3},
        {"the most of several tags", "<p a><div a b c><br/>", 3},
        {"a self-closed tag", "<br/><img src=x />", 1},
        {"a comment is skipped", "<!-- <a b c d e> --><i>", 0},
        {"an unended comment ends the scan", "<a b><!-- <a b c d e>", 1},
        {"no tag without a name", "< a b c><3 d e>", 0},
        {"an end tag's words are not attributes", "</a b c>", 0},
        {"a quote never closed runs to the end", "<a b=\"c d e f", 1},
        {"many small tags", many, 1},
        {"names the parser takes", "<_x a b><:y a b c><.z a>", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mostAttributesInOneTag(c.html), c.most);
    }
}

TEST(MarkupScan, ReadsTheCharsetAPageDeclaresFirst) {
    // The name comes back in lower case, whatever case the page wrote it in.
    EXPECT_EQ(declaredCharset("<meta charset=\"GBK\"><p>"), "gbk");
    EXPECT_EQ(declaredCharset("<meta http-equiv=Content-Type content='text/html; charset = big5'>"), "big5");
    EXPECT_EQ(declaredCharset("<p>no charset</p>"), "");
    // The declaration starts 1100 bytes in and must not be found: only a leading part of the page
    // is searched.
    EXPECT_EQ(declaredCharset(std::string(1100, ' ') + "<meta charset=utf-7>"), "");
    for (const char* charset : {"utf-8", "gbk", "gb18030", "big5", "iso-8859-1", "windows-1252", "shift_jis"})
        EXPECT_TRUE(isAsciiCompatible(charset)) << charset;
    // In these encodings the byte of an ASCII character can mean something else, through wide
    // units, shifts or escapes, so a scan for < over the raw bytes cannot be relied on.
    for (const char* charset :
         {"utf-16", "utf-16le", "utf-32", "utf-7", "ucs-2", "iso-2022-jp", "hz-gb-2312"})
        EXPECT_FALSE(isAsciiCompatible(charset)) << charset;
}

TEST(MarkupScan, APageTheParserCouldNotReadSafelyIsLeftUnread) {
    constexpr const char* kPage = "http://127.0.0.1:8780/m/page";
    std::string heavy = "<p>前</p><a";
    // The names all differ, a0 to a99999, so none can be dropped as a duplicate.
    for (int i = 0; i < 100'000; ++i) heavy += " a" + std::to_string(i);
    heavy += ">后</a>";
    std::string ordinary = "<p>前</p><a";
    for (int i = 0; i < 100; ++i) ordinary += " a" + std::to_string(i);
    ordinary += " href=\"/m/x\">后</a>";
    struct Case {
        const char* what;
        std::string html;
        std::string charset;
        bool refused;
    };
    // The UTF-16 row gives its length, 8, because its text holds zero bytes: without it the string
    // would end after three.
    const Case cases[] = {
        {"a tag of a hundred thousand attributes", heavy, "", true},
        {"a tag of a hundred", ordinary, "", false},
        {"UTF-16 by its byte-order mark", std::string("\xff\xfe<\0p\0>\0", 8), "", true},
        {"UTF-16 by the answer", "<p>x</p>", "UTF-16", true},
        {"UTF-7 by the page", "<meta charset=utf-7><p>\xe9+ADw-a+AD4-</p>", "", true},
        {"GBK by the page", "<meta charset=gbk><p>\xc4\xe3\xba\xc3</p>", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ServerPageDocument document(c.html, kPage, c.charset);
        EXPECT_EQ(document.refused(), c.refused);
        if (c.refused) {
            EXPECT_TRUE(document.links().empty());
            EXPECT_EQ(document.written({}).find("<a"), std::string::npos);
        }
    }
    // Not being refused is not enough: the four GBK bytes must come out as the two characters they
    // encode, with the charset known from the page's meta tag alone.
    const ServerPageDocument gbk("<meta charset=gbk><p>\xc4\xe3\xba\xc3</p>", kPage);
    EXPECT_NE(gbk.written({}).find("你好"), std::string::npos) << gbk.written({});
}

}  // namespace
}  // namespace markup_scan_test
}  // namespace frontend
