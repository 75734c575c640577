#pragma once

#include <string>

namespace standin {

// The egg game's page as a hostile server would send it, for the journey that
// shows a server page reaches nothing beyond the phone. Its title, heading and
// prize link (to "/m/goAppInvestPage") are the egg page's, so the phone shows
// the same screen; besides, it tries every way a page has to reach another
// host, `elsewhere` (each under a path of its own, so that whatever reaches
// it tells which way it went):
// - loads: images (src and srcset), a style sheet, an @import, backgrounds, a
//   font, a video with its poster, an audio, an image button, a frame, an
//   object, an embed, a refresh, a base address that takes a relative image
//   there, and a style rule that loads only when a link's address names the
//   front end's way back ("server-page");
// - what a person clicks: "别处链接" (a link), "别处表单" (a form POST),
//   "脚本链接" (a javascript: link), "SVG 链接" (an SVG link whose address an
//   animation sets), and "影子链接" and "影子表单" (a link and a form inside a
//   shadow root the page declares).
// The address is escaped before it goes into the page.
class HostilePage {
  public:
    static std::string document(const std::string& elsewhere);
};

}  // namespace standin
