#include "kit/ui/text_metrics.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "kit/foundation/text.h"
#include "kit/testing/environment.h"
#include "kit/ui/font_book.h"
#include "kit/ui/text_size_cache.h"

namespace kit {
namespace text_metrics_test {
namespace {

// Widths are the faces' own (resources/fonts.json): the system font and
// "Arial" are Liberation Sans with WenQuanYi Micro Hei for CJK. Expectations
// are relations between widths, or widths read from the same model.
const Font kFont14 = Font::systemFont(14);  // line 17
const Font kArial14 = Font::named("Arial", 14);
const Font kArialBold14 = Font::named("Arial-BoldMT", 14);

// The text without its hanging spaces.
std::string trimmed(const std::string& line) {
    const auto end = line.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// The text up to the first place the Unicode line-breaking rules let a line break.
std::string firstPiece(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createLineInstance(icu::Locale::getChinese(), status));
    const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
    breaks->setText(units);
    std::string piece;
    units.tempSubString(0, breaks->next()).toUTF8String(piece);
    return piece;
}

// The width of the text with each character measured alone, as a piece too
// long for its line is measured when it is cut between characters.
double advances(const std::string& text, const Font& font) {
    double sum = 0;
    for (const char32_t c : text::toUtf32(text)) sum += characterAdvance(c, font);
    return sum;
}

TEST(FontTest, NamesAndEquality) {
    EXPECT_EQ(Font::systemFont(15), Font::systemFont(15));
    EXPECT_NE(Font::systemFont(15), Font::boldSystemFont(15));
    EXPECT_NE(Font::systemFont(15), Font::systemFont(16));
    EXPECT_TRUE(Font::boldSystemFont(10).isBold());
    EXPECT_FALSE(Font::systemFont(10).isBold());
    EXPECT_EQ(Font{}, Font::systemFont(17));
    EXPECT_EQ(Font::named("Helvetica-Bold", 12).withSize(13), Font::named("Helvetica-Bold", 13));
}

TEST(FontBookTest, TheTableGivesEachFontItsFaces) {
    auto& book = FontBook::shared();
    EXPECT_EQ(book.faceNames("Arial"),
              (std::vector<std::string>{"LiberationSans-Regular", "WenQuanYiMicroHei"}));
    EXPECT_EQ(book.faceNames("Arial-BoldMT"),
              (std::vector<std::string>{"LiberationSans-Bold", "WenQuanYiMicroHei"}));
    // The system font draws Latin in the phone's Latin face, CJK in WenQuanYi.
    EXPECT_EQ(book.faceNames(Font::systemFontName()),
              (std::vector<std::string>{"LiberationSans-Regular", "WenQuanYiMicroHei"}));
    EXPECT_EQ(book.faceNames(Font::boldSystemFontName()),
              (std::vector<std::string>{"LiberationSans-Bold", "WenQuanYiMicroHei"}));
    // A name the table does not hold measures as the system font (bold for "-Bold").
    EXPECT_EQ(book.faceNames("NoSuchFont"), book.faceNames(Font::systemFontName()));
    EXPECT_EQ(book.faceNames("NoSuchFont-Bold"), book.faceNames(Font::boldSystemFontName()));
    // Per character: a CJK character in an Arial text goes to the fallback face.
    EXPECT_EQ(book.faceFor(U'A', kArial14), "LiberationSans-Regular");
    EXPECT_EQ(book.faceFor(U'年', kArial14), "WenQuanYiMicroHei");
    EXPECT_EQ(book.faceFor(U'A', kFont14), "LiberationSans-Regular");
    EXPECT_EQ(book.faceFor(U'年', kFont14), "WenQuanYiMicroHei");
}

TEST(FontBookTest, AMissingFolderOrFaceFailsNamingTheFile) {
    const auto missing = std::filesystem::temp_directory_path() / "no-such-fonts-folder";
    try {
        FontBook book(missing.string());
        FAIL() << "a missing folder was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((missing / "fonts.json").string()), std::string::npos)
            << error.what();
    }
    // A table whose face file is not there names the face's file.
    const auto folder = std::filesystem::temp_directory_path() / "kit-fonts-broken";
    std::filesystem::create_directories(folder);
    {
        std::ofstream table(folder / "fonts.json");
        table << R"({"faces": {"Gone": {"file": "gone.ttf"}}, "fonts": {"X": ["Gone"]},
                     "fallback": "X", "boldFallback": "X"})";
    }
    try {
        FontBook book(folder.string());
        FAIL() << "a missing face was opened";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find((folder / "gone.ttf").string()), std::string::npos)
            << error.what();
    }
    std::filesystem::remove_all(folder);
}

// A face file that is there but cannot be measured in, named after a face
// that opened (the table's faces are opened in the order of their names):
// the book fails naming the file, and lets go of the face and the library it
// had opened (the sanitizer build's leak check fails the test on anything
// left).
TEST(FontBookTest, AFaceThatCannotBeUsedFailsNamingItsFileAndKeepsNothingOpen) {
    const auto folder = testing::makeTemporaryFolder("kit-fonts-damaged");
    std::filesystem::copy_file(
        std::filesystem::path(FontBook::fontsDirectory()) / "LiberationSans-Regular.ttf",
        folder / "good.ttf");
    std::ifstream goodFile(folder / "good.ttf", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(goodFile)), std::istreambuf_iterator<char>());
    // One glyph, as bitmaps only: a face FreeType opens with no units per em.
    const std::string bitmapOnly =
        "STARTFONT 2.1\nFONT -misc-box-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
        "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\n"
        "CHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
        "FF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nENDCHAR\nENDFONT\n";
    struct Damaged {
        const char* what;
        std::string bytes;
        const char* says;
    };
    for (const Damaged& row :
         {Damaged{"not a font", "these bytes are no font at all", "cannot open"},
          Damaged{"empty", "", "cannot open"}, Damaged{"cut short", good.substr(0, 1024), "cannot open"},
          Damaged{"bitmaps only", bitmapOnly, "no outlines to measure"}}) {
        SCOPED_TRACE(row.what);
        const auto damaged = folder / "damaged.font";
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << row.bytes;
        std::ofstream(folder / "fonts.json", std::ios::trunc)
            << R"({"faces": {"A-Good": {"file": "good.ttf"}, "B-Damaged": {"file": "damaged.font"}},
                  "fonts": {"X": ["A-Good", "B-Damaged"]}, "fallback": "X", "boldFallback": "X"})";
        try {
            FontBook book(folder.string());
            ADD_FAILURE() << "a damaged face was opened";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(damaged.string()), std::string::npos) << message;
            EXPECT_NE(message.find(row.says), std::string::npos) << message;
        }
    }
    std::filesystem::remove_all(folder);
}

// A book of its own, so that what other tests measured does not count: three
// generations of texts and two tables of single characters, of which it keeps
// at most two generations and one table.
TEST(FontBookTest, TheCacheStaysWithinItsBound) {
    FontBook book(FontBook::fontsDirectory());
    constexpr std::size_t kEntries = FontBook::kCacheEntries;
    for (std::size_t i = 0; i < 3 * kEntries; ++i) {
        (void)book.width(text::toUtf32("w" + std::to_string(i)), kArial14);
    }
    EXPECT_LE(book.cachedTexts(), 2 * kEntries) << "texts past two generations kept";
    EXPECT_GE(book.cachedTexts(), kEntries);
    for (std::size_t i = 0; i < 2 * kEntries; ++i) {
        (void)book.width(std::u32string(1, static_cast<char32_t>(0x4E00 + i)), kArial14);
    }
    EXPECT_LE(book.cachedTexts(), 3 * kEntries) << "characters past one table kept";
}

// Font names also come with texts to measure, so any number of names the
// table lacks may be met: each measures as the system font of its weight,
// whether met before, or after the book stopped remembering such names.
TEST(FontBookTest, ManyUnknownNamesMeasureAsTheSystemFontAndFewAreRemembered) {
    FontBook book(FontBook::fontsDirectory());
    const std::u32string text = U"Marrowell 1,234.56 年利率";
    const Font bold14 = Font::boldSystemFont(14);
    struct Form {
        const char* prefix;
        const char* suffix;
        const Font& measuresAs;
    };
    const Form forms[] = {{"Unheard", "", kFont14},
                          {"Unheard", "-Bold", bold14},
                          {"Unheard-BoldItalic", "", bold14},
                          {"unheard bold ", "", kFont14}};
    constexpr std::size_t kRounds = 4 * FontBook::kRememberedUnknownNames;
    const auto check = [&](const std::string& name, const Font& as) {
        SCOPED_TRACE(name);
        const Font font = Font::named(name, 14);
        EXPECT_EQ(book.width(text, font), book.width(text, as));
        EXPECT_EQ(book.width(U"W", font), book.width(U"W", as));
        EXPECT_EQ(book.tableFontFor(name), as.name);
        EXPECT_EQ(book.faceNames(name), book.faceNames(as.name));
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < kRounds; ++i) {
            for (const Form& form : forms) {
                check(form.prefix + std::to_string(i) + form.suffix, form.measuresAs);
            }
        }
        EXPECT_EQ(book.unknownNames(), FontBook::kRememberedUnknownNames);
    }
    // The table's own names are untouched by them.
    EXPECT_EQ(book.tableFontFor("Arial-BoldMT"), "Arial-BoldMT");
    EXPECT_EQ(book.width(text, kArialBold14), FontBook::shared().width(text, kArialBold14));
    EXPECT_EQ(book.width(text, kArial14), FontBook::shared().width(text, kArial14));
}

TEST(TextMetricsTest, WidthsAreTheFacesOwn) {
    // Narrow and wide letters differ.
    EXPECT_LT(textWidth("iiii", kArial14), textWidth("WWWW", kArial14) / 2);
    EXPECT_LT(textWidth("llll", kFont14), textWidth("WWWW", kFont14));
    // A space and a colon are about a quarter em in Liberation Sans.
    for (const char* narrow : {" ", ":"}) {
        EXPECT_GT(characterAdvance(text::toUtf32(narrow).front(), kArial14), 0.22 * 14) << narrow;
        EXPECT_LT(characterAdvance(text::toUtf32(narrow).front(), kArial14), 0.30 * 14) << narrow;
    }
    // The system font's bars, stars and curly quotes are Liberation Sans's,
    // far narrower than the CJK face's (0.55 em, and 1 em for the quotes),
    // which cut a caption such as "确认新密码 |" in its frame.
    struct Narrow {
        const char* text;
        double mostEms;
    };
    for (const Narrow& row : {Narrow{"|", 0.35}, Narrow{"*", 0.45}, Narrow{"\u201c", 0.55},
                              Narrow{"\u201d", 0.55}, Narrow{"\u2018", 0.35}}) {
        for (const Font& font : {kFont14, Font::boldSystemFont(14)}) {
            EXPECT_LT(textWidth(row.text, font), row.mostEms * 14) << row.text << " in " << font.name;
            EXPECT_DOUBLE_EQ(textWidth(row.text, font),
                             textWidth(row.text, Font::named(font.isBold() ? "Arial-BoldMT" : "Arial", 14)))
                << row.text << " in " << font.name;
        }
    }
    // A CJK ideograph is one em in WenQuanYi, and in an Arial text it is
    // measured in that fallback face.
    EXPECT_DOUBLE_EQ(textWidth("年", kFont14), 14);
    EXPECT_DOUBLE_EQ(textWidth("返回", kFont14), 28);
    EXPECT_DOUBLE_EQ(textWidth("年", kArial14), 14);
    EXPECT_NEAR(textWidth("ab年", kArial14), textWidth("ab", kArial14) + 14, 1e-9);
    // Bold is wider than regular for the same Latin text.
    EXPECT_GT(textWidth("Marrowell 1,234.56", kArialBold14), textWidth("Marrowell 1,234.56", kArial14));
    // Kerning inside a word counts.
    EXPECT_LT(textWidth("AV", kArial14), characterAdvance(U'A', kArial14) + characterAdvance(U'V', kArial14));
    // Widths scale linearly with the size, unrounded.
    EXPECT_NEAR(textWidth("Marrowell 年利率", Font::named("Arial", 28)),
                2 * textWidth("Marrowell 年利率", kArial14), 1e-9);
    EXPECT_NE(textWidth("abc", kArial14), std::round(textWidth("abc", kArial14)));
}

TEST(TextMetricsTest, MarksTabsAndControls) {
    EXPECT_EQ(textWidth("", kFont14), 0);
    EXPECT_EQ(characterAdvance(U'\u0301', kFont14), 0);
    EXPECT_NEAR(textWidth("e\u0301", kFont14), textWidth("e", kFont14), 0.5);  // a mark adds (almost) nothing
    EXPECT_NEAR(textWidth("a\tb", kArial14), textWidth("a    b", kArial14), 1e-9);  // a tab is four spaces
    EXPECT_NEAR(characterAdvance(U'\t', kArial14), 4 * characterAdvance(U' ', kArial14), 1e-9);
    EXPECT_EQ(textWidth("\u200b", kFont14), 0);
    EXPECT_GT(textWidth("😀", kFont14), 0);  // no face has it: measured as the missing glyph, never zero
    EXPECT_EQ(lineHeight(kFont14), 17);
    EXPECT_EQ(lineHeight(Font::systemFont(15)), 18);
    EXPECT_EQ(lineHeight(Font::systemFont(17)), 21);
    EXPECT_EQ(textSize("abc", kFont14), (Size{textWidth("abc", kFont14), 17}));
    EXPECT_EQ(textSize("", kFont14), (Size{0, 0}));
    // Line breaks always break; the size is the widest line's.
    EXPECT_EQ(textSize("ab\nabcd", kFont14), (Size{textWidth("abcd", kFont14), 34}));
}

// Captions the half-em guess cut: "年  利  率:" in the system font at 12 pt fits its 60-pt frame.
TEST(TextMetricsTest, CaptionsThatFitOnThePhoneFit) {
    struct Row {
        const char* text;
        Font font;
        double frameWidth;
    };
    const Row rows[] = {
        {"年  利  率:", Font::systemFont(12), 60},
        {"审核结果:", Font::systemFont(12), 60},
    };
    for (const auto& row : rows) {
        EXPECT_LE(textWidth(row.text, row.font), row.frameWidth) << row.text;
        EXPECT_EQ(wrapText(row.text, row.font, row.frameWidth, LineBreakMode::WordWrap, 1).front(), row.text);
    }
}

TEST(TextMetricsTest, WordWrapBreaksAfterSpacesAndAroundCJK) {
    // The wider of the two words: each fits a line of its own.
    const double hello = std::max(textWidth("hello", kFont14), textWidth("world", kFont14));
    const double helloWorld = textWidth("hello world", kFont14);
    const double zhong2 = textWidth("中文", kFont14);
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // "hello " is wider, but its space hangs.
        {"hello world", hello, {"hello ", "world"}},
        {"hello world", helloWorld, {"hello world"}},
        {"hello world", helloWorld + 3, {"hello world"}},
        {"中文字符", zhong2 + 2, {"中文", "字符"}},           // CJK breaks between any two characters
        {"line one\n\nthree", 0, {"line one", "", "three"}},  // no limit: one line per paragraph
        {"a\r\nb\r", 100, {"a", "b"}},                        // CRLF is one break; a final break adds no line
        {"中", 5, {"中"}},                                    // one character always takes a line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapText(c.text, kFont14, c.width), c.lines) << c.text << " in " << c.width;
    }
}

// Wrap points follow the real widths: the same box holds more narrow letters
// than wide ones, every line fits, and the next line's first word would not.
TEST(TextMetricsTest, WrapPointsFollowRealWidths) {
    const double box = textWidth("WWWW", kArial14) + 1;
    EXPECT_EQ(wrapText("WWWW WWWW", kArial14, box), (std::vector<std::string>{"WWWW ", "WWWW"}));
    EXPECT_EQ(wrapText("iiii iiii iiii", kArial14, box), (std::vector<std::string>{"iiii iiii iiii"}));
    // A word too long for the line is cut where the real widths overflow.
    const auto cut = wrapText("WWWWiiiiiiii", kArial14, box);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], "WWWW");
    EXPECT_EQ(cut[1], "iiiiiiii");

    const char* texts[] = {"The quick brown fox jumps over the lazy dog, 1,234.56 元 per year",
                           "借款金额: 1,000,000元 年利率 12.5% 还款方式: 按月付息 到期还本"};
    for (const Font& font : {kArial14, kArialBold14, kFont14}) {
        for (const char* text : texts) {
            for (const double width : {60.0, 97.5, 150.0}) {
                const auto lines = wrapText(text, font, width);
                std::string joined;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    joined += lines[i];
                    EXPECT_LE(textWidth(trimmed(lines[i]), font), width + 1e-9) << lines[i];
                    if (i + 1 < lines.size()) {
                        // The next line's first piece did not fit after this one.
                        const std::string piece = trimmed(firstPiece(lines[i + 1]));
                        EXPECT_GT(textWidth(lines[i] + piece, font), width) << lines[i] << "|" << piece;
                    }
                }
                EXPECT_EQ(joined, text);
            }
        }
    }
}

TEST(TextMetricsTest, WrappedSizeIsWidestLineByLineCount) {
    const double widest = std::max(textWidth("hello", kFont14), textWidth("world", kFont14));
    EXPECT_EQ(textSize("hello world", kFont14, widest + 1), (Size{widest, 34}));
    EXPECT_EQ(textSize("hello     world", kFont14, widest + 1), (Size{widest, 34}));  // hanging spaces
    EXPECT_EQ(textSize("中文字符中文字符", kFont14, 60), (Size{56, 34}));
    EXPECT_EQ(textSize("中文字符中文字符", kFont14, 60, LineBreakMode::WordWrap, 1), (Size{56, 17}));
    EXPECT_EQ(textSize("中", kFont14, 5), (Size{14, 17}));  // wider than the box
    // A word cut between characters: its first line is the widest.
    const double fourWide = advances("WWWW", kArial14);
    EXPECT_EQ(textSize("WWWWiiii", kArial14, fourWide + 1), (Size{fourWide, 34}));
    EXPECT_EQ(textSize("", kFont14, 100), (Size{0, 0}));
    EXPECT_EQ(textSize("\n", kFont14, 100), (Size{0, 17}));
}

// The CJK rules of line breaking: a closing mark stays with the character
// before it and an opening one with the character after it, so that the line
// breaks one character earlier than the width alone would break it.
TEST(TextMetricsTest, NoLineBeginsWithClosingOrEndsWithOpeningPunctuation) {
    struct Row {
        std::string mark;
        bool closing;
    };
    const Row rows[] = {
        {"，", true},  {"。", true},  {"、", true},  {"）", true}, {"」", true},  {"』", true},
        {"》", true},  {"】", true},  {"！", true},  {"？", true}, {"：", true},  {"；", true},
        {"…", true},   {"”", true},   {"）", true},  {")", true},  {"（", false}, {"「", false},
        {"『", false}, {"《", false}, {"【", false}, {"“", false}, {"(", false},
    };
    for (const auto& row : rows) {
        // The mark falls just past the first line's end.
        const std::string text =
            row.closing ? "一二三" + row.mark + "四五六七" : "一二" + row.mark + "三四五六";
        const double width = textWidth(row.closing ? "一二三" : "一二" + row.mark, kFont14) + 0.5;
        const auto lines = wrapText(text, kFont14, width);
        SCOPED_TRACE(text + " in " + std::to_string(width));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "一二");
        EXPECT_EQ(lines[1].rfind(row.closing ? "三" + row.mark : row.mark + "三", 0), 0u) << lines[1];
        std::string joined;
        for (const auto& line : lines) joined += line;
        EXPECT_EQ(joined, text);
    }
    // A reply's sentence in a label's box (each box wider than the widest
    // piece between two breaks, "2004）"): no line of it begins with "，",
    // "。", "）" or "：", or ends with "（".
    const std::string sentence =
        "您的借款申请（编号：2004）已提交，我们将在三个工作日内完成审核。审核通过后，资金将转入您的账户。";
    for (double width = 60; width <= 200; width += 7) {
        for (const auto& line : wrapText(sentence, kFont14, width)) {
            for (const char* closing : {"，", "。", "）", "："})
                EXPECT_NE(line.rfind(closing, 0), 0u) << line;
            EXPECT_FALSE(line.size() >= 3 && line.compare(line.size() - 3, 3, "（") == 0) << line;
        }
    }
    // Character wrapping keeps breaking anywhere.
    EXPECT_EQ(wrapText("一二三，四", kFont14, textWidth("一二三", kFont14) + 0.5, LineBreakMode::CharWrap),
              (std::vector<std::string>{"一二三", "，四"}));
}

// A piece between two breaks too long for its box is cut between characters
// by the same rule: the cut moves back, or forward past the mark when no
// earlier cut keeps to the rule, the line then wider than the box. A box too
// narrow for its line's first character, or for the marks moving forward
// would add, is cut where the width puts it, losing nothing.
TEST(TextMetricsTest, ACutBetweenCharactersKeepsPunctuationOffTheWrongEnd) {
    const double eightDigits = advances("20041215", kFont14) + 0.5;
    const double digitsAndParen = advances("1234(", kFont14) + 0.5;
    struct Case {
        const char* what;
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"closing after digits", "20041215）", eightDigits, {"2004121", "5）"}},
        {"closing in a sentence",
         "编号：20041215）已提交。",
         eightDigits,
         {"编号：", "2004121", "5）已提", "交。"}},
        {"narrow closing", "12345678)", eightDigits, {"1234567", "8)"}},
        {"closing quote", "12345678”", eightDigits, {"1234567", "8”"}},
        {"opening inside", "1234(5678", digitsAndParen, {"1234", "(5678"}},
        {"one character and its closing mark", "一，二", 20, {"一，", "二"}},
        {"closing marks together", "一）。", 30, {"一）。"}},
        {"opening mark and one character", "二（一", 20, {"二", "（一"}},
        {"opening and digits", "（2004", 20, {"（2", "00", "4"}},
        {"only CJK", "一二三四五", 30, {"一二", "三四", "五"}},
        {"only CJK, one a line", "一二三", 20, {"一", "二", "三"}},
        {"narrower than a character", "一，二（三", 10, {"一", "，", "二", "（", "三"}},
        // Too many marks to move forward; the last one, not.
        {"marks wider than the box", "一。。。。。。", 30, {"一。", "。。", "。。。"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrapText(c.text, kFont14, c.width), c.lines)
            << c.what << ": " << c.text << " in " << c.width;
    }
    // The line moved forward is wider than the box, and the size says so.
    EXPECT_EQ(textSize("一，二", kFont14, 20), (Size{28, 34}));
    // A reply's sentence with figures too long for the box: in any box that
    // holds a character and its mark, no line begins with closing or ends with
    // opening punctuation, and every character is on a line.
    const std::string sentence = "您的借款（编号：20041215）已于2026年12月17日提交，“金额：1,000,000.00元”。";
    for (double width = 28; width <= 90; width += 3) {
        const auto lines = wrapText(sentence, kFont14, width);
        std::string joined;
        for (const auto& line : lines) {
            joined += line;
            const std::u32string characters = text::toUtf32(line);
            ASSERT_FALSE(characters.empty());
            for (const char32_t closing : std::u32string(U"，。：）”,.")) {
                EXPECT_NE(characters.front(), closing) << line << " in " << width;
            }
            for (const char32_t opening : std::u32string(U"（“")) {
                EXPECT_NE(characters.back(), opening) << line << " in " << width;
            }
        }
        EXPECT_EQ(joined, sentence) << width;
    }
}

// Characters that take no room are left out of what is shaped (a joiner
// between two characters aside), and a long run is shaped in pieces: a
// reply's run of them costs time in proportion to its length, and measures
// as the text without them.
TEST(FontBookTest, CharactersThatTakeNoRoomAreNotShapedAndLongRunsAreShapedInPieces) {
    FontBook book(FontBook::fontsDirectory());
    const auto shapedBy = [&](const std::u32string& text, const Font& font) {
        const std::size_t before = book.shaped().characters;
        (void)book.width(text, font);
        return book.shaped().characters - before;
    };
    constexpr std::size_t kRun = 21000;
    const char32_t ignorable[] = {0x200D, 0x200C, 0x200B, 0x200E, 0x200F, 0x202E, 0x202A,
                                  0x2066, 0x00AD, 0x2060, 0xFEFF, 0x034F, 0x180E};
    for (const Font& font : {kArial14, kFont14}) {
        for (const char32_t c : ignorable) {
            SCOPED_TRACE(std::to_string(static_cast<unsigned>(c)) + " in " + font.name);
            const std::u32string run = U"ab" + std::u32string(kRun, c) + U"cd";
            EXPECT_LE(shapedBy(run, font), 4u);
            EXPECT_NEAR(book.width(run, font), book.width(U"abcd", font), 1e-9);
            EXPECT_EQ(shapedBy(std::u32string(kRun, c), font), 0u);
        }
    }
    // A joiner between two characters is shaped with them; runs of joiners are not.
    EXPECT_EQ(shapedBy(U"x‍y", kArial14), 3u);
    EXPECT_EQ(shapedBy(U"x‍‍y", kArial14), 2u);
    // 21,000 combining marks on one letter, and 64 KiB of spaces: shaped in pieces.
    const std::size_t longestBefore = book.shaped().longestPiece;
    EXPECT_LE(longestBefore, FontBook::kShapedPieceLength);
    const std::u32string marks = U"a" + std::u32string(kRun, U'\u0301');
    EXPECT_GE(book.width(marks, kArial14), book.width(U"a", kArial14));
    EXPECT_NEAR(book.width(std::u32string(65536, U' '), kArial14), 65536 * book.width(U" ", kArial14), 1e-6);
    EXPECT_LE(book.shaped().longestPiece, FontBook::kShapedPieceLength);
}

// A size asked for again is not measured again; another width, font or text is.
TEST(TextMetricsTest, ASizeAskedForAgainIsTheOneKept) {
    const std::string word = std::string(300, 'x') + "measured-once";
    const auto shaped = [] { return FontBook::shared().shaped().characters; };
    const Size first = textSize(word, kArial14, 120);
    const std::size_t before = shaped();
    EXPECT_EQ(textSize(word, kArial14, 120), first);
    EXPECT_EQ(shaped(), before);
    (void)textSize(word, kArial14, 130);
    EXPECT_GT(shaped(), before);
    const std::size_t after = shaped();
    (void)textSize(word, kArialBold14, 120);
    EXPECT_GT(shaped(), after);
    // A long text is kept by its hashes: one character changed is another text.
    std::string other = word;
    other[150] = 'y';
    const std::size_t beforeOther = shaped();
    (void)textSize(other, kArial14, 120);
    EXPECT_GT(shaped(), beforeOther);
    EXPECT_LE(TextSizeCache::shared().size(), 2 * TextSizeCache::kEntries);
}

TEST(TextMetricsTest, CharWrapIgnoresWordBoundaries) {
    const double box = textWidth("ab cd", kArial14) + 0.5;
    EXPECT_EQ(wrapText("ab cdef", kArial14, box, LineBreakMode::CharWrap),
              (std::vector<std::string>{"ab cd", "ef"}));
    EXPECT_EQ(wrapText("ab cdef", kArial14, box, LineBreakMode::WordWrap),
              (std::vector<std::string>{"ab ", "cdef"}));
}

}  // namespace
}  // namespace text_metrics_test
}  // namespace kit
