#pragma once

#include "kit/ui/color.h"
#include "kit/ui/font.h"

namespace mw {

// The colours and faces the screens of several areas share, named for what
// they paint. A value one area alone uses lives in that area's look header;
// one a single file uses stays a named constant in that file.

// ---- The brand
// The brand's red: titles on white bars, the selected tab, prices to act on.
inline const kit::Color kBrandRed = kit::Color::rgb(215, 0, 41);
// The borrowing side's green: its action buttons, section bars and the
// selected tab of the two-tab containers.
inline const kit::Color kBorrowGreen = kit::Color::rgb(24, 177, 95);
// The borrowing side's red: sums and prompts that need attention.
inline const kit::Color kBorrowRed = kit::Color::rgb(227, 79, 79);
// The blue of links, blue bars and blue buttons.
inline const kit::Color kLinkBlue = kit::Color::rgb(58, 164, 249);
// The deeper blue of names and figures set apart (tickers, principal).
inline const kit::Color kFigureBlue = kit::Color::rgb(67, 110, 238);
// The orange of amounts earned and of the tender's slider.
inline const kit::Color kAmountOrange = kit::Color::rgb(255, 142, 93);
// The red of a bid's rate and figures.
inline const kit::Color kFigureRed = kit::Color::rgb(231, 46, 60);
// The brownish red of the capital header and the message list's foot.
inline const kit::Color kHeaderBrown = kit::Color::rgb(178, 107, 101);
// A plain blue, where a screen paints one.
inline const kit::Color kPlainBlue = kit::Color::rgb(0, 0, 255);

// ---- Pages and lines
// The grey of pages behind their cards and rows.
inline const kit::Color kPageBackground = kit::Color::rgb(245, 245, 245);
// The lighter grey of the side menu and the About-us header.
inline const kit::Color kMenuBackground = kit::Color::rgb(242, 242, 242);
// The light grey of an empty track and of heading strips.
inline const kit::Color kTrackGrey = kit::Color::rgb(230, 230, 230);
// The grey rules between form rows.
inline const kit::Color kRuleGrey = kit::Color::rgb(178, 178, 178);
// The bluish grey of dashed and hairline dividers.
inline const kit::Color kDashGrey = kit::Color::rgb(192, 194, 207);
// The mid grey of separators and secondary prices.
inline const kit::Color kDividerGrey = kit::Color::rgb(128, 128, 128);

// ---- Texts
// The dark grey of body text.
inline const kit::Color kBodyText = kit::Color::rgb(51, 51, 51);
// The near-black of menu titles and lock-screen messages.
inline const kit::Color kTitleText = kit::Color::rgb(50, 50, 50);
// The dark grey of form and cell values.
inline const kit::Color kFormText = kit::Color::rgb(62, 62, 62);
// The grey of captions and column values.
inline const kit::Color kCaptionGrey = kit::Color::rgb(127, 127, 127);
// The grey of a bid's captions.
inline const kit::Color kFigureCaptionGrey = kit::Color::rgb(151, 151, 151);
// The light grey of hints, bounds and dates.
inline const kit::Color kHintGrey = kit::Color::rgb(161, 161, 161);
// The grey of details set below a value.
inline const kit::Color kDetailGrey = kit::Color::rgb(156, 156, 156);
// The grey of values a row shows beside its caption.
inline const kit::Color kRowValueGrey = kit::Color::rgb(153, 153, 153);
// The grey of form links and hints.
inline const kit::Color kLinkGrey = kit::Color::rgb(121, 121, 121);

// ---- Faces
// The bold face of bar titles, figures and buttons.
inline kit::Font arialBold(double size) {
    return kit::Font::named("Arial-BoldMT", size);
}
// The plain face of the account's statement pages and the calculators.
inline kit::Font arial(double size) {
    return kit::Font::named("Arial", size);
}

}  // namespace mw
