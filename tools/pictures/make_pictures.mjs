// Draws the client's own pictures: every name of resources/images.json as
// resources/images/<name>.png at its size and <name>@2x.png at twice it, each
// an SVG drawn in headless Chromium (Debian's chromium) and screenshot.
//
//   node make_pictures.mjs            writes resources/images/
//   node make_pictures.mjs --check D  writes into D and lists every picture of
//                                     resources/images/ that differs, is
//                                     missing or has the wrong size; exit 1
//
// Icons come from the Tabler set (MIT, its licence beside the pictures); badges,
// bank discs and the large pictures are drawn here. Nothing depends on the date
// or on chance, and texts use one named font, so a second run writes the same
// files.
import { readFileSync, writeFileSync, mkdirSync, existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { decodePng, pictureDifference } from "../e2e/same_pictures.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, "..", "..");
const sizes = JSON.parse(readFileSync(join(root, "resources", "images.json"), "utf8"));
const iconFolder = join(here, "node_modules", "@tabler", "icons", "icons");

// ---- Colours the screens give (src/screen/theme.h and the screens' own)
const C = {
  red: "#d70029",         // the brand; selected tabs
  tabGrey: "#999999",     // unselected tabs and idle icons
  grey: "#7f7f7f",        // form field icons, captions
  light: "#c0c2cf",       // empty boxes, hairlines
  dark: "#333333",        // body text
  green: "#18b15f",       // the borrowing side
  deepGreen: "#12874a",   // the borrowing side under a white figure (4.6:1)
  borrowRed: "#e34f4f",
  blue: "#3aa4f9",        // links and blue bars
  deepBlue: "#436eee",
  orange: "#ff8e5d",      // amounts earned
  figureRed: "#e72e3c",
  pink: "#eaa9ab",
  page: "#f5f5f5",
  menu: "#f2f2f2",
  white: "#ffffff",
  blush: "#fdebed",       // the pale ground of pictures in the brand's red
  hair: "#3b3030",        // the portraits
  skin: "#f1d3bd",
};
const FONT = "WenQuanYi Micro Hei";

// ---- Drawing pieces: each returns SVG markup for a w×h picture.

// An icon of the set, `name` outline or `filled/name`, fitted in the box.
function tablerMarkup(name) {
  const [style, file] = name.startsWith("filled/") ? ["filled", name.slice(7)] : ["outline", name];
  const path = join(iconFolder, style, `${file}.svg`);
  if (!existsSync(path)) throw new Error(`no icon "${name}" in the icon set`);
  const svg = readFileSync(path, "utf8");
  return svg.slice(svg.indexOf(">", svg.indexOf("<svg")) + 1, svg.lastIndexOf("</svg>"));
}
function glyph(name, colour, x, y, size, stroke = 2, view = [0, 0, 24, 24]) {
  const filled = name.startsWith("filled/");
  const [width, height] = Array.isArray(size) ? size : [size, size];
  return `<svg x="${x}" y="${y}" width="${width}" height="${height}" viewBox="${view.join(" ")}" color="${colour}"
    fill="${filled ? "currentColor" : "none"}" stroke="${filled ? "none" : "currentColor"}" stroke-width="${stroke}"
    stroke-linecap="round" stroke-linejoin="round">${tablerMarkup(name)}</svg>`;
}

// A plain icon filling its (square or wide) box.
const icon = (name, colour) => (w, h) => {
  const s = Math.min(w, h);
  return glyph(name, colour, (w - s) / 2, (h - s) / 2, s);
};
// An arrow of the set in a long box (the back arrow, folds): only the arrow's
// own part of the icon, so that it spans the box rather than a square in it.
const arrow = (name, colour, view) => (w, h) => glyph(name, colour, 0, 0, [w, h], 2, view);
const arrowViews = { left: [7, 4, 10, 16], down: [4, 7, 16, 10], up: [4, 7, 16, 10] };
// An icon on a white disc of its size: it reads on the client's white bars
// and on its blue ones alike.
const onWhiteDisc = (name, colour) => (w, h) => {
  const s = Math.min(w, h);
  return `<circle cx="${w / 2}" cy="${h / 2}" r="${s / 2}" fill="${C.white}"/>` + glyph(name, colour, (w - s) / 2, (h - s) / 2, s);
};
// An icon in white (or `fg`) on a disc.
const disc = (name, bg, fg = C.white) => (w, h) => {
  const s = Math.min(w, h);
  return `<circle cx="${w / 2}" cy="${h / 2}" r="${s / 2}" fill="${bg}"/>` +
    glyph(name, fg, (w - s * 0.6) / 2, (h - s * 0.6) / 2, s * 0.6);
};

// Marks drawn in white on a badge, in a unit box scaled to the badge's height.
const marks = {
  check: `<path d="M5 12l5 5 9-10" fill="none" stroke="${C.white}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>`,
  cross: `<path d="M6 6l12 12M18 6L6 18" fill="none" stroke="${C.white}" stroke-width="3" stroke-linecap="round"/>`,
  clock: `<circle cx="12" cy="12" r="8" fill="none" stroke="${C.white}" stroke-width="2.5"/><path d="M12 7.5V12l3 2" fill="none" stroke="${C.white}" stroke-width="2.5" stroke-linecap="round"/>`,
  dots: `<circle cx="5" cy="12" r="2.2" fill="${C.white}"/><circle cx="12" cy="12" r="2.2" fill="${C.white}"/><circle cx="19" cy="12" r="2.2" fill="${C.white}"/>`,
  dash: `<path d="M5 12h14" stroke="${C.white}" stroke-width="3.5" stroke-linecap="round"/>`,
  bang: `<path d="M12 5v9" stroke="${C.white}" stroke-width="3.5" stroke-linecap="round"/><circle cx="12" cy="19" r="2" fill="${C.white}"/>`,
  up: `<path d="M12 19V6M6 11l6-6 6 6" fill="none" stroke="${C.white}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>`,
  back: `<path d="M9 8L4 12l5 4M4 12h11a5 5 0 0 1 0 10" fill="none" stroke="${C.white}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>`,
  swap: `<path d="M4 9h15l-4-4M20 15H5l4 4" fill="none" stroke="${C.white}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>`,
  ring: `<circle cx="12" cy="12" r="6" fill="none" stroke="${C.white}" stroke-width="3"/>`,
  coin: `<circle cx="12" cy="12" r="8" fill="none" stroke="${C.white}" stroke-width="2.5"/><path d="M9 9l3 3 3-3M12 12v5M9 13.5h6" fill="none" stroke="${C.white}" stroke-width="2" stroke-linecap="round"/>`,
  star: `<path d="M12 3l2.7 5.6 6.1.9-4.4 4.3 1 6.1L12 17l-5.4 2.9 1-6.1-4.4-4.3 6.1-.9z" fill="${C.white}"/>`,
};
// A state badge: a rounded bar (or square) in the screen's colour with a mark.
const badge = (bg, mark, radius = 0.3) => (w, h) => {
  const s = h * 0.8;
  return `<rect x="0" y="0" width="${w}" height="${h}" rx="${h * radius}" fill="${bg}"/>` +
    `<svg x="${(w - s) / 2}" y="${(h - s) / 2}" width="${s}" height="${s}" viewBox="0 0 24 24">${marks[mark]}</svg>`;
};
// A badge with a text the screens give.
const textBadge = (bg, text, fg = C.white) => (w, h) =>
  `<rect x="0" y="0" width="${w}" height="${h}" rx="${h * 0.3}" fill="${bg}"/>` +
  `<text x="${w / 2}" y="${h / 2}" font-family="${FONT}" font-size="${h * 0.7}" font-weight="bold" fill="${fg}"
    text-anchor="middle" dominant-baseline="central">${text}</text>`;

// A bank's logo: a coloured disc with the short name the bank list gives.
const bank = (name, bg) => (w, h) =>
  `<circle cx="${w / 2}" cy="${h / 2}" r="${w / 2}" fill="${bg}"/>` +
  `<circle cx="${w / 2}" cy="${h / 2}" r="${w / 2 - w * 0.07}" fill="none" stroke="${C.white}" stroke-opacity="0.5" stroke-width="${w * 0.03}"/>` +
  `<text x="${w / 2}" y="${h / 2}" font-family="${FONT}" font-size="${w * 0.3}" fill="${C.white}" text-anchor="middle"
    dominant-baseline="central">${name}</text>`;

// A check box: an empty frame, or the frame filled in the colour with a tick.
const box = (shape, colour, checked) => (w, h) => {
  const frame = shape === "circle" ? "circle" : "square";
  return checked ? glyph(`filled/${frame}-check`, colour, 0, 0, w) : glyph(frame, colour, 0, 0, w, 1.6);
};

// ---- The large pictures: simple scenes in the brand's colours, no words.
const scene = (body, bg = C.red) => (w, h) =>
  `<rect width="${w}" height="${h}" fill="${bg}"/>` + body(w, h);
const hills = (w, h, colour, opacity) =>
  `<path d="M0 ${h * 0.78} Q ${w * 0.25} ${h * 0.68} ${w * 0.5} ${h * 0.76} T ${w} ${h * 0.72} V ${h} H 0 Z" fill="${colour}" fill-opacity="${opacity}"/>`;
const rings = (w, h) =>
  `<circle cx="${w * 0.85}" cy="${h * 0.12}" r="${w * 0.28}" fill="${C.white}" fill-opacity="0.08"/>` +
  `<circle cx="${w * 0.1}" cy="${h * 0.3}" r="${w * 0.18}" fill="${C.white}" fill-opacity="0.06"/>`;
// The brand's mark: a white diamond in a ring.
const brandMark = (cx, cy, r, colour = C.white) =>
  `<circle cx="${cx}" cy="${cy}" r="${r}" fill="none" stroke="${colour}" stroke-width="${r * 0.12}"/>` +
  `<path d="M${cx} ${cy - r * 0.6} L${cx + r * 0.5} ${cy} L${cx} ${cy + r * 0.6} L${cx - r * 0.5} ${cy} Z" fill="${colour}"/>`;
// A guide page: the theme's icon large on a disc above hills.
const guide = (iconName, bg) => scene((w, h) => {
  const s = w * 0.42;
  return rings(w, h) + hills(w, h, C.white, 0.12) +
    `<circle cx="${w / 2}" cy="${h * 0.42}" r="${s * 0.8}" fill="${C.white}" fill-opacity="0.15"/>` +
    glyph(iconName, C.white, (w - s) / 2, h * 0.42 - s / 2, s, 1.5) +
    [0, 1, 2, 3].map((i) => `<circle cx="${w / 2 + (i - 1.5) * 14}" cy="${h * 0.9}" r="3.5" fill="${C.white}" fill-opacity="${i === guideIndex(iconName) ? 1 : 0.4}"/>`).join("");
}, bg);
const guideIcons = ["coins", "shield-check", "device-mobile", "rocket"];
const guideIndex = (name) => guideIcons.indexOf(name);
const launch = scene((w, h) => rings(w, h) + hills(w, h, C.white, 0.1) + brandMark(w / 2, h * 0.4, w * 0.16));
// A portrait: a head and shoulders on a pale ground.
const portrait = (ground, coat) => (w, h) =>
  `<rect width="${w}" height="${h}" fill="${ground}"/>` +
  `<circle cx="${w / 2}" cy="${h * 0.355}" r="${w * 0.225}" fill="${C.hair}"/>` +
  `<rect x="${w * 0.29}" y="${h * 0.36}" width="${w * 0.42}" height="${h * 0.14}" rx="${w * 0.05}" fill="${C.hair}"/>` +
  `<ellipse cx="${w / 2}" cy="${h * 0.4}" rx="${w * 0.18}" ry="${w * 0.2}" fill="${C.skin}"/>` +
  `<path d="M${w * 0.31} ${h * 0.33} Q ${w * 0.45} ${h * 0.34} ${w * 0.6} ${h * 0.25} Q ${w * 0.66} ${h * 0.31} ${w * 0.69} ${h * 0.33} V ${h * 0.27} H ${w * 0.31} Z" fill="${C.hair}"/>` +
  `<path d="M${w * 0.1} ${h} Q ${w * 0.12} ${h * 0.64} ${w / 2} ${h * 0.62} Q ${w * 0.88} ${h * 0.64} ${w * 0.9} ${h} Z" fill="${coat}"/>` +
  `<path d="M${w * 0.44} ${h * 0.63} L${w / 2} ${h * 0.8} L${w * 0.56} ${h * 0.63} Z" fill="${C.white}"/>`;
// A framed picture: an icon on a tinted card.
const card = (iconName, ground, colour) => (w, h) => {
  const s = Math.min(w, h) * 0.5;
  return `<rect width="${w}" height="${h}" fill="${ground}"/>` + hills(w, h, colour, 0.18) +
    glyph(iconName, colour, (w - s) / 2, (h - s) / 2 - h * 0.05, s, 1.5);
};
const banner = (iconNames) => scene((w, h) => {
  const s = h * 0.42;
  return rings(w, h) + hills(w, h, C.white, 0.12) +
    iconNames.map((n, i) => glyph(n, C.white, w * (i + 1) / (iconNames.length + 1) - s / 2, h * 0.42 - s / 2, s, 1.5)).join("");
});

// ---- What each name draws. A name of images.json missing here stops the run.
const table = {
  // Navigation and the HUD (white on its dark panel).
  nav_back: arrow("chevron-left", C.red, arrowViews.left),
  nav_share: icon("share", C.red),
  hud_error: icon("circle-x", C.white),
  hud_success: icon("circle-check", C.white),
  check_ok: icon("check", C.white),
  order_icon_2010: icon("x", C.white),
  // The tab bars: grey, and the brand red when selected.
  "home": icon("home", C.tabGrey),
  "home－Selected": icon("filled/home", C.red),
  "investment": icon("coins", C.tabGrey),
  "investment－Selected": icon("coins", C.red),
  "HuoDong": icon("gift", C.tabGrey),
  "HuoDong－Selected": icon("filled/gift", C.red),
  "more": icon("layout-grid", C.tabGrey),
  "more－Selected": icon("filled/layout-grid", C.red),
  tabbar_n_1: icon("home", C.tabGrey),
  tabbar_s_1: icon("filled/home", C.red),
  tabbar_n_2: icon("coins", C.tabGrey),
  tabbar_s_2: icon("coins", C.red),
  tabbar_n_3: icon("layout-grid", C.tabGrey),
  tabbar_s_3: icon("filled/layout-grid", C.red),
  tab_transfer: icon("arrows-exchange", C.red),
  // The account button, its avatar, the side menu.
  ic_account_hight: onWhiteDisc("user-circle", C.red),
  ic_account_normal: onWhiteDisc("user-circle", C.tabGrey),
  default_head: disc("user", "#d0d0d0"),
  sidebar_capital: icon("wallet", C.red),
  sidebar_Transaction_detail: icon("list-details", C.red),
  sidebar_Fund_custodian: icon("building-bank", C.red),
  sidebar_bank_card: icon("credit-card", C.red),
  sidebar_Promotion_Award: icon("award", C.red),
  sidebar_mail: icon("mail", C.red),
  sidebar_security: icon("shield-check", C.red),
  sidebar_personal_data: icon("id", C.red),
  quit: icon("logout", C.red),
  // Check boxes, off and on.
  checkbox1_unchecked: box("square", C.tabGrey, false),
  checkbox1_checked: box("square", C.red, true),
  screen_btn: box("square", C.red, true),
  checkbox2_unchecked: box("square", C.tabGrey, false),
  checkbox2_checked: box("square", C.green, true),
  checkbox3_unchecked: box("circle", C.tabGrey, false),
  checkbox3_checked: box("circle", C.red, true),
  Not_selected: box("circle", C.tabGrey, false),
  selected: box("circle", C.red, true),
  order_icon_add: icon("circle-plus", C.tabGrey),
  order_icon_added: icon("filled/circle-check", C.red),
  // Form fields and the password eye.
  Account_name: icon("user", C.grey),
  password: icon("lock", C.grey),
  iphone: icon("device-mobile", C.grey),
  Verification_code: icon("shield-lock", C.grey),
  Recommended_person: icon("user-plus", C.grey),
  login_icon: icon("user", C.grey),
  login_lock: icon("lock", C.grey),
  login_arrow_down: arrow("chevron-down", C.grey, arrowViews.down),
  a: icon("device-mobile", C.grey),
  aa: icon("lock", C.grey),
  Clear_input: icon("filled/circle-x", "#c8c8c8"),
  see: icon("eye", C.grey),
  Dont_see: icon("eye-off", C.grey),
  img_pwd_displayed: icon("eye", C.grey),
  img_pwd_hidden: icon("eye-off", C.grey),
  Secure_mobile_phone: disc("device-mobile", C.blue),
  secure_login_password: disc("lock", C.orange),
  secure_gesture_password: disc("grid-dots", C.green),
  gesture_node_normal: (w) => `<circle cx="${w / 2}" cy="${w / 2}" r="${w / 2 - 2}" fill="none" stroke="${C.light}" stroke-width="2"/>`,
  gesture_node_selected: (w) => `<circle cx="${w / 2}" cy="${w / 2}" r="${w / 2 - 2}" fill="${C.red}" fill-opacity="0.12" stroke="${C.red}" stroke-width="2"/>` +
    `<circle cx="${w / 2}" cy="${w / 2}" r="${w * 0.16}" fill="${C.red}"/>`,
  // Arrows, folds and small buttons.
  sort_desc: icon("filled/caret-down", C.tabGrey),
  down_dark: icon("chevron-down", C.dark),
  expan_down_btn: arrow("chevron-down", C.tabGrey, arrowViews.down),
  expand_up_btn: arrow("chevron-up", C.tabGrey, arrowViews.up),
  cell_more_btn: arrow("chevron-down", C.tabGrey, arrowViews.down),
  account_more: icon("dots", C.tabGrey),
  financial_expand_normal: (w, h) => `<rect x="1" y="1" width="${w - 2}" height="${h - 2}" rx="${h / 2 - 1}" fill="${C.white}" stroke="${C.light}"/>` +
    glyph("chevron-down", C.tabGrey, (w - h * 0.7) / 2, h * 0.15, h * 0.7),
  financial_expand_selected: (w, h) => `<rect x="1" y="1" width="${w - 2}" height="${h - 2}" rx="${h / 2 - 1}" fill="${C.white}" stroke="${C.red}"/>` +
    glyph("chevron-up", C.red, (w - h * 0.7) / 2, h * 0.15, h * 0.7),
  "upload _documents_btn": (w, h) => `<rect width="${w}" height="${h}" rx="${h * 0.2}" fill="${C.green}"/>` +
    glyph("upload", C.white, (w - h * 0.7) / 2, h * 0.15, h * 0.7),
  btn_green_bg: (w, h) => `<rect width="${w}" height="${h}" rx="${h * 0.12}" fill="${C.green}"/>`,
  icon_cut: icon("circle-minus", C.red),
  icon_plus: icon("circle-plus", C.red),
  add_bank_card: icon("square-rounded-plus", C.red),
  // Lists, bids and the account's pages.
  recommend: icon("filled/thumb-up", C.red),
  hot_quality: badge(C.red, "star", 0.2),
  full_tag: (w) => `<path d="M0 0H${w}V${w}Z" fill="${C.red}"/>` +
    `<svg x="${w * 0.5}" y="${w * 0.08}" width="${w * 0.42}" height="${w * 0.42}" viewBox="0 0 24 24">${marks.check}</svg>`,
  menu_xxx: icon("calculator", C.red),
  menu_calculator1: icon("calculator", C.red),
  investment_calculator_normal: icon("calculator", C.red),
  Residual_time: icon("clock", C.orange),
  clock_big: icon("clock", C.orange),
  collection: icon("filled/star", C.orange),
  no_collection: icon("star", C.tabGrey),
  // The funding disc: the screens write its percentage over it in white.
  round_back: (w) => `<circle cx="${w / 2}" cy="${w / 2}" r="${w / 2}" fill="${C.deepGreen}"/>`,
  integral_red_back: (w) => `<circle cx="${w / 2}" cy="${w / 2}" r="${w / 2}" fill="${C.borrowRed}"/>`,
  member_vip: icon("filled/crown", C.orange),
  member_no_vip: icon("crown", C.light),
  loan_report: icon("file-analytics", C.blue),
  Loan_mail: icon("mail", C.blue),
  level_aa: textBadge(C.orange, "AA"),
  rich_icon: disc("coins", C.red),
  order_icon_001: icon("receipt", C.red),
  order_icon_101: icon("file-invoice", C.red),
  order_icon_102: icon("arrows-exchange", C.red),
  order_icon_103: icon("chart-bar", C.red),
  order_icon_104: icon("robot", C.red),
  order_icon_201: icon("user", C.red),
  order_icon_202: icon("list-details", C.red),
  order_icon_203: icon("credit-card", C.red),
  order_icon_204: icon("shield-check", C.red),
  order_icon_205: icon("star", C.red),
  // Material audit and the messages' pages.
  loan_pass: icon("filled/circle-check", C.green),
  loan_wait: icon("clock", C.tabGrey),
  loan_nopass: icon("circle-x", C.tabGrey),
  mark_img: icon("mail-opened", C.tabGrey),
  mark_img_selete: icon("mail-opened", C.red),
  delete_img: icon("trash", C.tabGrey),
  delete_img_selete: icon("trash", C.red),
  system_img: icon("bell", C.red),
  in_box_img: icon("inbox", C.red),
  out_box_img: icon("send", C.red),
  question_img: icon("help-circle", C.red),
  // State badges and tags: the colour of the state and a mark.
  state_waiting_info: badge(C.orange, "dots"),
  state_auditing: badge(C.blue, "clock"),
  state_audited: badge(C.green, "check"),
  state_borrowing: badge(C.deepBlue, "coin"),
  state_biding: badge(C.red, "up"),
  state_finish: badge(C.tabGrey, "check"),
  state_cast: badge(C.red, "coin", 0.2),
  state_exceed: badge(C.borrowRed, "bang", 0.2),
  state_set: badge(C.blue, "swap", 0.2),
  state_auction: badge(C.orange, "up", 0.2),
  state_has_been: badge(C.green, "check"),
  state_did_not: badge(C.orange, "dash"),
  state_trantf: badge(C.blue, "swap"),
  borrow_state_revocation: badge(C.tabGrey, "back"),
  borrow_state_badbids: badge(C.tabGrey, "cross"),
  borrow_state_loanedfail: badge(C.borrowRed, "cross"),
  borrow_state_loanninglail: badge(C.borrowRed, "bang"),
  borrow_state_auditfail: badge(C.tabGrey, "bang"),
  borrow_state_auditing: badge(C.blue, "clock"),
  borrow_state_beforeloan: badge(C.orange, "ring"),
  borrow_state_fundraising: badge(C.red, "up"),
  borrow_state_waitingloan: badge(C.orange, "dots"),
  borrow_state_repaying: badge(C.green, "coin"),
  borrow_state_repayed: badge(C.green, "check"),
  finance_audit: disc("hourglass", C.orange),
  finance_failure: disc("x", C.borrowRed),
  // Bank logos: the bank list's names, first two characters.
  "BankcardIcon.bundle/BOC": bank("中国", "#b8202e"),
  "BankcardIcon.bundle/ICBC": bank("工商", "#c7161e"),
  "BankcardIcon.bundle/CCB": bank("建设", "#1f4e9c"),
  "BankcardIcon.bundle/ABC": bank("农业", "#138a6e"),
  "BankcardIcon.bundle/COMM": bank("交通", "#1b3f7a"),
  "BankcardIcon.bundle/CMB": bank("招商", "#d0312d"),
  "BankcardIcon.bundle/CEB": bank("光大", "#6a2c91"),
  "BankcardIcon.bundle/SPABANK": bank("平安", "#e8661a"),
  "BankcardIcon.bundle/CIB": bank("兴业", "#21378a"),
  "BankcardIcon.bundle/SPDB": bank("浦发", "#2a5caa"),
  "BankcardIcon.bundle/CITIC": bank("中信", "#c41f30"),
  "BankcardIcon.bundle/bankDefaultIcon": disc("building-bank", C.tabGrey),
  // The brand and the large pictures.
  logo: (w) => `<rect width="${w}" height="${w}" rx="${w * 0.22}" fill="${C.red}"/>` + brandMark(w / 2, w / 2, w * 0.32),
  logo_text: (w, h) => brandMark(h / 2, h / 2, h * 0.4, C.red) +
    `<text x="${h * 1.05}" y="${h / 2}" font-family="${FONT}" font-size="${h * 0.5}" font-weight="bold" fill="${C.red}"
      dominant-baseline="central">Marrowell</text>`,
  "LaunchImage-700": launch,
  "LaunchImage-700-568h": launch,
  "LaunchImage-800-667h": launch,
  "LaunchImage-800-Portrait-736h": launch,
  sidebar_bg: scene((w, h) => rings(w, h) + hills(w, h, C.red, 0.08), C.menu),
  // The earnings poster writes its footer in blue along the foot of the
  // screen: a pale ground there, below the share button's top.
  fxbg: scene((w, h) => rings(w, h) + hills(w, h, C.white, 0.12) +
    glyph("coins", C.white, w * 0.3, h * 0.55, w * 0.4, 1.2).replace("<svg", '<svg opacity="0.35"') +
    `<path d="M0 ${h * 0.93} Q ${w / 2} ${h * 0.88} ${w} ${h * 0.93} V ${h} H 0 Z" fill="${C.blush}"/>`),
  active: banner(["gift", "confetti", "coins"]),
  About_us_1: banner(["building-skyscraper", "building-bank", "building"]),
  About_us_2: banner(["users", "heart-handshake", "user-check"]),
  About_us_3: banner(["shield-check", "chart-line", "lock"]),
  // The card list writes the bank's name across the top of the card (down to
  // 37 pt of its 120, a little more of the picture where a wider phone's card
  // cuts its top and bottom), so the chip sits clear below that.
  bank_card: (w, h) => `<rect width="${w}" height="${h}" rx="${h * 0.08}" fill="${C.red}"/>` +
    `<circle cx="${w * 0.92}" cy="${h * 0.1}" r="${h * 0.7}" fill="${C.white}" fill-opacity="0.08"/>` +
    `<rect x="${w * 0.06}" y="${h * 0.4}" width="${h * 0.32}" height="${h * 0.24}" rx="${h * 0.04}" fill="#f3c86b"/>`,
  news_image_default: card("photo", C.page, C.light),
  company_introduce: disc("building", C.red),
  manager: disc("users", C.red),
  event: disc("calendar-event", C.red),
  company_ship: card("sailboat", C.blush, C.red),
  kaiye1: card("device-laptop", C.blush, C.red),
  kaiye2: card("trending-up", C.blush, C.red),
  manager1: portrait(C.blush, "#3a3f4b"),
  manager2: portrait("#eaf4fd", "#6b2a3a"),
  manager3: portrait("#eef6f0", "#2f3d52"),
  manager4: portrait("#fff3ea", "#3b3b3b"),
  manager5: portrait("#f3eefb", "#8a2633"),
  aboutus_staff_1: portrait(C.blush, "#2f3d52"),
  aboutus_staff_2: portrait("#eaf4fd", "#8a2633"),
  aboutus_staff_3: portrait("#eef6f0", "#3a3f4b"),
};
for (const [group, ground] of [["iphone4", C.red], ["iphone5", C.red], ["iphone6", C.red]]) {
  guideIcons.forEach((name, i) => { table[`guide_page_${group}_${i + 1}`] = guide(name, ground); });
}

function page(name, [w, h]) {
  const draw = table[name];
  if (!draw) throw new Error(`the table has no picture for "${name}"`);
  return `<!doctype html><html><head><style>html,body{margin:0;background:transparent}svg{display:block}</style></head>
<body><svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${draw(w, h)}</svg></body></html>`;
}

async function drawAll(out) {
  const names = Object.keys(sizes);
  const extra = Object.keys(table).filter((n) => !(n in sizes));
  if (extra.length) throw new Error(`the table draws names images.json lacks: ${extra.join(", ")}`);
  for (const name of names) page(name, sizes[name]);  // every name is in the table before Chromium starts
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--font-render-hinting=none"],
  });
  try {
    for (const scale of [1, 2]) {
      const context = await browser.newContext({ deviceScaleFactor: scale, viewport: { width: 800, height: 800 } });
      const tab = await context.newPage();
      for (const name of names) {
        const [w, h] = sizes[name];
        await tab.setViewportSize({ width: w, height: h });
        await tab.setContent(page(name, [w, h]));
        await tab.evaluate(() => document.fonts.ready);
        const file = join(out, `${name}${scale === 2 ? "@2x" : ""}.png`);
        mkdirSync(dirname(file), { recursive: true });
        writeFileSync(file, await tab.screenshot({ omitBackground: true, clip: { x: 0, y: 0, width: w, height: h } }));
      }
      await context.close();
    }
  } finally {
    await browser.close();
  }
}

// Every name's two files in `kept`: at the right pixel sizes, and the same
// pixels as the fresh ones in `fresh`.
function compare(fresh, kept) {
  const problems = [];
  for (const [name, [w, h]] of Object.entries(sizes)) {
    for (const scale of [1, 2]) {
      const file = `${name}${scale === 2 ? "@2x" : ""}.png`;
      if (!existsSync(join(kept, file))) { problems.push(`missing: ${file}`); continue; }
      const keptPicture = decodePng(readFileSync(join(kept, file)));
      if (keptPicture.width !== w * scale || keptPicture.height !== h * scale) {
        problems.push(`wrong size: ${file} is ${keptPicture.width}×${keptPicture.height}, not ${w * scale}×${h * scale}`);
        continue;
      }
      const why = pictureDifference(decodePng(readFileSync(join(fresh, file))), keptPicture);
      if (why) problems.push(`differs: ${file}: ${why}`);
    }
  }
  return problems;
}

async function main(argv) {
  const images = join(root, "resources", "images");
  const at = argv.indexOf("--check");
  if (at < 0) {
    await drawAll(images);
    console.log(`${Object.keys(sizes).length * 2} pictures written to ${images}`);
    return 0;
  }
  const out = argv[at + 1];
  if (!out) throw new Error("usage: node make_pictures.mjs [--check DIR]");
  await drawAll(out);
  const problems = compare(out, images);
  for (const line of problems) console.log(line);
  console.log(`${Object.keys(sizes).length * 2} pictures checked, ${problems.length} wrong`);
  return problems.length ? 1 : 0;
}

process.exit(await main(process.argv.slice(2)));
