/*
 * Checks that the fonts kit measures text with and the fonts the page draws with come from one
 * table. The plain tests work in process: they resolve names through the font book, parse small
 * tables written as text, and search the generated style sheet for exact rules. The FontServing
 * tests copy the fonts folder, point MW_FONTS_DIR at the copy and then start a FrontEnd on a
 * loopback port. There a second thread makes the HTTP requests while the test's own thread runs
 * the main loop, and the client's last act is to stop that loop so the answers can be compared.
 */
#include "font_table.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "font_file.h"
#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/files.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/font_book.h"

namespace frontend {
namespace font_table_test {
namespace {

// The page draws each font name in the table's font kit measured it in.
TEST(FontTable, DrawsEachNameInItsTableFontAndOtherNamesInTheSystemFontOfTheirWeight) {
    auto& book = kit::FontBook::shared();
    struct Case {
        const char* name;
        const char* drawnIn;
    };
    // The first four names are in the table and resolve to themselves. The last three are not, and
    // fall back by weight. Names are matched whole: "Arial-Bold" does not find "Arial-BoldMT" and
    // ends at the bold system font, while "STHeitiSC-Light" and the empty name end at the regular
    // one.
    const std::vector<Case> cases = {
        {"Arial", "Arial"},
        {"Arial-BoldMT", "Arial-BoldMT"},
        {"Helvetica-Bold", "Helvetica-Bold"},
        {".SystemFont-Bold", ".SystemFont-Bold"},
        {"STHeitiSC-Light", ".SystemFont"},
        {"Arial-Bold", ".SystemFont-Bold"},
        {"", ".SystemFont"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(book.tableFontFor(row.name), row.drawnIn);
        // Comparing the faces as well shows that a name which falls back is measured with the same
        // face list as the font it falls back to.
        EXPECT_EQ(book.faceNames(row.name), book.faceNames(row.drawnIn));
    }
}

TEST(FontTable, ReadsNothingFromTextThatIsNoTable) {
    // In turn: no text, an unclosed object, JSON that is not an object, and an object whose
    // "faces" is a number. Each must give an empty table and not throw.
    for (const char* text : {"", "{", "[]", R"({"faces": 3, "fonts": []})"}) {
        SCOPED_TRACE(text);
        const FontTable table = FontTable::parse(text);
        EXPECT_TRUE(table.faces().empty());
        EXPECT_TRUE(table.fonts().empty());
    }
    // Bad entries are dropped one by one and the rest is kept. Face B has no "file" and goes,
    // leaving A and C. C's index of -1 is read as no index. In "Sans" the 4 is skipped, leaving A
    // and C. "Odd" is a number and "Bare" has no faces, so neither becomes a font.
    const FontTable partial = FontTable::parse(
        R"({"faces": {"A": {"file": "a.ttf"}, "B": {"source": "/b.ttf"}, "C": {"file": "c.ttc", "index": -1}},
            "fonts": {"Sans": {"faces": ["A", 4, "C"], "bold": true}, "Odd": 1, "Bare": {"bold": true},
                      "Listed": ["C", "A"], "Listed-Bold": ["A"]}})");
    // An ASSERT, because the next line indexes the second face, which is C.
    ASSERT_EQ(partial.faces().size(), 2u);
    EXPECT_EQ(partial.faces()[1].index, std::nullopt);
    struct Font {
        std::string name;
        std::vector<std::string> faces;
        bool bold;
    };
    // The order is that of the text, not of the alphabet: "Sans" stays ahead of "Listed".
    const std::vector<Font> fonts = {
        {"Sans", {"A", "C"}, true},
        // A font given as its faces alone is bold when kit takes its name for bold.
        {"Listed", {"C", "A"}, false},
        {"Listed-Bold", {"A"}, true},
    };
    ASSERT_EQ(partial.fonts().size(), fonts.size());
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        EXPECT_EQ(partial.fonts()[i].name, fonts[i].name);
        EXPECT_EQ(partial.fonts()[i].faces, fonts[i].faces) << fonts[i].name;
        EXPECT_EQ(partial.fonts()[i].bold, fonts[i].bold) << fonts[i].name;
    }
}

// The page's style sheet, from the table and the build's fonts folder.
TEST(FontTable, TheStyleSheetNamesEveryFaceAtItsFilesWeightAndEveryFontsFaces) {
    const FontTable& table = FontTable::shared();
    ASSERT_EQ(table.faces().size(), 3u);
    const std::string css = table.css(FontTable::folder());
    struct Case {
        const char* rule;
    };
    // These are searched for as substrings. The @font-face rules stop after the weight, so further
    // descriptors may follow it; the data-font rules run to their closing brace and must match
    // whole.
    const std::vector<Case> cases = {
        {R"(@font-face { font-family: "LiberationSans-Regular"; src: url("/fonts/LiberationSans-Regular.ttf"); )"
         R"(font-weight: 400;)"},
        // A bold face is declared bold, so that a bold text in it is not made bolder.
        {R"(@font-face { font-family: "LiberationSans-Bold"; src: url("/fonts/LiberationSans-Bold.ttf"); )"
         R"(font-weight: 700;)"},
        // A regular face, which bold texts are drawn in made bold.
        {R"(@font-face { font-family: "WenQuanYiMicroHei"; src: url("/fonts/wqy-microhei.ttc"); )"
         R"(font-weight: 400;)"},
        {R"([data-font="Arial"] { font-family: "LiberationSans-Regular", "WenQuanYiMicroHei"; font-weight: 400; })"},
        {R"([data-font="Arial-BoldMT"] { font-family: "LiberationSans-Bold", "WenQuanYiMicroHei"; )"
         R"(font-weight: 700; })"},
    };
    for (const auto& row : cases)
        EXPECT_NE(css.find(row.rule), std::string::npos) << row.rule << "\nin\n" << css;
    // Every font of the table, with its faces in the order the table gives them.
    for (const auto& font : table.fonts()) {
        // Builds the quoted list as CSS writes it: faces A and C give "A" on the first pass, then
        // "A", "C", with the comma added only once something is there.
        std::string families;
        for (const auto& face : font.faces) families += (families.empty() ? "\"" : ", \"") + face + "\"";
        EXPECT_NE(css.find("[data-font=\"" + font.name + "\"] { font-family: " + families +
                           "; font-weight: " + (font.bold ? "700" : "400") + "; }"),
                  std::string::npos)
            << font.name;
    }
}

// The faces as the page asks for them, from a fonts folder that also holds
// the licences and a file the table does not name.
class FontServing : public testing::FrontEndTest {
  protected:
    FontServing() {
        // A folder of each test's own: the table of a folder is read once.
        folder_ = std::filesystem::temp_directory_path() /
                  ("font_table_test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, since the copy below
        // throws on a file that already exists.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        for (const auto& entry : std::filesystem::directory_iterator(FontTable::folder())) {
            std::filesystem::copy(entry.path(), folder_ / entry.path().filename());
        }
        // A file that is really in the folder, so a 404 for it shows that the table decides what
        // is served, not the disk.
        std::ofstream(folder_ / "secret.ttf") << "not a face of the table";
        ::setenv("MW_FONTS_DIR", folder_.c_str(), 1);
    }
    ~FontServing() override {
        ::unsetenv("MW_FONTS_DIR");
        // The overload taking an error code does not throw on a failed removal; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path folder_;
};

TEST_F(FontServing, ServesTheTablesFacesAndRefusesEveryOtherFile) {
    kit::RunLoop& loop = kit::RunLoop::main();
    FrontEnd frontEnd(loop);
    // Port 0 leaves the choice of a free port to the system, so the client must use the number
    // returned.
    const int port = frontEnd.start(0);
    ASSERT_GT(port, 0);
    const std::string regular = *kit::files::readFile(folder_ / "LiberationSans-Regular.ttf");
    const std::string collection = *kit::files::readFile(folder_ / "wqy-microhei.ttc");

    struct Case {
        std::string what;
        std::string path;
        int status;
        std::string type;
        std::string body;
    };
    // The %2F is an encoded slash, so that row asks for "../fonts.json" as a single path segment.
    // Body and type are compared only for the 200 rows.
    const std::vector<Case> cases = {
        {"a face's file", "/fonts/LiberationSans-Regular.ttf", 200, "font/ttf", regular},
        // Chromium refuses a collection through @font-face.
        {"a collection's face, alone", "/fonts/wqy-microhei.ttc", 200, "font/ttf",
         *standaloneFace(collection, 0)},
        {"a licence beside a face", "/fonts/wqy-microhei.ttc.copyright", 404, "", ""},
        {"a file the table does not name", "/fonts/secret.ttf", 404, "", ""},
        {"a face of the system the table does not name", "/fonts/LiberationMono-Regular.ttf", 404, "", ""},
        {"a step out of the folder", "/fonts/..%2Ffonts.json", 404, "", ""},
        {"the table's key instead of its file", "/fonts/LiberationSans-Regular", 404, "", ""},
        {"no file", "/fonts/", 404, "", ""},
    };

    // The requests block, so they need a thread of their own while this one runs the loop.
    // Capturing by reference holds because client.get() is reached before the locals go away.
    auto client = std::async(std::launch::async, [&] {
        struct Answer {
            int status = 0;
            std::string type;
            std::string cache;
            std::string body;
        };
        std::vector<Answer> answers;
        httplib::Client http("127.0.0.1", port);
        // Thirty seconds at most for a read, so an answer that never comes still lets the client
        // go on to loop.stop().
        http.set_read_timeout(30);
        for (const auto& row : cases) {
            Answer answer;
            if (const auto reply = http.Get(row.path)) {
                answer = {reply->status, reply->get_header_value("Content-Type"),
                          reply->get_header_value("Cache-Control"), reply->body};
            }
            // Pushed even when there was no reply, with status 0, so that answers[i] stays the
            // answer to cases[i].
            answers.push_back(answer);
        }
        Answer css;
        if (const auto reply = http.Get("/fonts.css")) {
            css = {reply->status, reply->get_header_value("Content-Type"), "", reply->body};
        }
        answers.push_back(css);
        Answer page;
        if (const auto reply = http.Get("/")) page.body = reply->body;
        answers.push_back(page);
        loop.stop();
        return answers;
    });
    loop.run();
    const auto answers = client.get();
    frontEnd.stop();

    // Eight cases, then the style sheet at index 8 and the page at index 9.
    ASSERT_EQ(answers.size(), cases.size() + 2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(answers[i].status, cases[i].status);
        if (cases[i].status != 200) continue;
        EXPECT_EQ(answers[i].type, cases[i].type);
        EXPECT_EQ(answers[i].cache, "max-age=86400");
        // Compared by hand so that a mismatch prints a size and not a whole font file.
        EXPECT_TRUE(answers[i].body == cases[i].body) << answers[i].body.size() << " bytes";
    }
    const auto& css = answers[cases.size()];
    EXPECT_EQ(css.status, 200);
    EXPECT_EQ(css.type, "text/css; charset=utf-8");
    EXPECT_EQ(css.body, FontTable::shared().css(folder_));
    for (const auto& face : FontTable::shared().faces()) {
        EXPECT_NE(css.body.find("font-family: \"" + face.key + "\"; src: url(\"/fonts/" + face.file + "\")"),
                  std::string::npos)
            << face.key;
    }
    // Without this link the page would never load the rules checked above.
    EXPECT_NE(answers.back().body.find(R"(<link rel="stylesheet" href="/fonts.css">)"), std::string::npos);
}

// kit measures with the table of its fonts folder, whatever the bundle's
// says: the page's style sheet and the faces it is served are that table's,
// so the page draws each font name in the faces kit measured it in.
TEST_F(FontServing, TheStyleSheetAndTheFacesAreTheTableKitMeasuresWith) {
    {
        // Replaces the copied table. The block closes the stream, which writes the text out before
        // the font book and the front end read the file.
        std::ofstream table(folder_ / "fonts.json");
        table << R"({"faces": {"Heavy": {"file": "LiberationSans-Bold.ttf", "index": 0}},
                     "fonts": {".SystemFont": ["Heavy"], ".SystemFont-Bold": ["Heavy"], "Marker": ["Heavy"]},
                     "fallback": ".SystemFont", "boldFallback": ".SystemFont-Bold"})";
    }
    kit::FontBook book(folder_.string());
    kit::RunLoop& loop = kit::RunLoop::main();
    FrontEnd frontEnd(loop);
    const int port = frontEnd.start(0);
    ASSERT_GT(port, 0);
    auto client = std::async(std::launch::async, [&] {
        std::vector<int> statuses;
        std::string css;
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(30);
        if (const auto reply = http.Get("/fonts.css")) css = reply->body;
        // Both files are in the folder, but only the first is named by the new table, hence 200
        // and 404 below.
        for (const char* path : {"/fonts/LiberationSans-Bold.ttf", "/fonts/wqy-microhei.ttc"}) {
            const auto reply = http.Get(path);
            statuses.push_back(reply ? reply->status : 0);
        }
        loop.stop();
        return std::make_pair(css, statuses);
    });
    loop.run();
    const auto [css, statuses] = client.get();
    frontEnd.stop();

    EXPECT_EQ(css, FontTable::parse(*kit::files::readFile(folder_ / "fonts.json")).css(folder_));
    for (const char* name : {".SystemFont", ".SystemFont-Bold", "Marker"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(book.faceNames(name), std::vector<std::string>{"Heavy"});
        // The match ends after the face list, which must be "Heavy" alone; the font's weight is
        // not checked here.
        EXPECT_NE(css.find("[data-font=\"" + std::string(name) + "\"] { font-family: \"Heavy\";"),
                  std::string::npos)
            << css;
    }
    // The table gives no weight for "Heavy", and its name does not say bold: the 700 comes from
    // the font file itself.
    EXPECT_NE(css.find(R"(@font-face { font-family: "Heavy"; src: url("/fonts/LiberationSans-Bold.ttf"); )"
                       R"(font-weight: 700;)"),
              std::string::npos)
        << css;
    // The bundle's faces and fonts are not this table's.
    EXPECT_EQ(css.find("WenQuanYiMicroHei"), std::string::npos) << css;
    EXPECT_EQ(css.find("Arial"), std::string::npos) << css;
    EXPECT_EQ(statuses, (std::vector<int>{200, 404}));
}

}  // namespace
}  // namespace font_table_test
}  // namespace frontend
