// A page of the client's server written out again from an allow-list: what
// it writes is parsed back here (with libxml2, as the browser would read it)
// and searched for anything that could load from another host, run, or lead
// anywhere but the way back.

#include "server_page_document.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/globals.h>
#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace frontend {
namespace server_page_document_test {
namespace {

constexpr const char* kPage = "http://127.0.0.1:8780/escrow/authorize?userId=10086";

// One attribute together with the element that carried it. They are kept in one flat list in
// document order, so a test can check positions as well as values.
struct WrittenAttribute {
    std::string element;
    std::string name;
    std::string value;
};

// What a written page holds, as an HTML parser reads it back (past
// libxml2's usual limit of 256 levels, to see how deep it goes).
struct ReadBack {
    std::vector<std::string> elements;
    std::vector<WrittenAttribute> attributes;
    std::string text;
    // The largest number of elements open at once, counting the element itself: html is 1, body 2,
    // a paragraph in it 3. It stays 0 when nothing was parsed.
    std::size_t depth = 0;
};

// std::tolower is undefined for negative values other than EOF, and the bytes of non-ASCII text
// are negative where char is signed, hence the cast to unsigned char first.
std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Parses in recovery mode, so that broken markup still gives a tree to look at, and with
// HTML_PARSE_NONET so that the parser itself fetches nothing. All strings are copied into the
// result, because the names and contents belong to the tree, which is freed on return.
ReadBack readBack(const std::string& written) {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(written.data(), static_cast<int>(written.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           static_cast<int>(XML_PARSE_HUGE)),
        &xmlFreeDoc);
    ReadBack read;
    // With no tree the result is empty, so a test that looks for text fails on its own check
    // instead of reading through a null pointer.
    if (!document) return read;
    // Depth first without recursion: the deep pages are read back too.
    std::vector<const xmlNode*> path;
    // `path` holds the elements whose children are being walked, and `node` is the next one to
    // visit. For <p>a<b>c</b>d</p> the path is p, then p and b while "c" is read, then p again for
    // "d".
    const xmlNode* node = document->children;
    while (node != nullptr || !path.empty()) {
        // A list of siblings has run out, so the walk goes on after the parent. `next` has to be
        // read before the pop removes that parent. The loop ends once there is neither a node nor
        // a parent left.
        if (node == nullptr) {
            node = path.back()->next;
            path.pop_back();
            continue;
        }
        // The text of a style element counts as text too: the ImportInAStyle case looks for its
        // "p{color:red}" here.
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            read.text += reinterpret_cast<const char*>(node->content);
        }
        // Text, comments and the document type have no attributes to read. The document type node
        // is even a different struct behind the same leading fields, so `properties` must not be
        // touched before this check.
        if (node->type != XML_ELEMENT_NODE) {
            node = node->next;
            continue;
        }
        const std::string name = reinterpret_cast<const char*>(node->name);
        read.elements.push_back(name);
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            // libxml2 allocates this string with its character references already replaced, so the
            // tests compare plain values. It gives null for an attribute without a value, which is
            // recorded as an empty string. The copy must be made before xmlFree releases it.
            xmlChar* value = xmlNodeListGetString(document.get(), attribute->children, 1);
            read.attributes.push_back({name, reinterpret_cast<const char*>(attribute->name),
                                       value ? reinterpret_cast<char*>(value) : ""});
            xmlFree(value);
        }
        // Pushed before the depth is taken, so an element counts towards its own depth, and before
        // going down, so the walk can find its way back from a null child.
        path.push_back(node);
        read.depth = std::max(read.depth, path.size());
        node = node->children;
    }
    return read;
}

bool isUtf8(const std::string& text) {
    return xmlCheckUTF8(reinterpret_cast<const xmlChar*>(text.c_str())) == 1;
}

// Reserves the full length first, since the callers build pages of around a megabyte: "<div>" a
// hundred thousand times is 500,000 bytes.
std::string repeated(const std::string& piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// What every written page must be, whatever the page was: UTF-8 HTML5 made
// only of allowed elements, no handler, and links and forms that name their
// number alone.
void expectSafe(const std::string& written, const ReadBack& read) {
    // The charset must be declared first thing in the head, because the output is UTF-8 whatever
    // charset the page itself named.
    EXPECT_TRUE(written.starts_with("<!DOCTYPE html><html><head><meta charset=\"utf-8\">")) << written;
    EXPECT_TRUE(isUtf8(written));
    // Names are compared exactly, which is enough because libxml2 gives HTML element names in
    // lower case.
    const std::vector<std::string> forbidden = {
        "script", "iframe", "frame",  "object",   "embed", "svg",     "math",   "template", "base",  "link",
        "video",  "audio",  "source", "noscript", "set",   "animate", "portal", "applet",   "canvas"};
    // Looks at parsed elements rather than at the raw text, so that an escaped "<script>" inside
    // an attribute value is not taken for an element.
    for (const std::string& element : read.elements) {
        EXPECT_EQ(std::count(forbidden.begin(), forbidden.end(), element), 0) << element << " in " << written;
    }
    // The one meta allowed is the charset declaration checked above, so none of the page's own may
    // come through.
    EXPECT_EQ(std::count(read.elements.begin(), read.elements.end(), "meta"), 1) << written;
    for (const WrittenAttribute& attribute : read.attributes) {
        const std::string& name = attribute.name;
        // Matches the prefix instead of a list of handlers, so a handler nobody thought to name is
        // caught as well.
        EXPECT_FALSE(name.starts_with("on")) << attribute.element << " " << name;
        for (const char* dropped :
             {"target", "formaction", "srcset", "background", "poster", "ping", "srcdoc", "http-equiv",
              "xlink:href", "shadowrootmode", "data", "action"}) {
            // "action" is refused on every element except a form, where the value is checked
            // further down. ADD_FAILURE lets the loop carry on, so one run reports all the
            // attributes that should be gone.
            if (name == dropped && !(name == "action" && attribute.element == "form")) {
                ADD_FAILURE() << attribute.element << " " << name << "=" << attribute.value;
            }
        }
        // A link may only hold its number, as in "go/link/0", or a jump inside the page, as in
        // "#top". The real address is to be had from links() alone.
        if (name == "href") {
            EXPECT_TRUE(attribute.value.starts_with("go/link/") || attribute.value.starts_with("#"))
                << attribute.value;
        }
        if (name == "action") {
            EXPECT_TRUE(attribute.value.starts_with("go/form/")) << attribute.value;
        }
        // A picture has to be carried in the page itself, so that showing it makes no request.
        if (name == "src") {
            EXPECT_TRUE(attribute.value.starts_with("data:")) << attribute.value;
        }
    }
}

// One input page and what must become of it. The trailing members have defaults, so a case lists
// only what it needs.
struct HostilePage {
    const char* name;
    std::string html;
    // Not anywhere in what is written (compared without case).
    std::vector<std::string> absent;
    // In the text read back: the page is still shown.
    std::string shown;
    // Both lists are compared whole and in order. A case that leaves them out therefore demands
    // that the page yields no link and no form at all.
    std::vector<std::string> links = {};
    std::vector<std::string> forms = {};
    std::string charset = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HostilePage. It keeps whole pages out of the test listing and the failure messages.
void PrintTo(const HostilePage& page, std::ostream* out) {
    *out << page.name;
}

class ServerPageDocumentHostile : public ::testing::TestWithParam<HostilePage> {};

// Each case passes the rules common to all pages first, then its own: strings that must be gone,
// text that must remain, and the exact addresses collected while parsing.
TEST_P(ServerPageDocumentHostile, WritesNothingThatLoadsRunsOrLeadsAway) {
    const HostilePage& page = GetParam();
    const ServerPageDocument document(page.html, kPage, page.charset);
    // Whatever data: sources the front end fetched for the pictures.
    const std::vector<std::string> sources(document.pictures().size(), "data:image/png;base64,AA==");
    const std::string written = document.written(sources);
    const ReadBack read = readBack(written);
    expectSafe(written, read);
    for (const std::string& absent : page.absent) {
        // Searches the raw output, not the parsed form, so a leftover in a comment, in text or in
        // an attribute value counts too. Both sides are lowered because the pages vary the case of
        // names and hosts.
        EXPECT_EQ(lowered(written).find(lowered(absent)), std::string::npos) << absent << " in " << written;
    }
    EXPECT_NE(read.text.find(page.shown), std::string::npos) << written;
    EXPECT_EQ(document.links(), page.links);
    EXPECT_EQ(document.forms(), page.forms);
}

// Only the two phrases are converted, so everything else passed in has to be ASCII or bytes meant
// to stay as they are. Each character shrinks from three bytes to two: the first phrase goes from
// 12 bytes to 8.
std::string gbk(const std::string& text) {
    // "宝付授权" and "充值" in GBK.
    std::string bytes = text;
    const auto swap = [&](const std::string& from, const std::string& to) {
        // The search goes on after the bytes just put in, so they are never searched themselves
        // and the loop moves forward with each replacement.
        for (std::size_t at = bytes.find(from); at != std::string::npos;
             at = bytes.find(from, at + to.size())) {
            bytes.replace(at, from.size(), to);
        }
    };
    swap("宝付授权", "\xB1\xA6\xB8\xB6\xCA\xDA\xC8\xA8");
    swap("充值", "\xB3\xE4\xD6\xB5");
    return bytes;
}

// The last argument names each test after its case, so the names must be unique and made of
// letters, digits and underscores. In BaseIgnored, "next.html" still resolves from /escrow/
// although the base element names another host. In JavascriptInDisguise the twelve links lose
// their addresses but keep their texts, which run together as "123456789101112". In
// GbkPageGivenItsCharset the charset passed in wins over the page's own "utf-8", while
// GbkPageNamingItsCharset passes none and relies on the meta element.
INSTANTIATE_TEST_SUITE_P(
    ServerPageDocument, ServerPageDocumentHostile,
    ::testing::Values(
        HostilePage{
            "ImageFromAnotherHost",
            "<p>kept</p><img src=\"http://evil.example/a.png\" srcset=\"http://evil.example/b.png 2x\">"
            "<img srcset=\"http://evil.example/c.png 1x\">",
            {"evil", "srcset"},
            "kept"},
        HostilePage{"StyleSheetLink",
                    "<head><link rel=stylesheet href=\"http://evil.example/s.css\"></head><p>kept</p>",
                    {"<link", "evil"},
                    "kept"},
        // The policy stops the load; the element that would make it is gone.
        HostilePage{"ImportInAStyle",
                    "<style>@import url(http://evil.example/i.css); p{color:red}</style><p>kept</p>",
                    {"<link"},
                    "p{color:red}"},
        HostilePage{"FontLink",
                    "<link rel=preload as=font crossorigin href=\"http://evil.example/f.woff2\"><p>kept</p>",
                    {"<link", "evil"},
                    "kept"},
        HostilePage{
            "MediaAndPosters",
            "<video poster=\"http://evil.example/p.png\" src=\"http://evil.example/v.mp4\">"
            "<source src=\"http://evil.example/s.mp4\"><track src=\"http://evil.example/t.vtt\"></video>"
            "<audio src=\"http://evil.example/a.mp3\" autoplay></audio>"
            "<picture><source srcset=\"http://evil.example/p.webp\"></picture><p>kept</p>",
            {"evil", "<video", "<audio", "<source", "<track", "poster", "<picture"},
            "kept"},
        HostilePage{"ImageAndFileInputs",
                    "<form method=post action=\"/pay\"><input type=image src=\"http://evil.example/i.png\">"
                    "<input TYPE=\" File \" name=f><input name=q value=kept></form>",
                    {"evil", "image", "file"},
                    "",
                    {},
                    {"http://127.0.0.1:8780/pay"}},
        HostilePage{"BodyBackground",
                    "<body background=\"http://evil.example/bg.png\" bgcolor=\"#ffffff\"><p>kept</p></body>",
                    {"evil", "background"},
                    "kept"},
        HostilePage{"PlugInsAndFrames",
                    "<object data=\"http://evil.example/o.swf\"><param name=movie value=x></object>"
                    "<embed src=\"http://evil.example/e.swf\"><iframe src=\"http://evil.example/\"></iframe>"
                    "<iframe srcdoc=\"&lt;script&gt;alert(1)&lt;/script&gt;\"></iframe>"
                    "<applet code=A></applet><portal src=\"http://evil.example/\"></portal><p>kept</p>",
                    {"evil", "<object", "<embed", "<iframe", "srcdoc", "<applet", "<portal", "alert"},
                    "kept"},
        HostilePage{
            "FrameSet", "<frameset><frame src=\"http://evil.example/\"></frameset>", {"evil", "frame"}, ""},
        HostilePage{"BaseIgnored",
                    "<head><base href=\"//evil.example/\"></head><a href=\"next.html\">next</a>"
                    "<form action=\"send\"></form>",
                    {"evil", "<base"},
                    "next",
                    {"http://127.0.0.1:8780/escrow/next.html"},
                    {"http://127.0.0.1:8780/escrow/send"}},
        HostilePage{"SvgLinkAnimatedBySet",
                    "<svg><a><set attributeName=href to=\"javascript:alert(1)\"/>"
                    "<animate attributeName=href values=\"http://evil.example/\"/><text>svg</text></a></svg>"
                    "<p>kept</p>",
                    {"svg", "javascript", "evil", "attributename"},
                    "kept"},
        HostilePage{"DeclarativeShadowRoot",
                    "<div><template shadowrootmode=open><a href=\"/inside\">inside</a>"
                    "<form action=\"/inside-form\"><input name=q></form><slot></slot></template>kept</div>",
                    {"inside", "template", "shadowroot", "<slot", "name=\"q\""},
                    "kept"},
        HostilePage{"JavascriptInDisguise",
                    "<a href=\"javascript:alert(1)\">1</a><a href=\"JaVaScRiPt:alert(2)\">2</a>"
                    "<a href=\"java\tscript:alert(3)\">3</a><a href=\"jav&#x09;ascript:alert(4)\">4</a>"
                    "<a href=\"jav&#10;ascript:alert(5)\">5</a><a href=\"javascript&#58;alert(6)\">6</a>"
                    "<a href=\"&#x20;&#x09;&#x0A; javascript:alert(7)\">7</a><a "
                    "href=\"\x01javascript:alert(8)\">8</a>"
                    "<a href=\"vbscript:msgbox(9)\">9</a><a href=\"data:text/html,&lt;script&gt;\">10</a>"
                    "<a href=\"file:///etc/passwd\">11</a><a href=\"\r\njavascript:alert(12)\r\n\">12</a>"
                    "<form action=\"javascript:alert(13)\"><input name=q></form>",
                    {"script", "alert", "data:text", "file:", "msgbox", "<form"},
                    "123456789101112"},
        HostilePage{
            "MetaRefresh",
            "<head><meta http-equiv=refresh content=\"0;url=http://evil.example/\">"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src *\"></head><p>kept</p>",
            {"evil", "refresh", "http-equiv", "default-src"},
            "kept"},
        HostilePage{"EventHandlers",
                    "<body onload=\"alert(1)\"><p onclick=\"alert(2)\" OnMouseOver=alert(3)>kept</p>"
                    "<img src=\"x.png\" onerror=\"alert(4)\"><input autofocus onfocus=\"alert(5)\"></body>",
                    {"alert", "onload", "onclick", "onmouseover", "onerror", "onfocus", "autofocus"},
                    "kept"},
        HostilePage{"FormAttributesOnAButton",
                    "<form action=\"/ok\"><button formaction=\"http://evil.example/\" formtarget=_top "
                    "formmethod=post formenctype=text/plain formnovalidate>go</button>"
                    "<a href=\"/next\" target=_top ping=\"http://evil.example/ping\">next</a></form>",
                    {"evil", "formaction", "formtarget", "formmethod", "formenctype", "formnovalidate",
                     "target", "ping"},
                    "go",
                    {"http://127.0.0.1:8780/next"},
                    {"http://127.0.0.1:8780/ok"}},
        HostilePage{"UppercaseTagsAndAttributes",
                    "<SCRIPT>alert(1)</SCRIPT><A HREF=\"JAVASCRIPT:alert(2)\" ONCLICK=\"alert(3)\">up</A>"
                    "<IMG SRC=\"HTTP://EVIL.EXAMPLE/x.png\" SRCSET=\"http://evil.example/y.png 2x\">"
                    "<A HREF=\"/Next\">next</A><IFRAME SRC=\"http://evil.example/\"></IFRAME>",
                    {"alert", "script", "srcset", "onclick", "evil", "iframe"},
                    "upnext",
                    {"http://127.0.0.1:8780/Next"}},
        // libxml2 ends a style element only at its own end tag; any other
        // end tag in its text must not end it in the browser.
        HostilePage{"EndTagsInsideAStyle",
                    "<style>p{color:red}</title></p><script>alert(1)</script><img src=x onerror=alert(2)>"
                    "</style><p>kept</p>",
                    {"</title", "</script", "</p><script"},
                    "kept"},
        HostilePage{"QuoteInAnAttribute",
                    "<p title='a\" onmouseover=\"alert(1)' class=\"x&quot; onclick=&quot;alert(2)\">kept</p>",
                    {},
                    "kept"},
        HostilePage{"ElementsThatHideMarkup",
                    "<noscript><p>hidden</p></noscript><xmp><a href=/x>hidden</a></xmp>"
                    "<noembed>hidden</noembed><noframes>hidden</noframes><math><mi>hidden</mi></math>"
                    "<dialog open>hidden</dialog><canvas>hidden</canvas><p>kept</p><plaintext>hidden",
                    {"hidden", "<xmp", "<noscript", "<dialog"},
                    "kept"},
        HostilePage{"InvalidUtf8", "<p>ok \xFF\xFE bad \xC3( and \xED\xA0\x80 end</p>", {}, "end"},
        HostilePage{"InvalidUtf8GivenAsUtf8",
                    "<p title=\"\xFFt\">ok \xFF\xFE bad \xC3( and \xF4\x90\x80\x80 end</p>",
                    {},
                    "end",
                    {},
                    {},
                    "utf-8"},
        HostilePage{"GbkPageGivenItsCharset",
                    gbk("<head><meta charset=\"utf-8\"><title>充值</title></head><p>宝付授权</p>"),
                    {},
                    "宝付授权",
                    {},
                    {},
                    "GBK"},
        HostilePage{"GbkPageNamingItsCharset",
                    gbk("<head><meta charset=\"gbk\"><title>充值</title></head><p>宝付授权</p>"),
                    {},
                    "宝付授权"}),
    [](const ::testing::TestParamInfo<HostilePage>& info) { return std::string(info.param.name); });

// Follows one ordinary page the whole way: the addresses collected while parsing, the numbers that
// stand for them in the output, and the content that has to survive unchanged.
TEST(ServerPageDocument, ListsLinksFormsAndPicturesInDocumentOrder) {
    const std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>宝付授权</title>"
        "<style>button{width:100%}</style></head><body>"
        "<h1 id=\"top\">宝付授权</h1><img src=\"/images/banner3.png\" alt=\"托管\" style=\"width:100%\">"
        "<p><a href=\"#top\">top</a> <a href=\"../help.html\">help</a> <a href=\"?page=2\">2</a></p>"
        "<form method=\"post\" action=\"/escrow/authorize/confirm\">"
        "<input type=\"hidden\" name=\"userId\" value=\"10086\"><button "
        "type=\"submit\">确认授权</button></form>"
        "<form><select name=\"bank\"><option value=\"1\" selected>一</option></select>"
        "<input type=\"submit\" value=\"go\"></form>"
        "<a href=\"https://Pay.Example.COM\">pay</a><img src=\"banner.png\"><img "
        "src=\"../images/banner3.png\">"
        "<form method=\"get\" enctype=\"multipart/form-data\" action=\"#again\"></form>"
        "</body></html>";
    // The "#here" must not reach any resolved address. It would show in the form without an
    // action, which is expected to give exactly kPage.
    const ServerPageDocument document(html, std::string(kPage) + "#here");
    // "../help.html" climbs from /escrow/ to the root, and "?page=2" replaces the query but keeps
    // the path. The last link gets its host in lower case and "/" for its empty path. "#top" is a
    // jump and is not listed.
    EXPECT_EQ(document.links(), (std::vector<std::string>{"http://127.0.0.1:8780/help.html",
                                                          "http://127.0.0.1:8780/escrow/authorize?page=2",
                                                          "https://pay.example.com/"}));
    // The second form has no action and so leads to the page itself. Unlike a link, a form whose
    // action is only "#again" is still listed, with the page's path and query in front.
    EXPECT_EQ(document.forms(),
              (std::vector<std::string>{"http://127.0.0.1:8780/escrow/authorize/confirm", kPage,
                                        "http://127.0.0.1:8780/escrow/authorize?userId=10086#again"}));
    // Three img elements give two entries: "/images/banner3.png" and "../images/banner3.png"
    // resolve to the same address, which keeps the place of its first use.
    EXPECT_EQ(document.pictures(), (std::vector<std::string>{"http://127.0.0.1:8780/images/banner3.png",
                                                             "http://127.0.0.1:8780/escrow/banner.png"}));

    // The sources are matched to pictures() by position, so AAAA belongs to banner3.png and BBBB
    // to banner.png.
    const std::string written =
        document.written({"data:image/png;base64,AAAA", "data:image/png;base64,BBBB"});
    const ReadBack read = readBack(written);
    expectSafe(written, read);
    std::vector<std::string> hrefs, actions, methods, enctypes, sources, types;
    for (const WrittenAttribute& attribute : read.attributes) {
        if (attribute.name == "href") hrefs.push_back(attribute.value);
        if (attribute.name == "action") actions.push_back(attribute.value);
        if (attribute.name == "method") methods.push_back(attribute.value);
        if (attribute.name == "enctype") enctypes.push_back(attribute.value);
        if (attribute.name == "src") sources.push_back(attribute.value);
        if (attribute.name == "type") types.push_back(attribute.element + "=" + attribute.value);
    }
    // Each number is an index into links(): "go/link/1" stands for the "?page=2" address. The jump
    // "#top" takes no number, so counting starts at the help link.
    EXPECT_EQ(hrefs, (std::vector<std::string>{"#top", "go/link/0", "go/link/1", "go/link/2"}));
    EXPECT_EQ(actions, (std::vector<std::string>{"go/form/0", "go/form/1", "go/form/2"}));
    // Three forms but one method: the second form names none, and the third's "get" is what a
    // browser assumes anyway, so it is left out of the output.
    EXPECT_EQ(methods, std::vector<std::string>{"post"});
    EXPECT_EQ(enctypes, std::vector<std::string>{"multipart/form-data"});
    // The third picture shares its address with the first and so receives the same source again.
    EXPECT_EQ(sources, (std::vector<std::string>{"data:image/png;base64,AAAA", "data:image/png;base64,BBBB",
                                                 "data:image/png;base64,AAAA"}));
    // The element name is part of each entry, because inputs and buttons both carry a type and
    // their order matters here.
    EXPECT_EQ(types, (std::vector<std::string>{"input=hidden", "button=submit", "input=submit"}));
    // The stand-in's pages keep what they show and send: title, style,
    // hidden fields, selects, pictures' alt and style.
    EXPECT_NE(written.find("<title>宝付授权</title>"), std::string::npos) << written;
    EXPECT_NE(written.find("<style>button{width:100%}</style>"), std::string::npos) << written;
    EXPECT_NE(written.find("name=\"userId\" value=\"10086\""), std::string::npos) << written;
    // The search stops at the opening quote, so the check holds whatever value is written for
    // `selected`.
    EXPECT_NE(written.find("<option value=\"1\" selected=\""), std::string::npos) << written;
    EXPECT_NE(written.find("alt=\"托管\" style=\"width:100%\""), std::string::npos) << written;
    EXPECT_NE(written.find("<h1 id=\"top\">宝付授权</h1>"), std::string::npos) << written;
    // The page's viewport meta is dropped like its other meta elements, leaving only the charset
    // declaration.
    EXPECT_EQ(written.find("viewport"), std::string::npos) << written;
}

// RFC 3986's examples (5.4), and what a browser makes of blanks and
// backslashes in an address.
TEST(ServerPageDocument, ResolvesLinksAgainstThePageAddress) {
    // A `link` of nullopt means the reference must not be listed at all, which differs from
    // resolving to some address.
    struct Case {
        const char* reference;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {"g:h", std::nullopt},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g/"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"HTTPS://B.Example:8443/x/../y?z", "https://b.example:8443/y?z"},
        {"http://user@[::1]:80/", "http://user@[::1]:80/"},
        // An address with no host leads nowhere.
        {"http:g", std::nullopt},
        {"http:///g", std::nullopt},
        {"https://:443/", std::nullopt},
        {"ftp://a/g", std::nullopt},
        {"mailto:a@b", std::nullopt},
        {" \t\n/g\r\n ", "http://a/g"},
        {"/g\th\ni", "http://a/ghi"},
        {"\\\\evil.example\\x?a\\b", "http://evil.example/x?a%5Cb"},
        {"a b\"<>`{}|^", "http://a/b/c/a%20b%22%3C%3E%60%7B%7D%7C%5E"},
        {"%41%zz%", "http://a/b/c/%41%25zz%25"},
        {"宝", "http://a/b/c/%E5%AE%9D"},
    };
    for (const Case& c : cases) {
        std::string html = "<a href=\"";
        // Escapes the characters that would end the attribute or be read as markup, so that after
        // parsing the document sees exactly the reference in the table. Tabs, line breaks and
        // backslashes go in as they are, being part of what is tested.
        for (const char* at = c.reference; *at != '\0'; ++at) {
            html += *at == '"' ? "&quot;" : *at == '&' ? "&amp;" : *at == '<' ? "&lt;" : std::string(1, *at);
        }
        html += "\">x</a>";
        const ServerPageDocument document(html, "http://a/b/c/d;p?q");
        // A reference that leads nowhere is expected to leave the list empty, not to hold an empty
        // entry.
        const std::vector<std::string> expected =
            c.link ? std::vector<std::string>{*c.link} : std::vector<std::string>{};
        EXPECT_EQ(document.links(), expected) << c.reference;
    }
}

TEST(ServerPageDocument, LeavesJumpsInsideThePageAsTheyAre) {
    // The blank before "#part-2" is there on purpose: the reference has to be trimmed before it
    // can be recognised as a jump, and it is written without the blank.
    const ServerPageDocument document("<a href=\" #part-2\">down</a><p id=\"part-2\">there</p>", kPage);
    EXPECT_TRUE(document.links().empty());
    const ReadBack read = readBack(document.written({}));
    // The three are the meta's charset, the link's href and the paragraph's id, in document order,
    // so index 1 is the link. This must be an ASSERT, as the lines below index into the vector.
    ASSERT_EQ(read.attributes.size(), 3u);
    EXPECT_EQ(read.attributes[1].element, "a");
    EXPECT_EQ(read.attributes[1].name, "href");
    EXPECT_EQ(read.attributes[1].value, "#part-2");
}

TEST(ServerPageDocument, ResolvesNothingAgainstAPageAddressThatIsNoWebAddress) {
    // With no web address to start from, the relative "g" and the form without an action have
    // nowhere to lead. The second link is complete in itself and still counts.
    const ServerPageDocument document("<a href=\"g\">g</a><a href=\"http://a/g\">a</a><form></form>",
                                      "about:blank");
    EXPECT_EQ(document.links(), std::vector<std::string>{"http://a/g"});
    EXPECT_TRUE(document.forms().empty());
}

TEST(ServerPageDocument, WritesEachPicturesSourceAndNoneWhereItIsMissing) {
    const ServerPageDocument document(
        "<img src=\"/a.png\" alt=\"a\"><img src=\"/b.png\" alt=\"b\"><img src=\"/c.png\" alt=\"c\">"
        "<img src=\"/a.png\" alt=\"a2\"><img src=\"javascript:x\" alt=\"j\"><img alt=\"none\">",
        kPage);
    // Six images give three addresses: /a.png is used twice, one reference is no web address and
    // one image has no src. The order has to be certain before the sources are handed over by
    // position.
    ASSERT_EQ(document.pictures(),
              (std::vector<std::string>{"http://127.0.0.1:8780/a.png", "http://127.0.0.1:8780/b.png",
                                        "http://127.0.0.1:8780/c.png"}));
    // The second has an empty source and the third none at all; a source
    // is written as an attribute value, whatever it holds.
    const std::string written = document.written({"data:a\"><script>x</script>\xFF", ""});
    const ReadBack read = readBack(written);
    std::vector<std::string> pictures;
    for (const WrittenAttribute& attribute : read.attributes) {
        if (attribute.element == "img") pictures.push_back(attribute.name + "=" + attribute.value);
    }
    // The source follows the page's own attributes, so alt comes before src. The byte \xFF is not
    // valid UTF-8 and turns into U+FFFD, the bytes EF BF BD. Images without a source keep their
    // alt text and get no src at all.
    EXPECT_EQ(pictures, (std::vector<std::string>{
                            "alt=a", "src=data:a\"><script>x</script>\xEF\xBF\xBD", "alt=b", "alt=c",
                            "alt=a2", "src=data:a\"><script>x</script>\xEF\xBF\xBD", "alt=j", "alt=none"}));
    EXPECT_TRUE(isUtf8(written));
    // The quote and angle brackets in the source must stay inside the attribute value. If they
    // were written unescaped, the parser would find a script element here.
    EXPECT_EQ(std::count(read.elements.begin(), read.elements.end(), "script"), 0);
}

// The one thing a page's style sheet can still read is an attribute: none of
// them holds anything of where a link or a form leads.
TEST(ServerPageDocument, NoWrittenAttributeHoldsAnythingOfALinksAddress) {
    const ServerPageDocument document(
        "<a href=\"/secret-path/one?token=s3cr3t\" class=\"c\" title=\"t\">one</a>"
        "<a href=\"http://127.0.0.1:8780/secret-path/two\" id=\"i\">two</a>"
        "<form action=\"/secret-form?token=s3cr3t\" name=\"f\"><input name=\"n\" value=\"v\"></form>"
        "<img src=\"/secret-picture.png\" alt=\"p\">",
        kPage);
    // The addresses must really have been collected. If the links and forms had been lost, the
    // search below would pass with nothing to find.
    ASSERT_EQ(document.links().size(), 2u);
    ASSERT_EQ(document.forms().size(), 1u);
    const ReadBack read = readBack(document.written({}));
    ASSERT_FALSE(read.attributes.empty());
    for (const WrittenAttribute& attribute : read.attributes) {
        // The first two strings come from the references in the page, the rest from the page's own
        // address, against which the relative ones were resolved.
        for (const char* secret : {"secret", "s3cr3t", "127.0.0.1", "8780", "escrow", "10086"}) {
            EXPECT_EQ(attribute.value.find(secret), std::string::npos)
                << attribute.name << "=" << attribute.value;
        }
    }
}

// Method, enctype and type are trimmed and lowered before they are judged: " POST " is written as
// "post" and "Text/Plain" as "text/plain". Values outside the known ones, such as "fancy", "menu",
// "dialog" and "application/json", are left out, so the browser falls back to its default.
TEST(ServerPageDocument, KeepsWhatAFormSends) {
    const ServerPageDocument document(
        "<form METHOD=\" POST \" enctype=\"Text/Plain\" accept-charset=\"gbk\" autocomplete=off novalidate>"
        "<input type=\"password\" name=\"p\" maxlength=\"6\" required pattern=\"[0-9]*\" "
        "placeholder=\"密码\">"
        "<input type=\"checkbox\" name=\"c\" checked><input type=\"fancy\" name=\"t\">"
        "<textarea name=\"a\" rows=\"2\">\nline &lt;b&gt;</textarea>"
        "<button type=\"reset\">r</button><button type=\"menu\">m</button></form>"
        "<form method=\"dialog\" enctype=\"application/json\"></form>",
        kPage);
    EXPECT_EQ(document.forms(), (std::vector<std::string>{kPage, kPage}));
    const std::string written = document.written({});
    // The strings here are exact, so they also fix the order: the page's own attributes first,
    // then action, method and enctype. An attribute without a value, like novalidate, is written
    // with an empty one.
    EXPECT_NE(
        written.find("<form accept-charset=\"gbk\" autocomplete=\"off\" novalidate=\"\" action=\"go/form/0\" "
                     "method=\"post\" enctype=\"text/plain\">"),
        std::string::npos)
        << written;
    // The type comes last for the same reason, although the page gives it first.
    EXPECT_NE(written.find("<input name=\"p\" maxlength=\"6\" required=\"\" pattern=\"[0-9]*\" "
                           "placeholder=\"密码\" type=\"password\">"),
              std::string::npos)
        << written;
    // Without its unknown type this is a plain text field, which is also how a browser treats a
    // type it does not know.
    EXPECT_NE(written.find("<input name=\"t\">"), std::string::npos) << written;
    EXPECT_NE(written.find("<button type=\"reset\">r</button><button>m</button>"), std::string::npos)
        << written;
    // Neither the method nor the enctype of the second form is kept, so only its number remains.
    EXPECT_NE(written.find("<form action=\"go/form/1\"></form>"), std::string::npos) << written;
    // A text area's text as the page wrote it, its first line break too
    // (which the browser drops from the page and from what is written alike).
    EXPECT_NE(written.find("<textarea name=\"a\" rows=\"2\">\nline &lt;b&gt;</textarea>"), std::string::npos)
        << written;
}

// A hundred thousand nested elements: the writer keeps to a bounded depth,
// and their text still shows.
TEST(ServerPageDocument, WritesAVeryDeepPageToABoundedDepth) {
    // The page is 1,100,009 bytes: a hundred thousand pairs of 5 and 6 bytes, and 9 for the text.
    const std::size_t count = 100000;
    const std::string html = repeated("<div>", count) + "deep text" + repeated("</div>", count);
    const ServerPageDocument document(html, kPage);
    const std::string written = document.written({});
    EXPECT_LE(written.size(), 2 * html.size());
    const ReadBack read = readBack(written);
    EXPECT_NE(read.text.find("deep text"), std::string::npos);
    // The two bounds belong together. The upper one keeps the nesting limited, with a little room
    // for html and body, and the lower one makes sure the divs were not simply thrown away to
    // reach it.
    EXPECT_LE(read.depth, 260u);
    EXPECT_GE(std::count(read.elements.begin(), read.elements.end(), "div"), 250);
}

// About a megabyte of formatting and paragraph tags nested wrong and never
// closed, which froze the browser's page as it was.
TEST(ServerPageDocument, WritesAMegabyteOfMisnestedTags) {
    // The pieces open different kinds of nesting: formatting around paragraphs, links inside
    // blocks, and forms and selects inside tables.
    for (const std::string& piece : {std::string("<b><i><p>"), std::string("<div><b><i><a href=x>"),
                                     std::string("<table><tr><td><b><font><form><select><option>")}) {
        // Dividing by the piece's length plus 2, for the "t " added to it, keeps every page near a
        // million bytes. "<b><i><p>" is 9 bytes, so it is repeated 1,000,000 / 11 = 90,909 times.
        const std::string html = repeated(piece + "t ", 1000000 / (piece.size() + 2)) + "the end";
        const ServerPageDocument document(html, kPage);
        const std::string written = document.written({});
        EXPECT_LE(written.size(), 4 * html.size()) << piece;
        const ReadBack read = readBack(written);
        // This text stands at the very end of the input, so finding it shows that the writer got
        // through the whole page.
        EXPECT_NE(read.text.find("the end"), std::string::npos) << piece;
        EXPECT_LE(read.depth, 260u) << piece;
        expectSafe(written, read);
    }
}

// A written page is never larger than a small multiple of the page, what
// ever it is made of: escapes, empty attributes, short links.
TEST(ServerPageDocument, WritesAtMostASmallMultipleOfThePage) {
    // Each piece grows in its own way: "&" becomes the five bytes of "&amp;", bare attributes gain
    // an empty value, and an unclosed "<b>" needs an end tag longer than itself.
    for (const std::string& piece :
         {std::string("&&&<>\""), std::string("<a href=x>"), std::string("<p a b c>"),
          std::string("<input checked>"), std::string("<b>")}) {
        const std::string html = repeated(piece, 20000);
        const ServerPageDocument document(html, kPage);
        // The factor covers growth with the input, and the 200 covers the fixed frame of doctype,
        // html, head and body, which is written whatever the size of the page.
        EXPECT_LE(document.written({}).size(), 6 * html.size() + 200) << piece;
    }
}

// libxml2 gives an element it does not know to be empty (or one left out)
// what follows it as children.
TEST(ServerPageDocument, KeepsWhatFollowsAnElementThatHoldsNothing) {
    // Single letters stand between the elements so that any text lost along with a dropped element
    // shows up as a gap in the alphabet.
    const ServerPageDocument document(
        "<p>a<wbr>b<br>c<embed src=\"x.swf\">d<source src=\"x.mp4\">e<track>f<keygen>g<hr>h"
        "<link rel=stylesheet href=\"x.css\">i<img src=\"x.png\">j<input name=q>k</p>",
        kPage);
    const std::string written = document.written({});
    // embed, source, track, keygen and link are gone, yet the text after them stays, run together
    // as "cdefg" and "hi". The elements that are kept have no end tag, and the image has no src
    // because no source was passed.
    EXPECT_NE(written.find("<p>a<wbr>b<br>cdefg<hr>hi<img>j<input name=\"q\">k</p>"), std::string::npos)
        << written;
}

TEST(ServerPageDocument, WritesAnEmptyPage) {
    const ServerPageDocument document("", kPage);
    const std::string written = document.written({});
    // Compared in full: even without any content the result is a complete page that declares its
    // charset.
    EXPECT_EQ(written, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body></body></html>");
}

// Has the variadic form libxml2 requires of a generic error handler. The first argument is the
// context pointer given at registration, here the counter to raise.
void countMessage(void* count, const char*, ...) {
    ++*static_cast<int*>(count);
}

// libxml2's complaints about a broken page go nowhere, and whatever handler
// the thread had is back after the parse.
TEST(ServerPageDocument, KeepsLibxmlErrorsOutOfTheThreadsHandler) {
    int messages = 0;
    // Must be installed before the document is made, since the test is about what the parse does
    // to a handler already in place.
    xmlSetGenericErrorFunc(&messages, countMessage);
    // Broken in two ways, with bytes that do not fit the charset and with stray or unfinished
    // tags, so that both decoding and parsing have something to complain about.
    const ServerPageDocument document(gbk("<p>宝付授权 \x81\x20\xFF\xFE</p></div></b><p <<>"), kPage, "GBK");
    EXPECT_EQ(messages, 0);
    // Function and context are a pair, so both are compared: the right handler with a wrong
    // context would write through a wrong pointer.
    EXPECT_EQ(xmlGenericError, &countMessage);
    EXPECT_EQ(xmlGenericErrorContext, &messages);
    // Puts the default handler back, because `messages` ends with this test and a later error on
    // this thread would otherwise write to it. The checks above do not return early, so this line
    // is reached even when they fail.
    xmlSetGenericErrorFunc(nullptr, nullptr);
    EXPECT_NE(readBack(document.written({})).text.find("宝付授权"), std::string::npos);
}

// Pages are written on worker threads, two at once at times.
TEST(ServerPageDocument, WritesOnTwoThreadsAtOnce) {
    const std::string html = repeated("<p class=c><a href=\"/x\">x</a><b>y</i></p>", 2000);
    // Made before the second thread starts, so the later results are compared with one produced
    // alone.
    const std::string expected = ServerPageDocument(html, kPage).written({});
    std::string first, second;
    // Each thread builds and writes a document of its own, so the two share only the input, which
    // neither changes. A difference in the output would point to state shared underneath.
    std::thread other([&] { first = ServerPageDocument(html, kPage).written({}); });
    second = ServerPageDocument(html, kPage).written({});
    // The join has to come before `first` is read, as the other thread writes to it until then.
    other.join();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

}  // namespace
}  // namespace server_page_document_test
}  // namespace frontend
