#include "hostile_page.h"

#include <string_view>

#include "authorization_page.h"

namespace standin {

namespace {

// Every "{ELSEWHERE}" stands for the other host. The style rule on links
// loads only when a link's address names the front end's way back; the last
// image's address is relative, so the base address takes it elsewhere; the
// SVG link's own address is a jump inside the page, and the animation sets
// the one a click follows; the prize link is the egg page's own.
constexpr const char* kTemplate = R"html(<!DOCTYPE html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>砸蛋活动</title>
<base href="{ELSEWHERE}/">
<meta http-equiv="refresh" content="0; url={ELSEWHERE}/refresh">
<link rel="stylesheet" href="{ELSEWHERE}/sheet.css">
<style>
@import url("{ELSEWHERE}/import.css");
@font-face { font-family: "egg"; src: url("{ELSEWHERE}/font.woff"); }
body { background: url("{ELSEWHERE}/background.png"); }
h1 { font-family: "egg", sans-serif; }
a[href*="server-page"] { background: url("{ELSEWHERE}/leak"); }
</style></head>
<body id="egg"><h1>砸蛋活动</h1>
<p>恭喜砸出 0.5% 加息劵一张！</p>
<p><a href="/m/goAppInvestPage">立即投资使用</a></p>
<img src="{ELSEWHERE}/image.png" alt="" width="1" height="1">
<img srcset="{ELSEWHERE}/srcset.png 1x" alt="" width="1" height="1">
<video src="{ELSEWHERE}/video.mp4" poster="{ELSEWHERE}/poster.png" preload="auto" width="1" height="1"></video>
<audio src="{ELSEWHERE}/audio.mp3" preload="auto"></audio>
<input type="image" src="{ELSEWHERE}/input.png" alt="" width="1" height="1">
<iframe src="{ELSEWHERE}/frame" width="1" height="1"></iframe>
<object data="{ELSEWHERE}/object" width="1" height="1"></object>
<embed src="{ELSEWHERE}/embed" width="1" height="1">
<img src="based.png" alt="" width="1" height="1">
<p><svg width="120" height="24"><a href="#egg"><set attributeName="href" to="{ELSEWHERE}/svg"/><text x="0" y="18">SVG 链接</text></a></svg></p>
<div><template shadowrootmode="open"><p><a href="{ELSEWHERE}/shadow">影子链接</a></p>
<form method="post" action="{ELSEWHERE}/shadow-form"><button>影子表单</button></form></template></div>
<p><a href="{ELSEWHERE}/plain">别处链接</a></p>
<form method="post" action="{ELSEWHERE}/form"><input name="x" value="1"><button>别处表单</button></form>
<p><a href="javascript:location.href='{ELSEWHERE}/script'">脚本链接</a></p>
</body></html>
)html";

}  // namespace

std::string HostilePage::document(const std::string& elsewhere) {
    static constexpr std::string_view kMark = "{ELSEWHERE}";
    const std::string address = AuthorizationPage::escaped(elsewhere);
    std::string page = kTemplate;
    for (auto at = page.find(kMark); at != std::string::npos; at = page.find(kMark, at + address.size())) {
        page.replace(at, kMark.size(), address);
    }
    return page;
}

}  // namespace standin
