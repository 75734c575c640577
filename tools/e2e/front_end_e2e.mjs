// End-to-end run of the browser front end in headless Chromium: the stand-in
// server and `marrowell --serve` on free loopback ports, a page that drives
// them as a person would, screenshots of each step, and the tap-to-redraw
// time on the investment list. Both programs are stopped at the end, however
// the run ends.
//
//   node front_end_e2e.mjs --marrowell PATH --stand-in PATH --screenshots DIR
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const BUDGET_MS = 480_000;
const STEP_MS = 15_000;

function option(name) {
  const index = process.argv.indexOf(name);
  if (index < 0 || index + 1 >= process.argv.length) throw new Error(`missing ${name}`);
  return process.argv[index + 1];
}

const marrowellPath = option("--marrowell");
const standInPath = option("--stand-in");
const shots = option("--screenshots");

const children = [];
let browser = null;
let sandbox = null;
const failures = [];
let passed = 0;

function check(what, ok, detail = "") {
  if (ok) {
    passed += 1;
    console.log(`ok   ${what}`);
  } else {
    failures.push(what);
    console.log(`FAIL ${what}${detail ? `: ${detail}` : ""}`);
  }
}

// Starts a program and answers the address it prints on its first line.
function start(path, args, env, pattern) {
  return new Promise((resolve, reject) => {
    const child = spawn(path, args, { env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "pipe"] });
    children.push(child);
    let out = "";
    const timer = setTimeout(() => reject(new Error(`${path} printed no address: ${out}`)), STEP_MS);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const found = out.match(pattern);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.stderr.on("data", (chunk) => process.stderr.write(`[${path.split("/").pop()}] ${chunk}`));
    child.on("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`${path} ended with ${code} before it served: ${out}`));
    });
  });
}

async function stopAll() {
  if (browser) await browser.close().catch(() => {});
  await Promise.all(children.map((child) => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    const hard = setTimeout(() => child.kill("SIGKILL"), 5000);
    child.once("exit", () => {
      clearTimeout(hard);
      resolve();
    });
    child.kill("SIGTERM");
  })));
  if (sandbox) rmSync(sandbox, { recursive: true, force: true });
}

// ---- Reading the published state

// The views of the state's windows with their frames on the screen.
function* views(node, origin = [0, 0]) {
  if (!node || node.hidden) return;
  const [x, y, w, h] = node.frame;
  const at = [origin[0] + x, origin[1] + y];
  yield { view: node, rect: [at[0], at[1], w, h] };
  const inner = node.contentOffset || [0, 0];
  for (const child of node.subviews || []) yield* views(child, [at[0] - inner[0], at[1] - inner[1]]);
}

function findView(state, predicate) {
  for (const window of state?.windows || []) {
    for (const found of views(window)) {
      if (predicate(found.view)) return found;
    }
  }
  return null;
}

function texts(state) {
  const out = [];
  for (const window of state?.windows || []) {
    for (const { view } of views(window)) if (typeof view.text === "string" && view.text) out.push(view.text);
  }
  return out;
}

async function main() {
  mkdirSync(shots, { recursive: true });
  mkdirSync(join(shots, "gallery"), { recursive: true });
  mkdirSync(join(shots, "gallery-signed-in"), { recursive: true });
  // A later launch (the first-launch guide was shown), in a sandbox of its own.
  sandbox = mkdtempSync(join(tmpdir(), "marrowell-e2e-"));
  mkdirSync(join(sandbox, "Library", "Preferences"), { recursive: true });
  writeFileSync(join(sandbox, "Library", "Preferences", "user_defaults.json"), JSON.stringify({ FirstLancher: true }));

  const server = await start(standInPath, ["--port", "0"], {}, /stand-in server on (http:\/\/127\.0\.0\.1:\d+)/);
  const frontEnd = await start(marrowellPath, ["--serve", "0", "--server", server],
                               { MW_SANDBOX: sandbox, MW_LAUNCH_PAUSE_SECONDS: "0" },
                               /front end on (http:\/\/127\.0\.0\.1:\d+)/);

  browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking"],
  });
  const page = await browser.newPage({ viewport: { width: 1400, height: 880 } });
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(error.message));
  page.setDefaultTimeout(STEP_MS);
  await page.goto(frontEnd);

  const state = () => page.evaluate(() => window.marrowell.state);
  const screenClass = async () => (await state())?.screenClass;
  const waitFor = (predicate, arg) => page.waitForFunction(predicate, arg, { polling: 50 });
  const waitForScreen = (name) => waitFor((n) => window.marrowell.state?.screenClass === n, name);
  // Waits until the client has sent no new state for 300 ms (the replies a
  // screen waited for have landed), at most `most` ms; a screen with a running
  // countdown takes the whole of it.
  const settle = async (most) => {
    const end = Date.now() + most;
    let seen = await page.evaluate(() => window.marrowell.version);
    while (Date.now() < end) {
      await page.waitForTimeout(Math.min(300, Math.max(0, end - Date.now())));
      const now = await page.evaluate(() => window.marrowell.version);
      if (now === seen) return;
      seen = now;
    }
  };
  const phone = page.locator("#phone");
  const screenBox = await page.locator("#screen").boundingBox();
  const tapAt = (x, y) => page.mouse.click(screenBox.x + x, screenBox.y + y);
  const tapView = async (found) => tapAt(found.rect[0] + found.rect[2] / 2, found.rect[1] + found.rect[3] / 2);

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

  // ---- 2. Every screen of the gallery, opened over the Home tab.
  const gallery = await page.evaluate(async () => (await fetch("/api/gallery")).json());
  check("the gallery lists the client's screens", gallery.length >= 29, `${gallery.length}`);
  const blank = [];
  // Screens that ask for a login first: opened again once the demo lender is signed in.
  const signedInOnly = [];
  for (const entry of gallery) {
    const result = await page.evaluate((name) => window.marrowell.openScreen(name), entry.name);
    if (!result.ok) {
      check(`gallery: ${entry.name} opens`, false, result.error);
      continue;
    }
    await page.waitForTimeout(400);  // the push or presentation ends
    const drawnNodes = await page.evaluate(() => document.querySelectorAll("#screen .v").length);
    check(`gallery: ${entry.name} opens and the phone draws it`, result.shown > 0 && drawnNodes > 0,
          `shown ${result.shown}, nodes ${drawnNodes}`);
    if (result.drawn === 0) blank.push(entry.name);
    if (JSON.stringify(await state()).includes("登录提示")) signedInOnly.push(entry.name);
    await phone.screenshot({ path: join(shots, "gallery", `${entry.name}.png`) });
    const closed = await page.evaluate(() => window.marrowell.send({ kind: "closeScreen" }));
    if (!closed.ok) check(`gallery: ${entry.name} closes`, false, closed.error);
    await waitForScreen("HomeViewController");
  }
  if (blank.length) console.log(`note: these screens' own views draw nothing yet: ${blank.join(", ")}`);

  // ---- 3. Tap to redraw on a full table: the investment list. A tap on its
  // search field gives the field the focus; a tap on the list between two
  // cards takes it away (a tap on a card would also open the bid).
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "我要投资"));
  await waitForScreen("InvestmentViewController");
  await waitFor(() => window.marrowell.state.windows.some((w) => JSON.stringify(w).includes("车辆抵押短期周转")));
  await page.waitForTimeout(300);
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
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`tap-to-redraw on the investment list: median ${median?.toFixed(1)} ms over ${times.length} taps ` +
              `(fastest ${times[0]?.toFixed(1)}, slowest ${times[times.length - 1]?.toFixed(1)})`);
  check("taps on the investment list redraw", times.length === 20 && Number.isFinite(median));
  await phone.screenshot({ path: join(shots, "02-investment-list-after-taps.png") });

  // ---- 4. Back on the Home tab: the account button opens the login.
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "首页"));
  await waitForScreen("HomeViewController");
  const account = findView(await state(), (v) => v.class === "UIButton" && v.image === "ic_account_normal");
  check("the Home tab shows the account button", !!account);
  await tapView(account);
  await waitForScreen("LoginViewController");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "03-login.png") });
  check("the account button opens the login", (await screenClass()) === "LoginViewController");

  // ---- 5. The demo login reaches the gesture setup.
  const login = await state();
  await tapView(findView(login, (v) => v.placeholder === "请输入用户名"));
  await waitFor(() => window.marrowell.state?.focus?.placeholder === "请输入用户名");
  await page.keyboard.type("demo");
  await tapView(findView(login, (v) => v.placeholder === "请输入密码"));
  await waitFor(() => window.marrowell.state?.focus?.placeholder === "请输入密码");
  await page.keyboard.type("demo1234");
  await waitFor(() => JSON.stringify(window.marrowell.state.windows).includes("\u2022".repeat(8)));
  const typed = await state();
  check("typing reaches the name field", !!findView(typed, (v) => v.placeholder === "请输入用户名" && v.text === "demo"));
  await phone.screenshot({ path: join(shots, "04-login-typed.png") });
  await tapView(findView(typed, (v) => v.class === "UIButton" && v.title === "登录"));
  await waitForScreen("FristGestureLockViewController");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "05-gesture-setup.png") });
  check("the demo login reaches the gesture setup", (await screenClass()) === "FristGestureLockViewController");

  // ---- 5b. The gesture drawn twice with the mouse sets the code and opens
  // the main container; after a trip to the background the return unlock
  // takes the same gesture and uncovers it again.
  const drawGesture = async (tags) => {
    const pad = findView(await state(), (v) => v.class === "GestureLockView");
    if (!pad) return false;
    const nodes = [];
    for (const found of views(pad.view, [pad.rect[0] - pad.view.frame[0], pad.rect[1] - pad.view.frame[1]])) {
      if (found.view.class === "UIButton") nodes.push(found);
    }
    const centre = (tag) => {
      const node = nodes.find((n) => (n.view.tag || 0) === tag);
      return [screenBox.x + node.rect[0] + node.rect[2] / 2, screenBox.y + node.rect[1] + node.rect[3] / 2];
    };
    const [x0, y0] = centre(tags[0]);
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    for (const tag of tags.slice(1)) {
      const [x, y] = centre(tag);
      await page.mouse.move(x, y, { steps: 6 });
    }
    await page.mouse.up();
    await page.waitForTimeout(300);
    return true;
  };
  check("the setup shows its pad", await drawGesture([0, 1, 2, 5, 8]));
  await waitFor(() => JSON.stringify(window.marrowell.state.windows).includes("请再绘制一遍确认手势密码"));
  await phone.screenshot({ path: join(shots, "05b-gesture-confirm.png") });
  await drawGesture([0, 1, 2, 5, 8]);
  await waitForScreen("HomeViewController");
  check("the gesture drawn twice opens the main container", (await screenClass()) === "HomeViewController");
  await page.evaluate(() => window.marrowell.send({ kind: "background" }));
  await page.evaluate(() => window.marrowell.send({ kind: "foreground" }));
  await waitForScreen("OpenLockViewController");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "05c-return-unlock.png") });
  await drawGesture([0, 1, 2, 5, 8]);
  await waitForScreen("HomeViewController");
  check("the same gesture unlocks on return", (await screenClass()) === "HomeViewController");

  // ---- 5c. A tender and a recharge, logged in: a bid from the Home tab, its
  // detail, the tender with too large an amount and then one above the
  // balance, the recharge it opens, the checkout paid, and the records.
  const stateText = async () => JSON.stringify(await state());
  const waitForText = (text) => waitFor((t) => JSON.stringify(window.marrowell.state).includes(t), text);
  const typeInto = async (predicate, text) => {
    const field = findView(await state(), predicate);
    if (!field) return false;
    await tapView(field);
    await waitFor(() => !!window.marrowell.state?.focus);
    for (let i = 0; i < 12; i += 1) await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
    await page.waitForTimeout(200);
    return true;
  };
  // The fourth recommended bid, scrolled into view first.
  const bigBid = (v) => v.class === "UILabel" && v.text === "房产抵押装修借款";
  for (let i = 0; i < 6; i += 1) {
    const card = findView(await state(), bigBid);
    if (card && card.rect[1] > 120 && card.rect[1] + card.rect[3] < 560) break;
    await page.mouse.move(screenBox.x + 187, screenBox.y + 400);
    await page.mouse.wheel(0, 250);
    await page.waitForTimeout(400);
  }
  await tapView(findView(await state(), bigBid));
  await waitForScreen("BorrowingDetailsViewController");
  await waitFor(() => JSON.stringify(window.marrowell.state.windows).includes("立即投资"));
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "08-bid-detail.png") });
  check("a bid card opens the bid's detail", (await screenClass()) === "BorrowingDetailsViewController");
  // Its three rows open their pages, and 返回 comes back to it.
  for (const [row, screen] of [["借款人信息", "BorrowerInformationViewController"], ["项目详情", "ProjectDetailVC"],
                               ["投标记录", "TenderRecordsViewController"]]) {
    await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === row));
    await waitForScreen(screen);
    await page.waitForTimeout(500);
    await phone.screenshot({ path: join(shots, `08-${screen}.png`) });
    check(`the detail's row ${row} opens its page`, (await screenClass()) === screen);
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "返回"));
    await waitForScreen("BorrowingDetailsViewController");
    await page.waitForTimeout(400);
  }
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "立即投资"));
  await waitForScreen("TenderOnceViewController");
  await waitForText("确认投标");
  await page.waitForTimeout(400);
  check("the tender takes an amount", await typeInto((v) => v.class === "UITextField" && v.placeholder === "0", "99999999"));
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确认投标"));
  await waitForText("超过最大投资额");
  check("too large an amount is refused on the phone", (await stateText()).includes("超过最大投资额"));
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "0", "50000");
  await phone.screenshot({ path: join(shots, "09-tender.png") });
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确认投标"));
  await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
  await page.evaluate(() => window.marrowell.send({ kind: "alertButton", index: 1 }));
  await waitForScreen("RechargeViewController");
  check("a tender above the balance opens the recharge", (await screenClass()) === "RechargeViewController");
  await page.waitForTimeout(400);
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入充值金额", "500");
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确定"));
  await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
  await page.evaluate(() => window.marrowell.send({ kind: "alertButton", index: 1 }));
  await waitForText("确认支付");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "10-checkout.png") });
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确认支付"));
  await waitForText("充值成功");
  check("the paid checkout reports the recharge", (await stateText()).includes("充值成功"));
  await page.waitForTimeout(400);
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "充值记录"));
  await waitForScreen("WithdrawRecordsViewController");
  const paidRow = (t) => /^[¥￥]\s*500$/.test(t);
  await waitFor(() => /[¥￥]\s*500"/.test(JSON.stringify(window.marrowell.state.windows)));
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "11-recharge-records.png") });
  check("the recharge shows first in the records", texts(await state()).find((t) => /^[¥￥]/.test(t)) !== undefined &&
        paidRow(texts(await state()).find((t) => /^[¥￥]/.test(t))));

  // ---- 5d. The bank card from the side menu: the list, 绑定说明, the form
  // with the code counting down, 下一步, and the list with the new card.
  for (let i = 0; i < 6 && (await screenClass()) !== "HomeViewController"; i += 1) {
    const back = findView(await state(), (v) => v.class === "UIButton" && v.title === "返回");
    if (!back) break;
    await tapView(back);
    await page.waitForTimeout(600);
  }
  check("back leads home", (await screenClass()) === "HomeViewController");
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.image === "ic_account_hight"));
  await waitForText("银行卡");
  await page.waitForTimeout(500);
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "银行卡"));
  await waitForScreen("BankCardManageViewController");
  await waitForText("**** **** **** ");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "12-bank-cards.png") });
  check("the side menu opens the bound card", (await stateText()).includes("**** **** **** 5678"));
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.image === "add_bank_card"));
  await waitForScreen("AddBankVCardViewController");
  await page.waitForTimeout(400);
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "绑定说明"));
  await waitForScreen("BankInfoVC");
  check("绑定说明 opens the bank limits", (await stateText()).includes("绑定说明"));
  await page.waitForTimeout(400);
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "返回"));
  await waitForScreen("AddBankVCardViewController");
  await page.waitForTimeout(400);
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "银行卡号", "6217001234567890123");
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "银行预留手机号", "13800138000");
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "持卡人姓名", "王小明");
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "获取验证码"));
  await waitFor(() => /\d+秒/.test(JSON.stringify(window.marrowell.state.windows)));
  check("the code button counts down", /\d+秒/.test(await stateText()));
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入验证码", "246810");
  await phone.screenshot({ path: join(shots, "13-bind-card.png") });
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "下一步"));
  await waitForScreen("BankCardManageViewController");
  await waitForText("**** **** **** 0123");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "14-bank-cards-after.png") });
  check("the list shows the new card", (await stateText()).includes("**** **** **** 0123"));

  // ---- 5e. Real-name authentication and the escrow account from the side
  // menu: 宝付托管 asks for the real name first; 实名认证 takes it and shows it
  // masked afterwards; then the escrow form, its code and the authorisation.
  const openFromMenu = async (label, screen) => {
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "返回"));
    await waitForText(label);
    await page.waitForTimeout(500);
    await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === label));
    await waitForScreen(screen);
    await page.waitForTimeout(400);
  };
  await openFromMenu("宝付托管", "BaofooRegisterVC");
  await waitForText("请先实名认证");
  await phone.screenshot({ path: join(shots, "15-escrow-before-real-name.png") });
  check("the escrow screen asks for the real name first", (await stateText()).includes("请先实名认证"));
  await page.waitForTimeout(2500);
  await openFromMenu("实名认证", "AuthoriseNameVC");
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "真实姓名", "王小明");
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "身份证号码", "110101199003071234");
  await phone.screenshot({ path: join(shots, "16-real-name-form.png") });
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确定"));
  await waitForText("实名认证成功");
  await waitForText("宝付托管");
  await page.waitForTimeout(500);
  check("the authentication returns to the menu", (await stateText()).includes("实名认证成功"));
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "实名认证"));
  await waitForScreen("AuthoriseNameVC");
  await waitForText("1101****1234");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "17-real-name-rows.png") });
  check("opened again it shows the masked rows", (await stateText()).includes("王**"));
  await openFromMenu("宝付托管", "BaofooRegisterVC");
  await waitForText("下一步");
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "手机号码", "13800138000");
  await tapView(findView(await state(), (v) => v.class === "CheckBox"));
  await waitForText("获取验证码");
  await page.waitForTimeout(300);
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "获取验证码"));
  await waitFor(() => /\d+秒/.test(JSON.stringify(window.marrowell.state.windows)));
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入验证码", "246810");
  await phone.screenshot({ path: join(shots, "18-escrow-form.png") });
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "下一步"));
  await waitForScreen("AuthoriseBaofooVC");
  const authorisation = page.frameLocator(".server-pages iframe");
  await authorisation.getByRole("button", { name: "确认授权" }).waitFor();
  await phone.screenshot({ path: join(shots, "19-escrow-authorisation.png") });
  await authorisation.getByRole("button", { name: "确认授权" }).click();
  await authorisation.getByText("授权成功").first().waitFor();
  await phone.screenshot({ path: join(shots, "20-escrow-authorised.png") });
  check("the authorisation page binds the account", true);

  // ---- 5f. The account overview from the side menu: its figures, the
  // fund-flow records it opens (income first, expense on a tap), and back.
  const backToMenu = async () => {
    for (let i = 0; i < 5 && !(await stateText()).includes("推广有奖"); i += 1) {
      const back = findView(await state(), (v) => v.class === "UIButton" &&
                                                  (v.title === "返回" || v.image === "nav_back"));
      if (!back) break;
      await tapView(back);
      await page.waitForTimeout(600);
    }
    await waitForText("推广有奖");
    await page.waitForTimeout(500);
  };
  await backToMenu();
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "我的账户"));
  await waitForScreen("CapitalViewController");
  await waitFor(() => /\d,\d{3}\.\d\d/.test(JSON.stringify(window.marrowell.state.windows)));
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "21-account-overview.png") });
  check("the overview shows the lender's figures", /可用余额[\s\S]*\d,\d{3}\.\d\d/.test(await stateText()));
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "资金明细"));
  await waitForScreen("TradeRecordViewController");
  await waitForText("2024-");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "22-fund-flow-income.png") });
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "支出"));
  await page.waitForTimeout(800);
  await phone.screenshot({ path: join(shots, "23-fund-flow-expense.png") });
  check("the expense page shows its rows", (await stateText()).includes("提现"));
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "返回"));
  await waitForScreen("CapitalViewController");
  await page.waitForTimeout(400);

  // ---- 5f2. The profile from the menu's avatar: a form row opens the picker
  // panel, 确定 takes the choice, 保存 saves it and the menu shows again;
  // opened again it shows what was saved. Then a sample photo becomes the avatar.
  await backToMenu();
  const avatarButton = findView(await state(), (v) => v.class === "UIButton" && v.frame[0] === 52 && v.frame[1] === 50);
  check("the menu shows the avatar button", !!avatarButton);
  await tapView(avatarButton);
  await waitForScreen("AccountInfoViewController");
  await waitForText("户口所在地");
  await waitFor(() => !JSON.stringify(window.marrowell.state).includes("加载中"));
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "24-profile.png") });
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "文化程度"));
  await page.waitForTimeout(600);
  await phone.screenshot({ path: join(shots, "25-profile-picker.png") });
  check("a form row opens the picker panel", !!findView(await state(), (v) => v.class === "UIPickerView"));
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确定"));
  await page.waitForTimeout(600);
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "保存"));
  await waitForText("保存成功");
  check("保存 saves the profile", true);
  await waitForText("推广有奖");
  await page.waitForTimeout(500);
  check("the save shows the menu", (await stateText()).includes("我的账户"));
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.frame[0] === 52 && v.frame[1] === 50));
  await waitForScreen("AccountInfoViewController");
  await waitForText("户口所在地");
  await waitFor(() => !JSON.stringify(window.marrowell.state).includes("加载中"));
  await page.waitForTimeout(400);
  check("opened again the profile shows the saved choice", !!findView(await state(), (v) => v.class === "UILabel" && v.text === "小学"));
  const avatarView = findView(await state(), (v) => v.class === "UIImageView" && v.frame[2] === 60 && v.frame[3] === 60);
  check("the profile shows the avatar", !!avatarView);
  await tapView(avatarView);
  await waitForText("设置头像");
  await page.evaluate(() => window.marrowell.send({ kind: "sheetButton", index: 1 }));
  await waitForScreen("UIImagePickerController");
  await page.waitForTimeout(600);
  await phone.screenshot({ path: join(shots, "26-sample-photos.png") });
  const samplePhoto = findView(await state(), (v) => v.class === "UIButton" && typeof v.image === "string" &&
                                                     v.image.length > 0 && v.image !== "nav_back");
  check("the picker shows sample photos", !!samplePhoto);
  await tapView(samplePhoto);
  await waitForScreen("AccountInfoViewController");
  await waitFor(() => /uploads\/avatar-\d+\.jpg/.test(JSON.stringify(window.marrowell.state.windows)));
  await page.waitForTimeout(800);
  await phone.screenshot({ path: join(shots, "27-profile-new-avatar.png") });
  check("the uploaded photo is the profile's avatar", true);
  await backToMenu();
  await phone.screenshot({ path: join(shots, "28-menu-new-avatar.png") });
  check("the menu shows the new avatar", /uploads\/avatar-\d+\.jpg/.test(await stateText()));
  // A swipe towards the menu's side puts the side menu away, uncovering the tabs.
  const swipeMenuAway = async () => {
    await page.mouse.move(screenBox.x + 300, screenBox.y + 150);
    await page.mouse.down();
    await page.mouse.move(screenBox.x + 60, screenBox.y + 150, { steps: 8 });
    await page.mouse.up();
    await waitFor(() => !JSON.stringify(window.marrowell.state).includes("推广有奖"));
    await page.waitForTimeout(500);
  };
  await swipeMenuAway();
  check("a swipe puts the menu away", !(await stateText()).includes("推广有奖"));

  // ---- 5g. The gallery's screens that asked for a login, now signed in.
  check("some gallery screens wait for a login", signedInOnly.length > 0);
  // With them, screens whose lists fill a moment after they open, and screens
  // that show only a banner, not the login prompt, to a visitor.
  const slowLists = ["AskBorrowerViewController", "CollectionFinancialDetailsViewController",
                     "AuctionViewController", "IncomeViewController"];
  for (const name of [...signedInOnly, ...slowLists]) {
    const result = await page.evaluate((n) => window.marrowell.openScreen(n), name);
    check(`signed in: ${name} opens`, result.ok, result.error);
    if (!result.ok) continue;
    // The push ends (the page animates it without new states), then the
    // screen's first replies land.
    await page.waitForTimeout(700);
    await settle(1100);
    check(`signed in: ${name} shows no login prompt`, !JSON.stringify(await state()).includes("登录提示"));
    await phone.screenshot({ path: join(shots, "gallery-signed-in", `${name}.png`) });
    const closed = await page.evaluate(() => window.marrowell.send({ kind: "closeScreen" }));
    if (!closed.ok) check(`signed in: ${name} closes`, false, closed.error);
    await page.waitForTimeout(600);  // the pop or dismissal ends before the next opens
  }

  // ---- 5h. A bill push while the app is active: confirmed, it presents the
  // demo borrower's overdue bill; "还  款" takes the deal password, and the
  // bill opened again shows the balance lowered by the amount due.
  const billPush = { type: "2", id: "0", billId: "7004", bidId: "0" };
  const moneyTexts = async () => texts(await state()).filter((t) => /^-?\d+\.\d\d 元$/.test(t));
  const openPushedBill = async () => {
    await page.evaluate((payload) => window.marrowell.send({ kind: "push", payload }), billPush);
    await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
    await page.evaluate(() => window.marrowell.send({ kind: "alertButton", index: 1 }));
    await waitForScreen("BillingDetailsViewController");
    await waitForText("账单编号");
    await page.waitForTimeout(400);
    await settle(1100);
  };
  await openPushedBill();
  const before = await moneyTexts();
  await phone.screenshot({ path: join(shots, "29-bill-from-push.png") });
  check("a bill push opens the bill with its rows and balances",
        before.length === 2 && (await stateText()).includes("历史还款记录"), JSON.stringify(before));
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "还  款"));
  await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
  check("repaying asks for the deal password", (await stateText()).includes("请输入交易密码"));
  await page.evaluate(() => window.marrowell.send({ kind: "alertField", index: 0 }));
  await page.evaluate(() => window.marrowell.send({ kind: "type", text: "135790" }));
  await page.waitForTimeout(200);
  await phone.screenshot({ path: join(shots, "30-bill-deal-password.png") });
  await page.evaluate(() => window.marrowell.send({ kind: "alertButton", index: 1 }));
  await waitForScreen("HomeViewController");
  await openPushedBill();
  const after = await moneyTexts();
  await phone.screenshot({ path: join(shots, "31-bill-repaid.png") });
  const balance = (list) => Number.parseFloat(list[1]);
  check("the repayment lowers the available balance",
        after.length === 2 && balance(after) < balance(before), `${before} → ${after}`);
  // Back dismisses the presented bill.
  await tapView(findView(await state(), (v) => v.image === "nav_back"));
  await waitForScreen("HomeViewController");
  await page.waitForTimeout(600);

  // ---- 5i. The security centre from the side menu: its three rows, and the
  // safe phone moved through both screens with the demo code.
  const openFromHomeMenu = async (label, screen) => {
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.image === "ic_account_hight"));
    await waitForText(label);
    await page.waitForTimeout(500);
    await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === label));
    await waitForScreen(screen);
    await page.waitForTimeout(400);
    await settle(1100);
  };
  await openFromHomeMenu("账户安全", "AccuontSafeViewController");
  await phone.screenshot({ path: join(shots, "32-security-centre.png") });
  const centreTexts = texts(await state());
  check("the security centre shows its three rows",
        ["更换手机号码", "修改登录密码", "修改手势密码"].every((t) => centreTexts.includes(t)));
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "更换手机号码"));
  await waitForScreen("SetSafePhoneNumViewController");
  await page.waitForTimeout(400);
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "获取验证码"));
  await waitFor(() => /\d+秒/.test(JSON.stringify(window.marrowell.state.windows)));
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入短信验证码", "246810");
  await phone.screenshot({ path: join(shots, "33-safe-phone-check.png") });
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确定"));
  await waitForScreen("ChangePhoneVC");
  await page.waitForTimeout(400);
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入手机号", "13900139000");
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "获取验证码"));
  await waitFor(() => /\d+秒/.test(JSON.stringify(window.marrowell.state.windows)));
  await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入短信验证码", "246810");
  await phone.screenshot({ path: join(shots, "34-safe-phone-new.png") });
  await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确定"));
  await waitForText("修改成功");
  check("the new safe phone is accepted", (await stateText()).includes("修改成功"));
  await waitForScreen("AccuontSafeViewController");
  await page.waitForTimeout(600);

  // ---- 5j. The system messages from the side menu: the list, a message
  // opened, and the next one stepped to.
  // Back from the centre opened by the menu shows the menu again.
  await tapView(findView(await state(), (v) => (v.class === "UIButton" && v.title === "返回") || v.image === "nav_back"));
  await waitForText("系统消息");
  await page.waitForTimeout(500);
  await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "系统消息"));
  await waitForScreen("SystemMessageViewController");
  await page.waitForTimeout(400);
  await settle(1500);
  await phone.screenshot({ path: join(shots, "35-system-messages.png") });
  // An unread message of the demo data.
  const firstRow = findView(await state(), (v) => v.class === "UILabel" && v.text === "投标成功");
  check("the system box lists the messages", !!firstRow);
  if (firstRow) {
    await tapView(firstRow);
    await waitForScreen("SMDetailViewController");
    await page.waitForTimeout(400);
    await settle(1100);
    await phone.screenshot({ path: join(shots, "36-system-message.png") });
    check("a message opens its detail", (await stateText()).includes("消息详情"));
  }

  // ---- 5k. The account overview's earnings poster, then the More tab (the
  // notices, a notice page, the about-us pages, the hotline, the cache), the
  // Events tab (the game pages, the coupons and a give-away) and a news push.
  // The match lowest on the screen: a row or a tab rather than the bar's title.
  const lastView = (s, predicate) => {
    let last = null;
    for (const window of s?.windows || []) {
      for (const found of views(window)) {
        if (predicate(found.view) && (!last || found.rect[1] >= last.rect[1])) last = found;
      }
    }
    return last;
  };
  // Back from the screen on top; tapped again when a busy page let the first
  // tap land before the bar's button was there.
  const back = async () => {
    const from = await screenClass();
    for (let attempt = 0; attempt < 3 && (await screenClass()) === from; attempt += 1) {
      const button = findView(await state(), (v) => v.image === "nav_back" || (v.class === "UIButton" && v.title === "返回"));
      if (button) await tapView(button);
      for (let waited = 0; waited < 3000 && (await screenClass()) === from; waited += 250) await page.waitForTimeout(250);
    }
    await page.waitForTimeout(700);
  };
  const openRow = async (label, screen) => {
    await tapView(lastView(await state(), (v) => v.class === "UILabel" && v.text === label));
    await waitForScreen(screen);
    await page.waitForTimeout(400);
    await settle(1100);
  };
  await back();  // the message detail
  await waitForScreen("SystemMessageViewController");
  await back();  // the box: the menu again
  await waitForText("我的账户");
  await page.waitForTimeout(500);
  await openRow("我的账户", "CapitalViewController");
  // The total income is the figure that shares the earnings.
  const income = findView(await state(), (v) => v.class === "UILabel" && /^-?[\d,]+\.\d\d$/.test(v.text || ""));
  check("the account overview shows its total income", !!income);
  if (income) {
    await tapView(income);
    await waitForScreen("ShareEarningsViewController");
    await page.waitForTimeout(400);
    await settle(1100);
    await phone.screenshot({ path: join(shots, "37-earnings-poster.png") });
    check("the poster shows the demo lender's earnings", (await stateText()).includes("1234.56"));
    await back();
    await waitForScreen("CapitalViewController");
  }
  await back();  // the overview: the menu over the tabs
  await waitForText("推广有奖");
  await page.waitForTimeout(500);
  await swipeMenuAway();

  await tapView(lastView(await state(), (v) => v.class === "UILabel" && v.text === "更多"));
  await waitForScreen("MoreViewController");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "38-more.png") });
  const moreTexts = texts(await state());
  check("the More tab shows its four rows and the version",
        ["最新公告", "关于我们", "联系我们", "清除缓存"].every((t) => moreTexts.includes(t)) &&
          moreTexts.some((t) => t.startsWith("版本:")));
  await openRow("最新公告", "MoreNoticeVC");
  await phone.screenshot({ path: join(shots, "39-notices.png") });
  const notice = findView(await state(), (v) => v.class === "UILabel" && (v.text || "").length > 6 &&
                          (v.text || "").includes("公告"));
  check("the notices list the platform's notices", !!notice);
  if (notice) {
    await tapView(notice);
    await waitForScreen("NoticeDetailVC");
    await page.waitForTimeout(400);
    await settle(1100);
    await phone.screenshot({ path: join(shots, "40-notice-page.png") });
    check("a notice opens its page", (await stateText()).includes("appSiteNotice"));
    await back();
    await waitForScreen("MoreNoticeVC");
  }
  await back();
  await waitForScreen("MoreViewController");
  await openRow("关于我们", "AboutUsVC");
  await phone.screenshot({ path: join(shots, "41-about-us.png") });
  await back();
  await waitForScreen("MoreViewController");
  await tapView(lastView(await state(), (v) => v.class === "UILabel" && v.text === "联系我们"));
  await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
  await phone.screenshot({ path: join(shots, "42-hotline.png") });
  check("the hotline row offers the call", (await stateText()).includes("拨打"));
  await page.evaluate(() => window.marrowell.send({ kind: "alertButton", index: 0 }));
  await page.waitForTimeout(400);
  // The lists seen so far left a cache behind: clearing it empties the size.
  if (findView(await state(), (v) => v.class === "UILabel" && / kb$/.test(v.text || ""))) {
    await tapView(lastView(await state(), (v) => v.class === "UILabel" && v.text === "清除缓存"));
    await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
    await page.evaluate(() => window.marrowell.send({ kind: "alertButton", index: 1 }));
    await page.waitForTimeout(600);
    check("clearing the cache empties its size",
          !findView(await state(), (v) => v.class === "UILabel" && / kb$/.test(v.text || "")));
  }

  await tapView(lastView(await state(), (v) => v.class === "UILabel" && v.text === "活动"));
  await waitForScreen("ActiveChannelVC");
  await page.waitForTimeout(400);
  await phone.screenshot({ path: join(shots, "43-events.png") });
  await openRow("幸运大抽奖", "TurntableVC");
  await phone.screenshot({ path: join(shots, "44-wheel.png") });
  await back();
  await waitForScreen("ActiveChannelVC");
  await openRow("砸蛋活动", "SmashEggVC");
  await phone.screenshot({ path: join(shots, "45-egg.png") });
  await back();
  await waitForScreen("ActiveChannelVC");
  await openRow("加息劵", "RateIncreaseVC");
  await phone.screenshot({ path: join(shots, "46-coupons.png") });
  const give = findView(await state(), (v) => v.class === "UIButton" && v.title === "赠送");
  check("the coupons list offers a give-away", !!give);
  if (give) {
    await tapView(give);
    await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
    await page.evaluate(() => window.marrowell.send({ kind: "alertField", index: 0 }));
    await page.evaluate(() => window.marrowell.send({ kind: "type", text: "li_na88" }));
    await page.waitForTimeout(200);
    await page.evaluate(() => window.marrowell.send({ kind: "alertButton", index: 1 }));
    await waitForText("赠送成功");
    await settle(1100);
    await phone.screenshot({ path: join(shots, "47-coupon-given.png") });
    check("a coupon is given away", (await stateText()).includes("已赠送"));
  }
  await back();
  await waitForScreen("ActiveChannelVC");

  // A news push while the app is active: confirmed, it presents the article;
  // back dismisses it.
  await page.evaluate(() => window.marrowell.send({ kind: "push", payload: { type: "1", id: "9001", billId: "0", bidId: "0" } }));
  await waitFor(() => (window.marrowell.state.alerts || []).length > 0 || window.marrowell.state.screenClass === "InfoNewsViewController");
  if ((await state()).alerts?.length) await page.evaluate(() => window.marrowell.send({ kind: "alertButton", index: 1 }));
  await waitForScreen("InfoNewsViewController");
  await page.waitForTimeout(400);
  await settle(1100);
  await phone.screenshot({ path: join(shots, "48-news-from-push.png") });
  check("a news push opens the article", (await stateText()).includes("作者:"));
  await back();
  await waitForScreen("ActiveChannelVC");

  check("the page ran without script errors", pageErrors.length === 0, pageErrors.join("; "));

  // ---- 6. Every kind of view the page draws, from a made-up state served in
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

// However this process ends, the programs it started end with it.
process.on("exit", () => {
  for (const child of children) if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
});
for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, async () => {
    await stopAll();
    process.exit(1);
  });
}

const budget = setTimeout(async () => {
  console.log(`FAIL the run took longer than ${BUDGET_MS / 1000} s`);
  await stopAll();
  process.exit(1);
}, BUDGET_MS);

try {
  await main();
} catch (error) {
  check("the run completes", false, error.stack || String(error));
} finally {
  await stopAll();
  clearTimeout(budget);
}
console.log(`${passed} passed, ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
