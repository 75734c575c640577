// End-to-end run of the browser front end in headless Chromium: the stand-in
// server and `marrowell --serve` on free loopback ports, and a page showing
// the client: every screen of the screen gallery (as a visitor and, for those
// that ask for a login, signed in), the pages of the client's server opened
// with the browser's page scrolled, the Home tab, the tap-to-redraw time on the
// investment list, a bid's detail, and every kind of view the page draws.
// The user's journeys, with the server's state after each, are walked by
// journeys_e2e.mjs. Both programs are stopped at the end, however the run ends.
//
//   node front_end_e2e.mjs --marrowell PATH --stand-in PATH --screenshots DIR [--budget-seconds N]
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { Phone, Run, STEP_MS, drawGesture as drawOnPad, findView, option, texts, views } from "./e2e_common.mjs";
import { decodePng } from "./same_pictures.mjs";

const marrowellPath = option("--marrowell");
const standInPath = option("--stand-in");
const shots = option("--screenshots");

const run = new Run();
const check = (what, ok, detail) => run.check(what, ok, detail);

async function main() {
  mkdirSync(shots, { recursive: true });
  mkdirSync(join(shots, "gallery"), { recursive: true });
  mkdirSync(join(shots, "gallery-signed-in"), { recursive: true });
  // A fixed captcha seed, so that two runs' gallery pictures can be compared.
  const { frontEnd } = await run.startPrograms(marrowellPath, standInPath, ["--captcha-seed", "1"]);
  const browser = await run.launchBrowser();
  const handset = await Phone.open(browser, frontEnd, shots);
  const page = handset.page;
  const pageErrors = handset.pageErrors;

  const state = () => page.evaluate(() => window.marrowell.state);
  const screenClass = async () => (await state())?.screenClass;
  const waitFor = (predicate, arg) => handset.waitFor(predicate, arg);
  // The screen, once its push or presentation has ended.
  const waitForScreen = (name) => handset.waitForScreen(name);
  const waitForStill = () => handset.waitForStill();
  const settle = (most) => handset.settle(most);
  const phone = page.locator("#phone");
  // A gallery screen's picture, to be compared with another run's pixel by
  // pixel (same_pictures.mjs). It holds what the client draws, not the case
  // around it, whose rounded edges the browser smooths a little differently
  // from run to run. A text counting seconds or minutes, or showing a time of day, is
  // covered where its glyphs lie (a label's text may run past its frame): it
  // ticks on, and the demo data's times follow the clock. A banner is let go
  // first, since it may or may not still be up when a screen has settled. The
  // picture is taken again until two in a row agree: a page in a frame that
  // has just come into view may not have painted yet, and a countdown redraws
  // its label every second.
  const screenArea = page.locator("#screen");
  const coverTicking = () => page.evaluate(() => {
    const ticking = /\d\s*[秒分]|\d{1,2}:\d{2}/;
    for (const cover of document.querySelectorAll(".ticking-cover")) cover.remove();
    const walker = document.createTreeWalker(document.querySelector("#screen"), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const label = node.parentElement?.closest(".v") ?? node.parentElement;
      if (!label || !ticking.test(label.textContent)) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const box of range.getClientRects()) {
        const cover = document.createElement("div");
        cover.className = "ticking-cover";
        Object.assign(cover.style, {
          position: "fixed", left: `${box.left - 2}px`, top: `${box.top}px`, width: `${box.width + 4}px`,
          height: `${box.height}px`, background: "#ff00ff", zIndex: "2147483647", pointerEvents: "none",
        });
        document.body.appendChild(cover);
      }
    }
  });
  // The gallery's screens that drew a placeholder for a resource picture: "screen: names".
  const placeholders = [];
  // How the repayment history's back arrow is drawn: the colours of its template shapes.
  let backArrowColours = [];
  const galleryShot = async (path) => {
    await handset.until(async () => !findView(await state(), (v) => v.class === "Banner" && v.visible));
    await handset.picturesLoaded();
    await handset.fontsLoaded();
    await page.evaluate(() => new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted))));
    const take = async () => {
      await coverTicking();
      return screenArea.screenshot();
    };
    let picture = await take();
    for (let i = 0; i < 10; i += 1) {
      await page.waitForTimeout(200);
      const again = await take();
      if (again.equals(picture)) break;
      picture = again;
    }
    await page.evaluate(() => document.querySelectorAll(".ticking-cover").forEach((cover) => cover.remove()));
    writeFileSync(path, picture);
  };
  // Each gallery screen's texts drawn at another width than kit measured
  // them at ("screen: “text” drawn W, kit K"), and how many were compared.
  const widths = { compared: 0, apart: [] };
  const compareTextWidths = async (screen) => {
    const { compared, apart } = await handset.textWidths();
    widths.compared += compared;
    for (const { text, drawn, kit } of apart) {
      widths.apart.push(`${screen}: “${text}” drawn ${drawn.toFixed(2)}, kit ${kit.toFixed(2)}`);
    }
    await compareTextLines(screen);
  };
  // Each gallery screen's labels of several lines drawn on other lines than
  // kit broke them into, and those the browser alone would break otherwise
  // (a note: the page draws kit's lines).
  const lineBreaks = { compared: 0, apart: [], browserBreaks: [] };
  const compareTextLines = async (screen) => {
    const { compared, apart, browserBreaks } = await handset.textLines();
    lineBreaks.compared += compared;
    for (const { text, why } of apart) lineBreaks.apart.push(`${screen}: “${text}”: ${why}`);
    for (const { text, browser, kit } of browserBreaks) {
      lineBreaks.browserBreaks.push(`${screen}: “${text}” ${browser} lines, kit ${kit}`);
    }
  };
  const checkTextLines = (what) => {
    check(`${what}: every label of several lines is drawn on kit's lines, each at kit's width within 1 px ` +
          `(${lineBreaks.compared} labels, ${lineBreaks.apart.length} apart)`,
          lineBreaks.apart.length === 0, lineBreaks.apart.join("; "));
    if (lineBreaks.browserBreaks.length) {
      console.log(`note: ${what}: the browser alone would break these otherwise: ${lineBreaks.browserBreaks.join("; ")}`);
    }
    Object.assign(lineBreaks, { compared: 0, apart: [], browserBreaks: [] });
  };
  // Every text of the screens swept: a sweep that compared fewer texts than
  // it opened screens reached nothing.
  const checkTextWidths = (what, screens) => {
    checkTextLines(what);
    check(`${what}: every text is drawn at the width kit measured it at, within 1 px ` +
          `(${widths.compared} texts on ${screens} screens, ${widths.apart.length} apart)`,
          widths.apart.length === 0 && widths.compared >= screens,
          widths.compared < screens ? `only ${widths.compared} texts compared` : widths.apart.join("; "));
    widths.compared = 0;
    widths.apart = [];
  };
  // Each text drawn over one of the client's own pictures (with no view of
  // its own between them), against what lies under it: the screen pictured
  // with every text made see-through, at the pixels where the picture is
  // opaque under the text's lines. A text reads
  // when at least 9 in 10 of those pixels stand 3:1 from its colour (the
  // share leaves the picture's smoothed edges out of it). Collects
  // "screen: “text” over NAME ..." for those that do not, and how many were
  // compared.
  const overPictures = { compared: 0, faint: [] };
  const checkTextsOverPictures = async (screen) => {
    const found = await page.evaluate(() => {
      const area = document.querySelector("#screen");
      const origin = area.getBoundingClientRect();
      const scale = window.devicePixelRatio || 1;
      const meet = (a, b) => {
        const left = Math.max(a.left, b.left);
        const top = Math.max(a.top, b.top);
        const right = Math.min(a.right, b.right);
        const bottom = Math.min(a.bottom, b.bottom);
        return right - left >= 1 && bottom - top >= 1 ? { left, top, right, bottom } : null;
      };
      // The part of an element its clipping ancestors leave in sight.
      const shownPart = (element) => {
        let box = element.getBoundingClientRect();
        for (let up = element.parentElement; up && box; up = up.parentElement) {
          if (getComputedStyle(up).overflow !== "visible") box = meet(box, up.getBoundingClientRect());
          if (up === area) break;
        }
        return box;
      };
      // The pictures drawn: a picture, or the tinted shape a template picture
      // draws over its hidden copy.
      const pictures = [];
      for (const img of area.querySelectorAll("img.resource-image")) {
        const shape = img.style.visibility === "hidden" ? img.nextElementSibling : img;
        if (!shape?.classList.contains("resource-image") || !img.complete || !img.naturalWidth) continue;
        if (!shape.checkVisibility({ opacityProperty: true, visibilityProperty: true })) continue;
        const shown = shownPart(shape);
        if (shown) pictures.push({ img, shape, box: shape.getBoundingClientRect(), shown, alpha: null });
      }
      const alphaOf = (picture) => {
        if (!picture.alpha) {
          const { box } = picture;
          const canvas = document.createElement("canvas");
          canvas.width = Math.round(box.width * scale);
          canvas.height = Math.round(box.height * scale);
          const context = canvas.getContext("2d");
          context.drawImage(picture.img, 0, 0, canvas.width, canvas.height);
          picture.alpha = { width: canvas.width, data: context.getImageData(0, 0, canvas.width, canvas.height).data };
        }
        return picture.alpha;
      };
      // Whether a view drawn after the picture and before the text (the
      // text's own label or bar among them) covers the picture at `box` with
      // a background of its own: the text then lies on that view.
      const follows = (a, b) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
      const covered = (picture, element, box) => [...area.querySelectorAll("*")].some((view) => {
        if (view.contains(picture.shape) || !follows(picture.shape, view)) return false;
        if (!view.contains(element) && !follows(view, element)) return false;
        const its = view.getBoundingClientRect();
        if (its.left > box.left || its.top > box.top || its.right < box.right || its.bottom < box.bottom) return false;
        const fill = getComputedStyle(view).backgroundColor.match(/[\d.]+/g)?.map(Number) ?? [0, 0, 0, 0];
        return (fill.length < 4 || fill[3] >= 0.5) && view.checkVisibility({ opacityProperty: true, visibilityProperty: true });
      });
      const out = [];
      const walker = document.createTreeWalker(area, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const element = node.parentElement;
        if (!node.textContent.trim() || !element) continue;
        if (!element.checkVisibility({ opacityProperty: true, visibilityProperty: true })) continue;
        const colour = getComputedStyle(element).color.match(/[\d.]+/g).map(Number);
        const range = document.createRange();
        range.selectNodeContents(node);
        for (const line of range.getClientRects()) {
          for (const picture of pictures) {
            // Only a picture drawn before the text lies under it.
            if (!(picture.shape.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING)) continue;
            const both = meet(line, picture.shown);
            if (!both || covered(picture, element, both)) continue;
            const alpha = alphaOf(picture);
            const pixels = [];
            for (let y = Math.floor(both.top * scale); y < Math.ceil(both.bottom * scale); y += 1) {
              for (let x = Math.floor(both.left * scale); x < Math.ceil(both.right * scale); x += 1) {
                const px = x - Math.round(picture.box.left * scale);
                const py = y - Math.round(picture.box.top * scale);
                if (px < 0 || py < 0 || px >= alpha.width) continue;
                if (alpha.data[(py * alpha.width + px) * 4 + 3] >= 128) {
                  pixels.push([x - Math.round(origin.left * scale), y - Math.round(origin.top * scale)]);
                }
              }
            }
            if (pixels.length) out.push({ text: node.textContent, colour, picture: picture.img.alt, pixels });
          }
        }
      }
      return out;
    });
    if (!found.length) return;
    await page.evaluate(() => {
      const style = document.createElement("style");
      style.id = "see-through-texts";
      style.textContent = "#screen, #screen * { color: transparent !important; -webkit-text-fill-color: transparent !important;" +
                          " text-shadow: none !important; caret-color: transparent !important; }" +
                          " #screen .caret::after { visibility: hidden !important; }";
      document.head.appendChild(style);
      return new Promise((painted) => requestAnimationFrame(() => requestAnimationFrame(painted)));
    });
    let seeThrough;
    try {
      seeThrough = await screenArea.screenshot();
    } finally {
      await page.evaluate(() => document.querySelector("#see-through-texts")?.remove());
    }
    const under = decodePng(seeThrough);
    const luminance = ([r, g, b]) => {
      const linear = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
      return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    for (const { text, colour, picture, pixels } of found) {
      const ink = luminance(colour);
      const contrasts = pixels.filter(([x, y]) => x >= 0 && y >= 0 && x < under.width && y < under.height).map(([x, y]) => {
        const at = (y * under.width + x) * 4;
        const ground = luminance([under.rgba[at], under.rgba[at + 1], under.rgba[at + 2]]);
        return (Math.max(ink, ground) + 0.05) / (Math.min(ink, ground) + 0.05);
      });
      if (!contrasts.length) continue;
      overPictures.compared += 1;
      contrasts.sort((a, b) => a - b);
      const readable = contrasts.filter((c) => c >= 3).length / contrasts.length;
      if (readable < 0.9) {
        overPictures.faint.push(`${screen}: “${text}” over ${picture}, ${Math.round(readable * 100)}% of ` +
                                `${contrasts.length} px at 3:1 (median ${contrasts[contrasts.length >> 1].toFixed(2)}:1)`);
      }
    }
  };
  const started = Date.now();
  const mark = (section) => console.log(`-- ${section} (${((Date.now() - started) / 1000).toFixed(0)} s)`);
  const tapView = (found) => handset.tapView(found);
  // Whether every web page the phone shows has its text, once it has come
  // (within a step's time): a frame is white until its page has loaded.
  const webPages = "#screen .server-pages iframe";
  const webPagesLoaded = async () => {
    const count = await page.locator(webPages).count();
    for (let i = 0; i < count; i += 1) {
      const body = page.frameLocator(webPages).nth(i).locator("body").filter({ hasText: /\S/ });
      if (!(await body.waitFor({ state: "attached" }).then(() => true, () => false))) return false;
    }
    return count > 0;
  };

  mark("1");
  // ---- 1. The Home tab with the stand-in server's banners and bid cards.
  await waitFor(() => {
    const s = window.marrowell.state;
    if (s?.screenClass !== "HomeViewController") return false;
    const images = [...document.querySelectorAll("#screen img.remote-image")];
    return images.some((img) => img.complete && img.naturalWidth > 0) &&
      document.querySelector("#screen").textContent.includes("立即投资");
  });
  const home = await state();
  check("the Home tab shows the recommended bids", texts(home).includes("个人消费周转借款"));
  check("the Home tab shows the banners",
        !!findView(home, (v) => typeof v.image === "string" && /\/images\/banner\d\.png$/.test(v.image)));
  check("the banner pictures come through the client's image loader",
        await page.evaluate(() => [...document.querySelectorAll("#screen img.remote-image")]
          .some((img) => img.naturalWidth > 0 && img.src.includes("/api/image?url="))));
  await phone.screenshot({ path: join(shots, "01-home.png") });
  await page.screenshot({ path: join(shots, "00-page.png") });

  mark("2");
  // ---- 2. Every screen of the gallery, opened over the Home tab.
  const gallery = await page.evaluate(async () => (await fetch("/api/gallery")).json());
  check("the gallery lists the client's screens", gallery.length >= 29, `${gallery.length}`);
  // Screens whose lists fill a moment after they open.
  const slowLists = ["AskBorrowerViewController", "CollectionFinancialDetailsViewController",
                     "AuctionViewController", "IncomeViewController"];
  // A list that shows its rows on a clock of its own, whatever the reply (the
  // questions to a borrower redraw 1.5 s after they ask): pictured once its
  // first row shows (a question's numbered badge), so that two runs compare
  // however busy the machine.
  const redrawnOnAClock = { AskBorrowerViewController: (v) => v.tag === 7501 && !v.hidden };
  const rowsShown = (name) => handset.until(async () => !!findView(await state(), redrawnOnAClock[name]), 5000);
  const blank = [];
  // Screens pictured while a progress wheel or a web view still waited.
  const stillLoading = [];
  // Screens that ask for a login first: opened again once the demo lender is signed in.
  const signedInOnly = [];
  // The text fields that showed a text or placeholder, and those drawn with no room for it.
  const fields = { compared: 0, hidden: [] };
  for (const entry of gallery) {
    const result = await page.evaluate((name) => window.marrowell.openScreen(name), entry.name);
    if (!result.ok) {
      check(`gallery: ${entry.name} opens`, false, result.error);
      continue;
    }
    // The push or presentation ends (a screen that asks for a login does so
    // as it opens).
    await waitForStill();
    const drawnNodes = await page.evaluate(() => document.querySelectorAll("#screen .v").length);
    check(`gallery: ${entry.name} opens and the phone draws it`, result.shown > 0 && drawnNodes > 0,
          `shown ${result.shown}, nodes ${drawnNodes}`);
    if (result.drawn === 0) blank.push(entry.name);
    if (JSON.stringify(await state()).includes("登录提示")) signedInOnly.push(entry.name);
    // What the screen asked for as it opened has come, however busy the
    // machine: its progress wheel has gone, and each web view has been given
    // its page (one whose text the server sends has nothing to load before)
    // and loaded it; then a web page shows once drawn.
    const waiting = (v) => !v.hidden && ((v.class === "ProgressHUD") || (v.class === "UIWebView" && (!v.load || v.loading)));
    if (!(await handset.until(async () => !findView(await state(), waiting), 5000))) stillLoading.push(entry.name);
    if (await page.locator(webPages).count()) await webPagesLoaded();
    if (redrawnOnAClock[entry.name]) check(`gallery: ${entry.name} shows its rows`, !!(await rowsShown(entry.name)));
    await galleryShot(join(shots, "gallery", `${entry.name}.png`));
    await compareTextWidths(entry.name);
    await checkTextsOverPictures(entry.name);
    const shownInFields = await handset.fieldTexts();
    fields.compared += shownInFields.compared;
    for (const text of shownInFields.hidden) fields.hidden.push(`${entry.name}: “${text}”`);
    const missing = await handset.missingPictures();
    if (missing.length) placeholders.push(`${entry.name}: ${missing.join(", ")}`);
    if (entry.name === "RepaymentHistoricalViewController") {
      // The back item's picture on the repayment history's blue bar is drawn in the item's white tint.
      backArrowColours = await page.evaluate(() => [...document.querySelectorAll("#screen div.resource-image")]
        .filter((shape) => (shape.style.maskImage || shape.style.webkitMaskImage).includes("resource=nav_back"))
        .map((shape) => getComputedStyle(shape).backgroundColor));
    }
    const closed = await page.evaluate(() => window.marrowell.send({ kind: "closeScreen" }));
    if (!closed.ok) check(`gallery: ${entry.name} closes`, false, closed.error);
    await waitForScreen("HomeViewController");
  }
  check("a bar item's picture takes the item's tint (the repayment history's white back arrow)",
        backArrowColours.length === 1 && backArrowColours[0] === "rgb(255, 255, 255)", JSON.stringify(backArrowColours));
  if (blank.length) console.log(`note: these screens' own views draw nothing yet: ${blank.join(", ")}`);
  if (stillLoading.length) console.log(`note: these screens were pictured still loading: ${stillLoading.join(", ")}`);
  checkTextWidths("gallery", gallery.length);
  check("no gallery screen draws a placeholder for a resource picture", placeholders.length === 0,
        placeholders.join("; "));
  check(`every text field draws its text or placeholder where it can be read (${fields.compared} fields)`,
        fields.hidden.length === 0 && fields.compared >= 20,
        fields.hidden.length ? `drawn in no room: ${fields.hidden.join("; ")}` : `only ${fields.compared} fields`);

  mark("3");
  // ---- 3. Tap to redraw on a full table: the investment list. A tap on its
  // search field gives the field the focus; a tap on the list between two
  // cards takes it away (a tap on a card would also open the bid).
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "我要投资"));
  await waitForScreen("InvestmentViewController");
  await waitFor(() => window.marrowell.state.windows.some((w) => JSON.stringify(w).includes("车辆抵押短期周转")));
  await settle(600);
  await phone.screenshot({ path: join(shots, "02-investment-list.png") });
  const list = await state();
  const cells = [];
  for (const window of list.windows) for (const found of views(window)) if (found.view.class === "UITableViewCell") cells.push(found);
  check("the investment list shows its bid cards", cells.length >= 3, `${cells.length} cells`);
  const search = findView(list, (v) => v.class === "UISearchBar");
  check("the investment list shows its search bar", !!search);
  const centre = (found) => [found.rect[0] + found.rect[2] / 2, found.rect[1] + found.rect[3] / 2];
  const onList = [cells[1].rect[0] + 30, (cells[0].rect[1] + cells[0].rect[3] + cells[1].rect[1]) / 2];
  const times = [];
  for (let i = 0; i < 20 && search; i++) {
    const [x, y] = i % 2 === 0 ? centre(search) : onList;
    times.push(await page.evaluate(([tx, ty]) => window.marrowell.measure({ kind: "tap", x: tx, y: ty }), [x, y]));
    const focused = await page.evaluate(() => !!window.marrowell.state.focus);
    if (focused !== (i % 2 === 0)) {
      check("taps on the investment list move the focus", false, `tap ${i}`);
      break;
    }
  }
  // The median is printed, not held to a bound: a busy machine makes it
  // slower without anything being wrong. The check is that every tap redrew.
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`tap-to-redraw on the investment list: median ${median?.toFixed(1)} ms over ${times.length} taps ` +
              `(fastest ${times[0]?.toFixed(1)}, slowest ${times[times.length - 1]?.toFixed(1)})`);
  check("taps on the investment list redraw", times.length === 20 && Number.isFinite(median));
  await phone.screenshot({ path: join(shots, "02-investment-list-after-taps.png") });

  const waitForText = (text) => waitFor((t) => JSON.stringify(window.marrowell.state).includes(t), text);
  const typeInto = (predicate, text) => handset.typeInto(predicate, text);

  mark("4");
  // ---- 4. A bid card opens the bid's detail, whose three rows open their
  // pages; 返回 comes back to it, and then to the Home tab.
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "首页"));
  await waitForScreen("HomeViewController");
  const bigBid = (v) => v.class === "UILabel" && v.text === "房产抵押装修借款";
  await handset.scrollTo(bigBid);
  await tapView(findView(await state(), bigBid));
  await waitForScreen("BorrowingDetailsViewController");
  await waitFor(() => JSON.stringify(window.marrowell.state.windows).includes("立即投资"));
  await settle(800);
  await phone.screenshot({ path: join(shots, "08-bid-detail.png") });
  check("a bid card opens the bid's detail", (await screenClass()) === "BorrowingDetailsViewController");
  for (const [row, screen] of [["借款人信息", "BorrowerInformationViewController"], ["项目详情", "ProjectDetailVC"],
                               ["投标记录", "TenderRecordsViewController"]]) {
    await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === row));
    check(`the detail's row ${row} opens its page`, await handset.reaches(screen));
    await settle(1000);
    await phone.screenshot({ path: join(shots, `08-${screen}.png`) });
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "返回"));
    await waitForScreen("BorrowingDetailsViewController");
  }
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "返回"));
  await waitForScreen("HomeViewController");

  mark("5");
  // ---- 5. Signed in for the screens below (the login, the gesture and the
  // money journeys are walked in journeys_e2e.mjs).
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.image === "ic_account_normal"));
  await waitForScreen("LoginViewController");
  await typeInto((v) => v.placeholder === "请输入用户名", "demo");
  await typeInto((v) => v.placeholder === "请输入密码", "demo1234");
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "登录"));
  await waitForScreen("FristGestureLockViewController");
  await drawOnPad(handset, [0, 1, 2, 5, 8]);
  await waitForText("请再绘制一遍确认手势密码");
  await drawOnPad(handset, [0, 1, 2, 5, 8]);
  await waitForScreen("HomeViewController");

  mark("6");
  // ---- 6. The gallery's screens that asked for a login, now signed in.
  check("some gallery screens wait for a login", signedInOnly.length > 0);
  // With them, screens whose lists fill a moment after they open, and screens
  // that show only a banner, not the login prompt, to a visitor.
  const signedInPlaceholders = [];
  for (const name of [...signedInOnly, ...slowLists]) {
    const result = await page.evaluate((n) => window.marrowell.openScreen(n), name);
    check(`signed in: ${name} opens`, result.ok, result.error);
    if (!result.ok) continue;
    // The push ends, then the screen's first replies land.
    await waitForStill();
    await settle(1100);
    check(`signed in: ${name} shows no login prompt`, !JSON.stringify(await state()).includes("登录提示"));
    if (redrawnOnAClock[name]) check(`signed in: ${name} shows its rows`, !!(await rowsShown(name)));
    await galleryShot(join(shots, "gallery-signed-in", `${name}.png`));
    await compareTextWidths(`signed in: ${name}`);
    await checkTextsOverPictures(`signed in: ${name}`);
    const missing = await handset.missingPictures();
    if (missing.length) signedInPlaceholders.push(`${name}: ${missing.join(", ")}`);
    const closed = await page.evaluate(() => window.marrowell.send({ kind: "closeScreen" }));
    if (!closed.ok) check(`signed in: ${name} closes`, false, closed.error);
    await waitForStill();  // the pop or dismissal ends before the next opens
  }
  checkTextWidths("signed in", signedInOnly.length + slowLists.length);
  check("no signed-in gallery screen draws a placeholder for a resource picture",
        signedInPlaceholders.length === 0, signedInPlaceholders.join("; "));
  // The funding discs of the bid lists and the older bid detail are among them.
  check(`every text drawn over a picture of the client's stands 3:1 from what lies under it ` +
        `(${overPictures.compared} texts, ${overPictures.faint.length} faint)`,
        overPictures.faint.length === 0 && overPictures.compared > 0,
        overPictures.compared ? overPictures.faint.join("; ") : "no text over a picture compared");

  mark("6b");
  // ---- 6b. The gallery's web pages opened while the browser's page is
  // scrolled down, the phone out of view: scrolled back, each shows its page.
  // A page of the client's server lies in a frame over the phone, which must
  // show once the phone is back in view; a page given as text is drawn in its
  // place like any view.
  mkdirSync(join(shots, "gallery-scrolled"), { recursive: true });
  for (const name of ["MoreAboutusViewController", "CompanyIntroductionViewController",
                      "MoreAboutUsDetailViewController", "ReachargeWebViewController", "TurntableVC", "SmashEggVC"]) {
    const outOfView = await page.evaluate(() => {
      window.scrollTo(0, document.documentElement.scrollHeight);
      return document.querySelector("#screen").getBoundingClientRect().bottom <= 0;
    });
    const result = await page.evaluate((n) => window.marrowell.openScreen(n), name);
    check(`scrolled: ${name} opens`, result.ok, result.error);
    if (!result.ok) continue;
    await waitForStill();
    await settle(1100);
    const loaded = await webPagesLoaded();
    await page.evaluate(() => window.scrollTo(0, 0));
    const onTop = await page.evaluate(() => {
      const centreHit = (el) => {
        const box = el.getBoundingClientRect();
        return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      };
      const frame = document.querySelector("#screen .server-pages iframe");
      return !!frame && centreHit(frame) === frame;
    });
    check(`scrolled: ${name} shows its page once scrolled back`, outOfView && loaded && onTop,
          `phone out of view ${outOfView}, page loaded ${loaded}, page on top ${onTop}`);
    await galleryShot(join(shots, "gallery-scrolled", `${name}.png`));
    const closed = await page.evaluate(() => window.marrowell.send({ kind: "closeScreen" }));
    if (!closed.ok) check(`scrolled: ${name} closes`, false, closed.error);
    await waitForStill();
    await page.waitForFunction(() => !document.querySelector("#screen .server-pages iframe"), null,
                               { timeout: STEP_MS });
  }

  check("the page ran without script errors", pageErrors.length === 0, pageErrors.join("; "));

  mark("7");
  // ---- 7. Every kind of view the page draws, from a made-up state served in
  // the client's place: controls, a HUD, a banner, drawing operations, an
  // alert with its field and an action sheet.
  const sheet = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "control_sheet.json"), "utf8");
  const controls = await browser.newPage({ viewport: { width: 1400, height: 880 } });
  const controlErrors = [];
  controls.on("pageerror", (error) => controlErrors.push(error.message));
  // First the screen alone, then with its alert and sheet up; later polls
  // wait, as they would for a client with nothing new.
  const withModals = JSON.parse(sheet);
  const alone = { ...withModals, alerts: [], actionSheets: [] };
  const states = [alone, withModals];
  let polls = 0;
  let release = null;
  const released = new Promise((resolve) => { release = resolve; });
  await controls.route("**/api/state*", async (route) => {
    const version = ++polls;
    if (version > states.length) return;
    if (version > 1) await released;
    const body = JSON.stringify({ epoch: 1, version, state: states[version - 1] });
    await route.fulfill({ contentType: "application/json", body });
  });
  await controls.route("**/api/gallery", (route) => route.fulfill({ contentType: "application/json", body: "[]" }));
  await controls.goto(frontEnd);
  await controls.waitForFunction(() => window.marrowell.version === 1, null, { timeout: STEP_MS });
  await controls.locator("#phone").screenshot({ path: join(shots, "06-controls.png") });
  release();
  await controls.waitForFunction(() => window.marrowell.version === 2, null, { timeout: STEP_MS });
  const drawn = await controls.evaluate(() => {
    const count = (selector) => document.querySelectorAll(`#screen ${selector}`).length;
    return {
      canvas: count("canvas"), hud: count(".hud-box"), banner: count(".banner-box"), alert: count(".alert-box"),
      sheet: count(".sheet"), placeholder: [...document.querySelectorAll("#screen .placeholder-image")].map((e) => e.title),
      text: document.querySelector("#screen").textContent,
    };
  });
  check("the page draws drawing operations on a canvas", drawn.canvas === 1);
  check("the page draws the HUD, the banner, the alert and the sheet",
        drawn.hud === 1 && drawn.banner === 1 && drawn.alert === 1 && drawn.sheet === 1, JSON.stringify(drawn));
  check("resource pictures show as placeholders with their names",
        drawn.placeholder.includes("logo") && drawn.placeholder.includes("btn_bg"), drawn.placeholder.join(","));
  check("the texts of every kind of view are drawn",
        ["同意协议", "手机号", "请输入反馈内容", "6个月", "2024-07-01", "加载中...", "操作成功", "验证码", "微信", "打勾的一行"]
          .every((text) => drawn.text.includes(text)));
  await controls.locator("#phone").screenshot({ path: join(shots, "07-alert-and-sheet.png") });
  check("the made-up screen draws without script errors", controlErrors.length === 0, controlErrors.join("; "));
  await controls.close();
}

await run.finish(main);
