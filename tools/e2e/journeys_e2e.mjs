// The user's journeys end to end in headless Chromium: the stand-in server
// and `marrowell --serve` on free loopback ports, and a page driven only as a
// person drives it — clicks and drags on the phone, the wheel, the keyboard,
// the alerts the page draws, and the controls beside the phone (the
// application's background and foreground buttons, the push form and the
// screen gallery, for screens no control of the phone reaches). Each journey
// is walked to its end, the stand-in server is asked through its own signed
// service requests what the journey changed, and the end is photographed in
// DIR/journeys/. A journey that stops on the way counts as failed there, and
// the next starts again from the Home tab. Some journeys walk on a bad network
// the stand-in server makes on request (--reply-control): a reply held while
// the person goes on, a reply lost after the server acted, a slow clock.
//
//   node journeys_e2e.mjs --marrowell PATH --stand-in PATH --screenshots DIR [--only PATTERN]
//                         [--budget-seconds N]
//
// With --only, the first journey (the login) and those whose names match
// PATTERN (a regular expression) are walked, the others skipped. Every check
// waits for what the page shows, as long as a step may take (STEP_MS), and
// takes what the wait saw: a banner that has gone again by the next look
// still counts.
import { mkdirSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import {
  Phone, Run, STEP_MS, StandIn, button, coverOf, drawGesture, field, findView, findViews, label, lastView, option, texts,
  toHome, views,
} from "./e2e_common.mjs";

const DEMO_ID = "10086";
const PASSWORD = "demo1234";
const NEW_PASSWORD = "newpass88";
const DEAL_PASSWORD = "135790";
const NEW_DEAL_PASSWORD = "246802";
const SMS_CODE = "246810";
const SAFE_PHONE = "13800138000";
const GESTURE = [0, 1, 2, 5, 8];
const NEW_GESTURE = [0, 3, 6, 7, 8];

const run = new Run();
const marrowellPath = option("--marrowell");
const standInPath = option("--stand-in");
const shots = join(option("--screenshots"), "journeys");
const only = process.argv.includes("--only") ? new RegExp(option("--only")) : null;

// A picture of one transparent pixel.
const ONE_PIXEL_PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=", "base64");

// Amounts compare to the cent.
const sameAmount = (a, b) => Math.abs(Number(a) - Number(b)) < 0.005;
const money = (value) => Number(value).toFixed(2);
const firstLine = (error) => String(error?.message || error).split("\n")[0];
// What the phone said, for a check's detail.
const quote = (said) => (said ? `the phone says “${said}”` : "the phone says nothing");
// What the equal-instalment formula gives: the monthly payment and the interest.
function instalments(amount, yearRate, months) {
  const r = yearRate / 100 / 12;
  const growth = (1 + r) ** months;
  const monthly = (amount * r * growth) / (growth - 1);
  return { monthly: money(monthly), total: money(monthly * months), interest: money(monthly * months - amount) };
}

async function main() {
  rmSync(shots, { recursive: true, force: true });
  mkdirSync(shots, { recursive: true });
  // The server makes a bad network when a journey asks for one.
  const { server, frontEnd } = await run.startPrograms(marrowellPath, standInPath, ["--reply-control"]);
  const browser = await run.launchBrowser();
  const phone = await Phone.open(browser, frontEnd, shots);
  const standIn = new StandIn(server);
  const check = (what, ok, detail) => run.check(what, ok, detail);
  let gesture = GESTURE;

  // ---- What the stand-in server holds

  const balance = async () => Number((await standIn.ask(164, { userId: DEMO_ID })).back_amount);
  const tenderRecords = async (bid) => standIn.ask(12, { borrowId: bid, currPage: "1" });
  // What the phone says to an action: the first text matching `pattern` that
  // it did not show before, or a banner after the action began, within `most`
  // ms. A banner is up for a fraction of a second: the state lists the ones
  // shown lately, so one that came and went between two of a busy page's
  // drawings counts too.
  const answer = async (action, pattern, most = STEP_MS) => {
    const before = await phone.texts();
    const mark = await phone.bannerMark();
    const said = phone.page.waitForFunction(([source, flags, old, after]) => {
      const known = new Set(old);
      const match = new RegExp(source, flags);
      const found = [];
      const walk = (view) => {
        if (!view || view.hidden) return;
        if (typeof view.text === "string" && view.text) found.push(view.text);
        for (const child of view.subviews || []) walk(child);
      };
      for (const root of window.marrowell.state?.windows || []) walk(root);
      const banner = window.marrowell.bannersShown.find((shown) => shown.number > after && match.test(shown.text));
      return banner?.text || found.find((text) => match.test(text) && !known.has(text)) || null;
    }, [pattern.source, pattern.flags, before, mark], { polling: 50, timeout: most })
      .then((seen) => seen.jsonValue(), () => null);
    await action();
    return said;
  };

  // ---- Roads a person takes on the phone

  const openMenu = async () => {
    if ((await phone.stateText()).includes("退出登录")) return;
    await phone.tap((v) => v.class === "UIButton" && v.image === "ic_account_hight", "menu button");
    await phone.waitForText("退出登录");
    // The menu slides in.
    await phone.waitForStill();
    await phone.settle(1000);
  };
  const fromMenu = async (row, screen) => {
    await openMenu();
    await phone.tapLabel(row);
    await phone.waitForScreen(screen);
    await phone.settle(1000);
  };
  // Fields without placeholders, by their place in the form (top to bottom).
  const fieldsInOrder = async () => {
    const found = findViews(await phone.state(), (v) => v.class === "UITextField")
      .sort((a, b) => a.rect[1] - b.rect[1] || a.rect[0] - b.rect[0]);
    return found.map(({ view }) => (v) => v.class === "UITextField" && v.frame[0] === view.frame[0] &&
                                             v.frame[1] === view.frame[1] && v.frame[2] === view.frame[2]);
  };
  const waitForCountdown = () => phone.waitFor(() => /\d+秒/.test(JSON.stringify(window.marrowell.state.windows)));
  // Taps a bid card's title on the Home tab, scrolled into view first.
  const openHomeBid = async (title) => {
    await phone.scrollTo(label(title));
    await phone.tapLabel(title);
    await phone.waitForScreen("BorrowingDetailsViewController");
    await phone.waitForText("立即投资");
    await phone.settle(800);
  };
  // A sample photo from the picker a sheet's "从手机相册选择" opens.
  const samplePhoto = (v) => v.class === "UIButton" && typeof v.image === "string" && v.image.length > 0 &&
    v.image !== "nav_back";
  const pickSamplePhoto = async (back) => {
    await phone.sheetButton("从手机相册选择");
    await phone.waitForScreen("UIImagePickerController");
    await phone.waitForView(samplePhoto);
    await phone.tap(samplePhoto, "sample photo");
    await phone.waitForScreen(back);
  };

  // ---- The journeys

  let number = 0;
  const journey = async (name, walk) => {
    number += 1;
    if (only && number > 1 && !only.test(name)) return;
    const started = Date.now();
    console.log(`# ${number}. ${name}`);
    try {
      await walk();
    } catch (error) {
      check(`${name}: the journey goes on to its end`, false, firstLine(error));
    }
    const slug = name.replace(/[^a-z0-9]+/gi, "-").replace(/^-|-$/g, "").toLowerCase();
    await phone.shot(`${String(number).padStart(2, "0")}-${slug}.png`);
    // The next journey starts from the Home tab; one that cannot get there
    // fails on its own steps.
    if (!(await toHome(phone, gesture))) {
      console.log(`note: the phone did not get back to the Home tab (${await phone.screenClass()})`);
    }
    await phone.settle(600);
    console.log(`  (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  };

  await phone.waitFor(() => window.marrowell.state?.screenClass === "HomeViewController" &&
                            document.querySelector("#screen").textContent.includes("立即投资"));

  // The demo lender's login from the account button, and the gesture set
  // after it; `step` names the checks.
  const logInAndSetTheGesture = async (step, password = PASSWORD) => {
    await phone.tap((v) => v.class === "UIButton" && v.image === "ic_account_normal", "account button");
    await phone.waitForScreen("LoginViewController");
    check(`${step}: the name field takes the name`, await phone.typeInto(field("请输入用户名"), "demo"));
    check(`${step}: the password field takes the password`, await phone.typeInto(field("请输入密码"), password));
    await phone.tapButton("登录");
    await phone.waitForScreen("FristGestureLockViewController");
    await drawGesture(phone, GESTURE);
    await phone.waitForText("请再绘制一遍确认手势密码");
    await drawGesture(phone, GESTURE);
    check(`${step}: the gesture drawn twice opens the main screen`, await phone.reaches("HomeViewController"));
  };

  await journey("log in and set the gesture", async () => {
    await logInAndSetTheGesture("login");
    const reply = await standIn.ask(1, { name: "demo", pwd: standIn.encipher(PASSWORD) });
    check("login: the server knows the account logged in", reply.error === "-1" && reply.id === DEMO_ID,
          JSON.stringify(reply).slice(0, 120));
  });

  await journey("unlock after a trip to the background", async () => {
    await phone.toBackground();
    await phone.toForeground();
    await phone.waitForScreen("OpenLockViewController");
    await drawGesture(phone, NEW_GESTURE);
    check("unlock: another gesture leaves the lock up, counting the try",
          (await phone.shows("密码错误还可以尝试")) && (await phone.screenClass()) === "OpenLockViewController",
          `the phone shows ${await phone.screenClass()}`);
    await drawGesture(phone, GESTURE);
    check("unlock: the gesture set at login unlocks", await phone.reaches("HomeViewController"));
  });

  await journey("the return lock holds against the gallery's close", async () => {
    await phone.openFromGallery("WithdrawalViewController");
    await phone.toBackground();
    await phone.toForeground();
    await phone.waitForScreen("OpenLockViewController");
    await phone.act("the gallery's close, under the lock");
    await phone.page.locator("#gallery-close").click();
    await phone.idle();
    const said = await phone.page.locator("#last-result").textContent();
    check("lock: the gallery's close is refused and says why", said.includes("locked"), said);
    check("lock: the lock stays in front", (await phone.screenClass()) === "OpenLockViewController",
          `the phone shows ${await phone.screenClass()}`);
    const state = await phone.page.evaluate(() => window.marrowell.state);
    check("lock: the page is sent the lock and nothing of the withdrawal under it",
          state.locked === true && !JSON.stringify(state).includes("WithdrawalViewController"));
    await phone.shot("lock-over-a-gallery-screen.png");
    await drawGesture(phone, GESTURE);
    check("lock: the gesture uncovers the withdrawal screen as it was",
          await phone.reaches("WithdrawalViewController"));
    check("lock: the gallery's close takes it back once unlocked", await phone.closeGalleryScreen());
    check("lock: back on the Home tab", await phone.reaches("HomeViewController"));
  });

  await journey("search and page the investment list", async () => {
    const keywords = "借款";
    await phone.tapLabel("我要投资", { last: true });
    await phone.waitForScreen("InvestmentViewController");
    await phone.settle(1200);
    await phone.tap((v) => v.class === "UISearchBar", "search bar");
    await phone.waitFor(() => window.marrowell.state?.focus?.in === "UISearchBar");
    await phone.type(keywords);
    await phone.press("Enter");
    const first = await standIn.ask(10, { keywords, currPage: "1" });
    const second = await standIn.ask(10, { keywords, currPage: "2" });
    const rows = async () => findView(await phone.state(), (v) => v.class === "UITableView")?.view.rows?.length ?? 0;
    const titles = (reply) => (reply.list || []).map((bid) => bid.title);
    const firstPage = await phone.until(async () => (await rows()) === titles(first).length &&
                                                    (await phone.texts()).includes(titles(first)[0]));
    check("search: the list shows the server's first page of matches", !!firstPage,
          `${await rows()} rows; the server has ${titles(first).length}, first ${titles(first)[0]}`);
    await phone.settle(800);
    // The wheel to the end of the list, where it loads the next page, and on
    // until the last row shows.
    const last = titles(second)[titles(second).length - 1];
    const paged = await phone.until(async () => {
      if ((await rows()) === Number(first.totalNum) && (await phone.texts()).includes(last)) return true;
      await phone.wheel([187, 400], 500);
      await phone.settle(600);
      return false;
    });
    check("search: paging shows every match, the server's second page last", !!paged,
          `${await rows()} rows of ${first.totalNum}; the last should be ${last}`);
  });

  // A person turns the wheel down the investment list to the end of its
  // second page, then searches for a word a few bids have: the results show
  // inside the list's box, not above an offset left far down. The bid filter
  // confirmed, which loads page 1 again, leaves rows in sight too once the
  // person is back on the list.
  await journey("a search from the end of page two shows its results", async () => {
    const keywords = "融资";
    const list = (v) => v.class === "UITableView";
    const titles = (reply) => (reply.list || []).map((bid) => bid.title);
    const pageOne = titles(await standIn.ask(10, { currPage: "1" }));
    const pageTwo = titles(await standIn.ask(10, { currPage: "2" }));
    const results = titles(await standIn.ask(10, { keywords, currPage: "1" }));
    // The titles of `among` the list shows inside its box, and what a failure says of it.
    const inSight = async (among) => {
      const state = await phone.state();
      const box = findView(state, list);
      const shown = findViews(state, (v) => v.class === "UILabel" && among.includes(v.text))
        .filter(({ rect }) => box && rect[1] + rect[3] > box.rect[1] && rect[1] < box.rect[1] + box.rect[3])
        .map(({ view }) => view.text);
      const where = box ? `${box.view.rows?.length ?? 0} rows, offset ${box.view.contentOffset?.[1] ?? 0}` : "no list";
      return { shown, where };
    };
    await phone.tapLabel("我要投资", { last: true });
    await phone.waitForScreen("InvestmentViewController");
    await phone.waitForView(label(pageOne[0]));
    await phone.settle();
    const lastOfTwo = pageTwo.at(-1);
    const atEnd = await phone.until(async () => {
      if ((await inSight([lastOfTwo])).shown.length > 0) return true;
      await phone.wheel([187, 400], 400);
      await phone.settle();
      return false;
    });
    const before = await inSight([lastOfTwo]);
    if (!check("search from page two: the wheel brings the end of page two into sight", !!atEnd, before.where)) return;
    await phone.shot("search-from-page-two-before.png");

    await phone.tap((v) => v.class === "UISearchBar", "search bar");
    await phone.waitFor(() => window.marrowell.state?.focus?.in === "UISearchBar");
    await phone.type(keywords);
    const said = await answer(() => phone.press("Enter"), /搜索成功|无搜索结果/);
    // The list holds the results, wherever it shows them.
    await phone.until(async () => (await phone.find(list))?.view.rows?.length === results.length);
    await phone.settle();
    const searched = await inSight(results);
    await phone.shot("search-from-page-two.png");
    check(`search from page two: the ${results.length} results of “${keywords}” show inside the list`,
          said === "搜索成功" && searched.shown.length > 0,
          `${quote(said)}; ${searched.where}, before the search ${before.where}`);

    // The bid filter, confirmed as it opens (it narrows nothing), loads page 1
    // under it: back from the filter, the list shows it.
    await phone.openFromGallery("ScreenViewOneController");
    await phone.waitForView(button("确定"));
    const filtered = await answer(() => phone.tapButton("确定"), /筛选成功|无筛选结果/);
    await phone.closeGalleryScreen();
    await phone.waitForScreen("InvestmentViewController");
    await phone.until(async () => (await phone.find(list))?.view.rows?.length === pageOne.length);
    await phone.settle();
    const returned = await inSight(pageOne);
    await phone.shot("search-from-page-two-filter.png");
    check("search from page two: back from the filter, its page 1 shows inside the list",
          filtered === "筛选成功" && returned.shown.length > 0, `${quote(filtered)}; ${returned.where}`);
  });

  // A tender of 1000 yuan on a Home bid, with the deal password when it asks
  // for one; the server's balance and the bid's records show it.
  const tender = async (bid, title, dealPassword) => {
    const before = await balance();
    const recordsBefore = await tenderRecords(bid);
    await phone.tapLabel("首页", { last: true });
    await phone.waitForScreen("HomeViewController");
    await openHomeBid(title);
    await phone.tapButton("立即投资");
    await phone.waitForScreen("TenderOnceViewController");
    await phone.waitForText("确认投标");
    await phone.settle(800);
    if (!dealPassword) {
      await phone.typeInto(field("0"), "99999999");
      const refused = await answer(() => phone.tapButton("确认投标"), /超过最大投资额/);
      check(`tender on ${bid}: too large an amount is refused on the phone`, !!refused);
    }
    check(`tender on ${bid}: the amount field takes the amount`, await phone.typeInto(field("0"), "1000"));
    if (dealPassword) {
      check(`tender on ${bid}: the deal password field takes the password`,
            await phone.typeInto(field("请输入交易密码"), DEAL_PASSWORD),
            "a tap on it gives it no keyboard");
    }
    await phone.tapButton("确认投标");
    await phone.waitForAlert();
    const said = await answer(() => phone.alertButton("确定"), /投标成功|错误|不足|失败|超过|低于/);
    const records = await tenderRecords(bid);
    const after = await balance();
    const head = records.list?.[0];
    check(`tender on ${bid}: the server records the tender and takes 1000 from the balance`,
          Number(records.totalNum) === Number(recordsBefore.totalNum) + 1 && sameAmount(head?.invest_amount, 1000) &&
            sameAmount(after, before - 1000),
          `${quote(said)}; records ${recordsBefore.totalNum} → ${records.totalNum}, ` +
            `balance ${money(before)} → ${money(after)}`);
  };

  await journey("tender without a deal password", () => tender("2001", "个人消费周转借款", false));
  await journey("tender with a deal password", () => tender("2003", "车辆抵押短期周转", true));

  // The recharge a tender above the balance opens, paid at the checkout.
  await journey("recharge", async () => {
    const before = await balance();
    await phone.tapLabel("首页", { last: true });
    await phone.waitForScreen("HomeViewController");
    await openHomeBid("房产抵押装修借款");
    await phone.tapButton("立即投资");
    await phone.waitForScreen("TenderOnceViewController");
    await phone.waitForText("确认投标");
    await phone.settle(800);
    await phone.typeInto(field("0"), "50000");
    await phone.tapButton("确认投标");
    await phone.waitForAlert();
    await phone.alertButton("确定");
    await phone.waitForScreen("RechargeViewController");
    check("recharge: a tender above the balance opens the recharge", true);
    await phone.settle(800);
    check("recharge: the amount field takes the amount", await phone.typeInto(field("请输入充值金额"), "500"));
    await phone.tapButton("确定");
    await phone.waitForAlert();
    await phone.alertButton("确定");
    await phone.waitForText("确认支付");
    await phone.waitForStill();
    const drawn = await phone.page.evaluate(() => document.querySelector("#screen").innerText);
    check("recharge: the checkout speaks the phone's language", drawn.split("\n").some((line) => ["正式环境", "测试环境"].includes(line.trim())) &&
            !/operating/i.test(drawn),
          drawn.replace(/\s+/g, " ").slice(0, 200));
    const paid = await answer(() => phone.tapButton("确认支付"), /充值成功|失败/);
    check("recharge: the paid checkout reports the recharge", paid === "充值成功", quote(paid));
    await phone.settle(800);
    await phone.tapButton("充值记录");
    await phone.waitForScreen("WithdrawRecordsViewController");
    const firstAmount = async () => (await phone.texts()).find((t) => /^[¥￥]/.test(t)) || "";
    check("recharge: the recharge shows first in the records",
          !!(await phone.until(async () => /^[¥￥]\s*500$/.test(await firstAmount()))),
          `the first amount shown is “${await firstAmount()}”`);
    const after = await balance();
    const records = await standIn.ask(174, { userId: DEMO_ID, status: "0", startDate: "", endDate: "", currPage: "1" });
    check("recharge: the server adds 500 to the balance and records the recharge",
          sameAmount(after, before + 500) && sameAmount(records.records?.[0]?.amount, 500) &&
            records.records?.[0]?.is_completed === true,
          `balance ${money(before)} → ${money(after)}; newest record ${JSON.stringify(records.records?.[0])}`);
  });

  await journey("withdraw", async () => {
    const before = await balance();
    await fromMenu("我的账户", "CapitalViewController");
    await phone.tapButton("提现");
    await phone.waitForScreen("WithdrawalViewController");
    await phone.settle(800);
    check("withdraw: the amount field takes the amount", await phone.typeInto(field("请输入提现金额"), "300"));
    const said = await answer(() => phone.tapButton("确定"), /提现申请已提交|错误|不足|失败|请/);
    const after = await balance();
    const records = await standIn.ask(146, { user_id: DEMO_ID, type: "", beginTime: "", endTime: "", currPage: "1" });
    const head = records.records?.page?.[0];
    check("withdraw: the server takes 300 from the balance and records the withdrawal",
          sameAmount(after, before - 300) && sameAmount(head?.amount, 300) && Number(head?.status) === 0,
          `${quote(said)}; balance ${money(before)} → ${money(after)}; newest ${JSON.stringify(head)}`);
  });

  await journey("bind a bank card", async () => {
    const number = "6217001234567890123";
    await fromMenu("银行卡", "BankCardManageViewController");
    await phone.tap((v) => v.class === "UIButton" && v.image === "add_bank_card", "add-card button");
    await phone.waitForScreen("AddBankVCardViewController");
    await phone.settle(600);
    await phone.tapButton("绑定说明");
    await phone.waitForScreen("BankInfoVC");
    check("bank card: 绑定说明 opens the bank limits", (await phone.stateText()).includes("绑定说明"));
    await phone.tapButton("返回");
    await phone.waitForScreen("AddBankVCardViewController");
    const typed = [await phone.typeInto(field("银行卡号"), number),
                   await phone.typeInto(field("银行预留手机号"), SAFE_PHONE),
                   await phone.typeInto(field("持卡人姓名"), "王小明")];
    await phone.tapButton("获取验证码");
    await waitForCountdown();
    typed.push(await phone.typeInto(field("请输入验证码"), SMS_CODE));
    check("bank card: every field takes its text", typed.every(Boolean), JSON.stringify(typed));
    await phone.tapButton("下一步");
    await phone.waitForScreen("BankCardManageViewController");
    await phone.waitForText(`**** **** **** ${number.slice(-4)}`);
    await phone.settle(600);
    const cards = await standIn.ask(98, { id: DEMO_ID });
    check("bank card: the server holds the card bound", cards.userBanks?.bankNo === number &&
          cards.userBanks?.accountName === "王小明", JSON.stringify(cards.userBanks));
  });

  await journey("bid on a transfer", async () => {
    const bid = 10000;
    const before = await balance();
    const recordsBefore = await standIn.ask(32, { creditorId: "9001" });
    await phone.openFromGallery("TransferViewController");
    await phone.waitForText("个人消费周转借款债权转让");
    await phone.tapButton("立即竞拍");
    await phone.waitForScreen("AuctionViewController");
    await phone.waitForText("立即竞拍");
    await phone.settle(800);
    await phone.typeInto(field("0"), String(bid));
    const shown = (await phone.find(field("0")))?.view.text;
    check("auction: the amount field keeps the amount typed", shown === String(bid), `it shows ${shown}`);
    check("auction: the deal password field takes the password",
          await phone.typeInto(field("请输入交易密码"), DEAL_PASSWORD));
    const said = await answer(() => phone.tapButton("立即竞拍"), /成功|错误|不能|不足|失败/);
    const records = await standIn.ask(32, { creditorId: "9001" });
    const after = await balance();
    check("auction: the server records the bid of 10000 first and takes it from the balance",
          records.list?.length === recordsBefore.list?.length + 1 && sameAmount(records.list?.[0]?.offer_price, bid) &&
            sameAmount(after, before - bid),
          `${quote(said)}; newest bid ${JSON.stringify(records.list?.[0])}, ` +
            `balance ${money(before)} → ${money(after)}`);
  });

  // The form of a 信用借款 loan filled from the top, its photo picked, and
  // 提交发布 brought into view; `what` names the checks.
  const fillLoanForm = async (what, title, details) => {
    await phone.openFromGallery("LoanViewController");
    await phone.tapLabel("信用借款");
    await phone.waitForScreen("CreditBorrowingScaleViewController");
    await phone.settle(1200);
    await phone.tapButton("发布借款");
    await phone.waitForScreen("ReleaseBorrowInfoViewController");
    await phone.settle(1200);
    // Each chooser opens its list under it, and closes it with the choice.
    const choose = async (opener, choice) => {
      await phone.tap(opener, `chooser for ${choice}`);
      await phone.waitForView(label(choice), { last: true });
      await phone.settle(800);
      await phone.tapLabel(choice, { last: true });
      await phone.settle(800);
    };
    await choose(label("选择借款用途"), "个人消费");
    const typed = [await phone.typeInto(field("请输入标题"), title),
                   await phone.typeInto((v) => v.placeholder === "请输入金额" && v.frame[2] === 150, "5000")];
    // The first chooser still unchosen, top to bottom.
    const unchosen = async () => {
      const found = findViews(await phone.state(), label("-请选择-"))
        .sort((a, b) => a.rect[1] - b.rect[1] || a.rect[0] - b.rect[0])[0]?.view;
      return (v) => !!found && v.class === "UILabel" && v.text === "-请选择-" && v.frame.join() === found.frame.join();
    };
    await choose(await unchosen(), "月");
    await choose(await unchosen(), "6");
    await choose(label("选择还款方式"), "等额本息");
    typed.push(await phone.typeInto((v) => v.placeholder === "请输入金额" && v.frame[2] === 100, "100"));
    await choose(await unchosen(), "7");
    typed.push(await phone.typeInto(field("请输入年利率"), "12"));
    check(`${what}: the form's fields take their texts`, typed.every(Boolean), JSON.stringify(typed));
    await phone.scrollTo(button("上传图片"), [187, 400], { top: 80, bottom: 600 });
    await phone.tapButton("上传图片");
    await phone.waitFor(() => (window.marrowell.state?.actionSheets || []).length > 0);
    await pickSamplePhoto("ReleaseBorrowInfoViewController");
    await phone.settle(800);
    await phone.scrollTo((v) => v.class === "UITextView", [187, 400], { top: 80, bottom: 600 });
    check(`${what}: the details field takes the text`, await phone.typeInto((v) => v.class === "UITextView", details),
          "a tap on it gives it no keyboard");
    await phone.scrollTo(label("不设置奖励"), [187, 400], { top: 80, bottom: 600 });
    await phone.tapLabel("不设置奖励");
    const reachable = await phone.scrollTo(button("提交发布"), [187, 400], { top: 80, bottom: 660 });
    check(`${what}: 提交发布 scrolls into view`, reachable,
          "the form's scroll view is taller than the screen below the bar: its end stays under the bottom edge");
    if (!reachable) {
      // With the keyboard up the form makes room for it, and its end comes
      // into view: a person finds the button that way.
      await phone.scrollTo(field("请输入年利率"), [187, 300], { top: 80, bottom: 600 });
      await phone.tap(field("请输入年利率"), "rate field");
      await phone.settle(800);
      await phone.scrollTo(button("提交发布"), [187, 300], { top: 80, bottom: 660 });
    }
  };
  // 提交发布 tapped until the loan goes out: the first tap may only put the
  // keyboard away, and a tap that sends the loan leaves the button unusable
  // until the reply (or the form gone for the reply's page).
  const submitLoan = async () => {
    await phone.tapButton("提交发布");
    if ((await phone.find(button("提交发布")))?.view.enabled !== false &&
        (await phone.screenClass()) === "ReleaseBorrowInfoViewController") {
      await phone.tapButton("提交发布");
    }
  };
  const bidsUnderAudit = () => standIn.ask(90, { id: DEMO_ID, currPage: "1" });

  await journey("publish a loan", async () => {
    const title = "装修周转借款";
    const bidsBefore = await bidsUnderAudit();
    await fillLoanForm("publish", title, "家庭装修资金周转，按月还款。");
    const said = await answer(submitLoan, /成功|请|错误|失败/);
    const bids = await bidsUnderAudit();
    const published = (bids.page || []).find((bid) => bid.title === title);
    check("publish: the server holds the loan under audit",
          !!published && Number(bids.totalNum) > Number(bidsBefore.totalNum),
          `${quote(said)}; the server's bids under audit: ${(bids.page || []).map((b) => b.title).join(", ")}`);
  });

  await journey("upload an audit material", async () => {
    await phone.openFromGallery("LiteratureAuditViewController");
    await phone.tapLabel("身份认证");
    await phone.waitForScreen("ReviewCourseDetailsViewController");
    await phone.settle(800);
    await phone.tapButton("上  传");
    await phone.waitFor(() => (window.marrowell.state?.actionSheets || []).length > 0);
    const uploaded = await answer(() => pickSamplePhoto("ReviewCourseDetailsViewController"), /上传成功|失败|错误/);
    check("audit: the photo uploads", uploaded === "上传成功", quote(uploaded));
    await phone.waitForScreen("LiteratureAuditViewController");
    await phone.settle(800);
    const said = await answer(() => phone.tapButton("提交审核"), /提交成功|失败|错误|请/);
    const material = await standIn.ask(95, { id: DEMO_ID, mark: "m-1001" });
    check("audit: the server holds the material submitted for audit",
          Number(material.items?.[0]?.status) === 1 && !!material.items?.[0]?.time,
          `${quote(said)}; ${JSON.stringify(material.items?.[0])?.slice(0, 160)}`);
  });

  await journey("repay a bill", async () => {
    const billStatus = async () => {
      for (const page of ["1", "2"]) {
        const bills = (await standIn.ask(87, { id: DEMO_ID, currPage: page })).page?.page || [];
        const bill = bills.find((b) => b.sign === "7004");
        if (bill) return bill;
      }
      return null;
    };
    const before = await balance();
    const due = (await billStatus())?.repayment_amount;
    // The push arrives from outside the phone: the push form beside it.
    await phone.deliverPush({ type: "2", id: "0", billId: "7004", bidId: "0", title: "还款提醒",
                              description: "您有一笔账单待还款" });
    await phone.waitForAlert();
    await phone.alertButton("确定");
    await phone.waitForScreen("BillingDetailsViewController");
    await phone.waitForText("账单编号");
    await phone.settle(1000);
    await phone.tapButton("还  款");
    await phone.waitForAlert();
    await phone.shot(`${String(number).padStart(2, "0")}-repay-a-bill-deal-password.png`);
    check("repay: 还款 asks for the deal password", (await phone.alerts()).some((a) => a.title === "请输入交易密码"));
    try {
      await phone.alertField(0);
      await phone.type(DEAL_PASSWORD);
      const text = (await phone.alerts()).at(-1)?.fields?.[0]?.text || "";
      check("repay: the alert's field takes the deal password", [...text].length === DEAL_PASSWORD.length,
            `it holds “${text}”`);
    } catch (error) {
      check("repay: the alert shows its deal password field", false, firstLine(error));
    }
    const said = await answer(() => phone.alertButton("确定"), /成功|错误|不足|失败|请/);
    const bill = await billStatus();
    const after = await balance();
    check("repay: the server marks bill 7004 repaid and takes the amount due",
          [1, 2].includes(Number(bill?.status)) && sameAmount(after, before - Number(due)),
          `${quote(said)}; bill status ${bill?.status}, balance ${money(before)} → ${money(after)} ` +
            `(due ${due})`);
  });

  // The account centre's shortcut opens the borrower's bills, a screen of the
  // borrowing that the application makes for it.
  await journey("the account centre's borrower bills", async () => {
    await phone.openFromGallery("AccountCenterOrderViewController");
    await phone.tapLabel("借款子账户");
    await phone.waitForText("借款账单");
    await phone.settle(800);
    await phone.tapLabel("借款账单");
    await phone.waitForScreen("BorrowingBillViewController");
    await phone.settle(1500);
    const shown = await phone.texts();
    check("account centre: 借款账单 opens the borrower's bills with the server's bills",
          shown.some((t) => /元$/.test(t)), `it shows “${shown.slice(0, 12).join(" | ")}”`);
  });

  await journey("send in-site mail", async () => {
    const letter = { to: "li_na88", title: "还款计划", content: "下月起按时还款。" };
    await phone.openFromGallery("MailViewController");
    await phone.tap((v) => v.image === "investment_calculator_normal", "write button");
    await phone.waitForScreen("WriteMailViewController");
    await phone.settle(600);
    const [to, subject] = await fieldsInOrder();
    check("mail: the receiver and title fields take their texts",
          (await phone.typeInto(to, letter.to)) && (await phone.typeInto(subject, letter.title)));
    check("mail: the content field takes the text", await phone.typeInto((v) => v.class === "UITextView", letter.content),
          "a tap on it gives it no keyboard");
    const said = await answer(() => phone.tapButton("确  定"), /成功|请|错误|失败|不存在/);
    const outbox = await standIn.ask(134, { user_id: DEMO_ID, currPage: "1" });
    const sent = outbox.page?.page?.[0];
    check("mail: the server's outbox holds the letter as written",
          sent?.receiver_name === letter.to && sent?.title === letter.title && sent?.content === letter.content,
          `${quote(said)}; newest sent ${JSON.stringify(sent)}`);
  });

  await journey("read in-site mail", async () => {
    const inbox = await standIn.ask(83, { id: DEMO_ID, currPage: "1" });
    const unread = (inbox.page?.page || []).find((letter) => letter.read_status === "未读");
    await phone.openFromGallery("MailViewController");
    await phone.tapLabel("收件箱");
    await phone.waitForScreen("InBoxViewController");
    await phone.waitForText(unread.title);
    await phone.settle(600);
    await phone.tapLabel(unread.title);
    await phone.waitForScreen("IBOrdinaryDetailViewController");
    const content = (v) => typeof v.text === "string" && v.text.includes(unread.content);
    let opened = null;
    const inView = await phone.until(async () => {
      opened = await phone.state();
      return !!findView(opened, content) && !coverOf(opened, content);
    });
    const cover = coverOf(opened, content);
    check("mail: the letter opens with its text in view", !!inView,
          cover ? `a ${cover.view.class} at ${cover.rect.join(",")} is painted over the text` : "the text is not there");
    const letter = async () => ((await standIn.ask(83, { id: DEMO_ID, currPage: "1" })).page?.page || [])
      .find((l) => l.id === unread.id);
    const read = await phone.until(async () => (await letter())?.read_status === "已读");
    check("mail: the server marks the letter read", !!read, JSON.stringify(await letter())?.slice(0, 120));
  });

  await journey("the calculators", async () => {
    await phone.openFromGallery("CalculatorViewController");
    const open = async (row, screen) => {
      await phone.tapLabel(row);
      await phone.waitForScreen(screen);
      await phone.settle(600);
    };
    const expected = instalments(10000, 12, 12);
    await open("还款计算器", "RepaymentViewController");
    await phone.typeInto(field("请输入借款金额"), "10000");
    await phone.typeInto(field("请输入年利率"), "12");
    await phone.typeInto(field("请输入借款期限"), "12");
    // The chooser opens its list under it, and closes it with the choice.
    const choose = async (choice) => {
      await phone.tapLabel("- 请选择 -");
      await phone.waitForView(label(choice), { last: true });
      await phone.settle(800);
      await phone.tapLabel(choice, { last: true });
      await phone.settle(800);
    };
    // The texts shown once `probe` finds them right, or the last ones seen.
    const shownWhen = async (probe) => {
      let shown = [];
      await phone.until(async () => probe((shown = await phone.texts())));
      return shown;
    };
    await choose("按月等额本息");
    await phone.tapButton("计算");
    let shown = await shownWhen((now) => now.includes(expected.monthly) && now.includes(expected.total));
    check("calculators: the repayment calculator's instalment and total",
          shown.includes(expected.monthly) && shown.includes(expected.total),
          `expected ${expected.monthly} and ${expected.total}`);
    await phone.back();
    await open("利率计算器", "InterestcalculatorViewController");
    await phone.typeInto(field("请输入投标金额"), "10000");
    await phone.typeInto(field("请输入年化率"), "12");
    await phone.typeInto(field("请输入投标期限"), "12");
    await choose("按月等额本息");
    shown = await shownWhen((now) => now.includes(`${expected.monthly}元`) && now.includes(`${expected.interest}元`));
    check("calculators: the interest calculator's instalment and income",
          shown.includes(`${expected.monthly}元`) && shown.includes(`${expected.interest}元`),
          `expected ${expected.monthly}元 and ${expected.interest}元`);
    await phone.back();
    await open("净值计算器", "NetvaluecalculatorViewController");
    await phone.typeInto(field("请输入可用金额"), "1000");
    await phone.typeInto(field("请输入待收金额"), "5000");
    await phone.typeInto(field("请输入代还金额"), "2000");
    await phone.tapButton("计算");
    const net = await standIn.ask(139, { id: DEMO_ID, balance: "1000", receive: "5000", pay: "2000" });
    shown = await shownWhen((now) => now.some((t) => sameAmount(t, net.amount)));
    check("calculators: the net-value calculator shows the server's amount",
          shown.some((t) => sameAmount(t, net.amount)), `the server answers ${net.amount}`);
    await phone.back();
    await open("信用计算器", "CreditcalViewController");
    const ticked = ["身份证", "收入证明", "房产证明"];
    for (const material of ticked) await phone.tapLabel(material);
    await phone.tapButton("提交");
    const materials = await standIn.ask(124, {});
    const points = (materials.list || []).filter((m) => ticked.includes(m.name))
      .reduce((sum, m) => sum + Number(m.creditScore), 0);
    shown = await shownWhen((now) => now.includes(String(points)) &&
                                     now.includes(String(points * Number(materials.amountKey))));
    check("calculators: the credit calculator's points and amount from the server's materials",
          shown.includes(String(points)) && shown.includes(String(points * Number(materials.amountKey))),
          `expected ${points} points and ${points * Number(materials.amountKey)} yuan`);
  });

  // ---- A bad network, made by the stand-in server on request: a reply held
  // while the person goes on, a reply lost after the server acted, a slow
  // server clock. Whatever a journey armed goes with its end.

  const badNetwork = (name, walk) => journey(name, async () => {
    try {
      await walk();
    } finally {
      await standIn.resetControl();
    }
  });
  // A tap that must send nothing gets this long for a wrong request to reach
  // the server: when none comes, nothing shows that could be waited for.
  const WRONG_REQUEST_MS = 1000;
  // Waits until the server holds the reply to `opt` (its operation applied).
  const heldReply = async (opt) => standIn.controlUntil((state) => (state.held[opt] || 0) > 0, STEP_MS);
  // How often `amount` left the balance, as a failure says it:
  // "two withdrawals: 36520.75 → 36320.75".
  const moves = (what, before, after, amount) => {
    const times = (before - after) / amount;
    const shown = `${money(before)} → ${money(after)}`;
    if (Math.abs(times - Math.round(times)) > 0.001) return `the balance went ${shown}`;
    const count = ["no", "one", "two", "three"][Math.round(times)] ?? String(Math.round(times));
    return `${count} ${what}${Math.round(times) === 1 ? "" : "s"}: ${shown}`;
  };
  // Past the lock a launch shows: the gesture drawn, and the lock gone.
  const unlockAfterLaunch = async (journey) => {
    const locked = await phone.waitFor(() => /LockViewController$/.test(window.marrowell.state?.screenClass || ""))
      .then(() => true, () => false);
    check(`${journey}: the phone opens at its lock`, locked);
    check(`${journey}: nothing is shown over the lock`, (await phone.alerts()).length === 0,
          JSON.stringify(await phone.alerts()));
    const lock = (await phone.state())?.screenClass;
    await drawGesture(phone, gesture);
    await phone.waitFor((n) => window.marrowell.state?.screenClass !== n, lock).catch(() => {});
    await phone.waitForStill().catch(() => {});
  };
  const openWithdrawal = async () => {
    await fromMenu("我的账户", "CapitalViewController");
    await phone.tapButton("提现");
    await phone.waitForScreen("WithdrawalViewController");
    await phone.settle(800);
  };
  // The withdrawal screen with 100 typed; answers the balance the server held
  // before it. `journey` names the check.
  const withdrawalOf100 = async (journey, amount = "100") => {
    await openWithdrawal();
    const before = await balance();
    check(`${journey}: the amount field takes the amount`, await phone.typeInto(field("请输入提现金额"), amount));
    return before;
  };
  // A withdrawal of 100 (or `amount`) sent and applied, its reply held by the
  // server: the balance before it.
  const heldWithdrawalOf100 = async (label, amount = "100") => {
    const before = await withdrawalOf100(label, amount);
    await standIn.holdReply(144);
    await phone.tapButton("确定");
    const out = await heldReply(144);
    check(`${label}: the withdrawal reaches the server and its reply is held`, out.met, JSON.stringify(out.state));
    return before;
  };
  // The balance the withdrawal screen shows, as a number.
  const shownBalance = async () => {
    const line = (await phone.texts()).find((t) => t.startsWith("资金总额:")) || "";
    return Number(line.replace(/[^\d.]/g, ""));
  };

  await badNetwork("a withdrawal held while the records are looked at", async () => {
    const before = await heldWithdrawalOf100("held withdrawal");
    // Before the reply: the records, and back.
    await phone.tapButton("提现记录");
    await phone.waitForScreen("WithdrawRecordsViewController");
    await phone.settle(800);
    await phone.back();
    await phone.waitForScreen("WithdrawalViewController");
    await phone.tapButton("确定");
    await phone.pause(WRONG_REQUEST_MS);
    const said = await answer(() => standIn.release(144), /提现申请已提交|错误|不足|失败|请/);
    await phone.settle(800);
    const after = await balance();
    check("held withdrawal: the server takes the 100 once", sameAmount(after, before - 100),
          `${moves("withdrawal", before, after, 100)}; ${quote(said)}`);
  });

  await badNetwork("a withdrawal whose reply is lost after the server took the money", async () => {
    const before = await withdrawalOf100("lost reply");
    // The server takes the money and the connection drops before the reply;
    // the balance the screen asks for then is held: it proves nothing, and
    // what settles the outcome is the withdrawal records.
    await standIn.cutReply(144);
    await standIn.holdReply(145);
    const said = await answer(() => phone.tapButton("确定"), /提现申请已提交/);
    const cut = await standIn.controlUntil((state) => state.cut["144"] === 1, STEP_MS);
    check("lost reply: the server takes the withdrawal and the reply is lost", cut.met, JSON.stringify(cut.state));
    check("lost reply: the records show it, and the phone says the withdrawal was taken", !!said, quote(said));
    // As after an accepted reply, the screen leaves; a person who goes back
    // to withdraw again sends a new withdrawal of their own.
    const left = await phone.until(async () => !(await phone.stateText()).includes("请输入提现金额"));
    check("lost reply: the withdrawal screen closes as after an accepted reply", !!left, "it stays");
    await standIn.release(145);
    await phone.settle(800);
    const after = await balance();
    check("lost reply: the server holds one withdrawal", sameAmount(after, before - 100),
          moves("withdrawal", before, after, 100));
  });

  await badNetwork("a withdrawal still out when its screen is opened anew", async () => {
    const before = await heldWithdrawalOf100("opened anew");
    await phone.back();
    await phone.waitForScreen("CapitalViewController");
    await phone.settle(800);
    await phone.tapButton("提现");
    await phone.waitForScreen("WithdrawalViewController");
    await phone.settle(800);
    check("opened anew: the amount field takes the amount", await phone.typeInto(field("请输入提现金额"), "100"));
    const waiting = await answer(() => phone.tapButton("确定"), /正在提交/);
    check("opened anew: the phone says the first withdrawal is on its way", !!waiting, quote(waiting));
    await phone.pause(WRONG_REQUEST_MS);
    await standIn.release(144);
    await phone.settle(800);
    const after = await balance();
    check("opened anew: the server takes the 100 once", sameAmount(after, before - 100),
          moves("withdrawal", before, after, 100));
  });

  await badNetwork("a withdrawal whose connection closes without a byte of the reply", async () => {
    const before = await withdrawalOf100("silent close");
    await standIn.dropReply(144);
    await phone.tapButton("确定");
    const dropped = await standIn.controlUntil((state) => state.dropped["144"] === 1, STEP_MS);
    check("silent close: the server takes the withdrawal and closes the connection", dropped.met,
          JSON.stringify(dropped.state));
    await phone.settle(1500);
    const after = await balance();
    check("silent close: one tap takes the 100 once", sameAmount(after, before - 100),
          `${moves("withdrawal", before, after, 100)} after one tap`);
  });

  // The text a field holds now.
  const fieldText = async (predicate) => (await phone.find(predicate))?.view?.text ?? null;
  // Whether the phone showed a banner matching `pattern` since its launch
  // (the state lists the banners shown lately), within `most` ms.
  const bannerSince = (pattern, most = STEP_MS) => phone.page.waitForFunction(([source, flags]) => {
    const match = new RegExp(source, flags);
    return window.marrowell.bannersShown.find((shown) => match.test(shown.text))?.text || null;
  }, [pattern.source, pattern.flags], { polling: 50, timeout: most }).then((seen) => seen.jsonValue(), () => null);

  await badNetwork("a withdrawal that reaches the server after the phone read its state back", async () => {
    const before = await withdrawalOf100("late server");
    // The request is held on its way: the phone hears nothing, reads the
    // records back (they cannot show it yet) and the server acts only later.
    // The records listed oldest first, a page of ten full: the withdrawal,
    // once there, stands on a later page, which the phone must read to find it.
    await standIn.recordsOldestFirst();
    const firstPage = await standIn.ask(146, { user_id: DEMO_ID, type: "", beginTime: "", endTime: "", currPage: "1" });
    check("late server: the records, oldest first, fill their first page",
          firstPage.records?.page?.length === 10, JSON.stringify(firstPage.records?.page?.length));
    await standIn.lateRequest(144);
    const mark = await phone.bannerMark();
    const lost = await answer(() => phone.tapButton("确定"), /提现结果未知/);
    check("late server: the phone says the outcome of the withdrawal is not known", !!lost, quote(lost));
    // One reading while the records are read, then one outcome: never
    // "unknown" and "taken" one after the other.
    const spoken = await phone.page.evaluate((after) => window.marrowell.bannersShown
      .filter((banner) => banner.number > after).map((banner) => banner.text), mark);
    check("late server: the phone says it is confirming the outcome, then that it is not known, and nothing else",
          spoken.length === 2 && spoken[0] === "网络异常，正在确认提现结果…" && /提现结果未知/.test(spoken[1]),
          JSON.stringify(spoken));
    const gone = await standIn.controlUntil((state) => state.late["144"] === 1, STEP_MS);
    check("late server: the withdrawal is on its way, not yet at the server", gone.met, JSON.stringify(gone.state));
    await phone.settle(1500);
    await phone.tapButton("确定");
    await phone.waitForAlert();
    const asked = (await phone.alerts()).at(-1);
    check("late server: a second 确定 asks first, naming the earlier withdrawal and its time",
          asked?.title === "提现结果未知" && asked?.message?.includes("上一笔提现（100元，") &&
            /\d\d-\d\d \d\d:\d\d/.test(asked?.message || ""), JSON.stringify(asked));
    await phone.shot("late-server-confirmation.png");
    await phone.alertButton("取消");
    await phone.pause(WRONG_REQUEST_MS);
    check("late server: the typed amount stays", (await fieldText(field("请输入提现金额"))) === "100",
          `the field holds ${await fieldText(field("请输入提现金额"))}`);
    const declined = await balance();
    check("late server: 取消 sends nothing", sameAmount(declined, before), moves("withdrawal", before, declined, 100));
    // What 取消 declined ended unsent: the button is the person's again, and
    // the next 确定 asks again rather than doing nothing.
    await phone.tapButton("确定");
    await phone.waitForAlert();
    const again = (await phone.alerts()).at(-1);
    check("late server: after 取消 the next 确定 asks again", again?.title === "提现结果未知", JSON.stringify(again));
    await phone.alertButton("取消");
    await phone.pause(WRONG_REQUEST_MS);

    // The request reaches the server now; the screen opened again reads the
    // records, which show it.
    const released = await standIn.release(144);
    check("late server: the server takes the withdrawal when it arrives", released.applied["144"] === 1,
          JSON.stringify(released));
    // Any screen that comes up reads the records again: the account, back.
    const found = await answer(() => phone.back(), /提现申请已提交/);
    check("late server: back on the account, the phone says the withdrawal was taken", !!found, quote(found));
    await phone.waitForScreen("CapitalViewController");
    await phone.settle(800);
    await phone.tapButton("提现");
    await phone.waitForScreen("WithdrawalViewController");
    await phone.settle(800);
    // Settled: another withdrawal is the person's own, and goes at once.
    check("late server: the amount field takes another amount", await phone.typeInto(field("请输入提现金额"), "100"));
    const next = await answer(() => phone.tapButton("确定"), /提现申请已提交|结果未知|请/);
    await phone.settle(800);
    const after = await balance();
    check("late server: the next withdrawal goes without a question, and the server holds the two the person made",
          next === "提现申请已提交，请等待审核" && (await phone.alerts()).length === 0 &&
            sameAmount(after, before - 200), `${quote(next)}; ${moves("withdrawal", before, after, 100)}`);
  });

  await badNetwork("a withdrawal found taken while the phone is in the background", async () => {
    // An amount no other withdrawal of the walk has (records of one amount
    // made within two minutes of each other cannot be told apart).
    const before = await withdrawalOf100("background", "130");
    // The server takes it and the reply is lost; the records read that
    // follows is held until the phone is away.
    await standIn.holdReply(146);
    await standIn.dropReply(144);
    const confirming = await answer(() => phone.tapButton("确定"), /正在确认提现结果/);
    check("background: the phone says it is confirming the withdrawal", !!confirming, quote(confirming));
    const held = await heldReply(146);
    check("background: the records read waits at the server", held.met, JSON.stringify(held.state));
    // Taken before the phone goes away: under its lock the state lists only
    // the banners said since the lock came up.
    const mark = await phone.bannerMark();
    await phone.toBackground();
    await standIn.release(146);
    await phone.settle(1500);
    await phone.toForeground();
    await unlockAfterLaunch("background");
    await phone.waitForAlert().catch(() => {});
    const told = (await phone.alerts()).at(-1);
    check("background: past the lock, the phone says in words that stay that the withdrawal was taken, naming it",
          told?.message?.startsWith("上一笔提现（130元，") && told?.message?.endsWith("）已提交，请等待审核"),
          JSON.stringify(told));
    await phone.shot("background-found-done.png");
    await phone.alertButton("知道了");
    const spoken = await phone.page.evaluate((after) => window.marrowell.bannersShown
      .filter((banner) => banner.number > after).map((banner) => banner.text), mark);
    check("background: no banner said it out of sight", !spoken.some((text) => /提现/.test(text)),
          JSON.stringify(spoken));
    check("background: the withdrawal screen is still there to see", await phone.reaches("WithdrawalViewController"),
          `the phone shows ${await phone.screenClass()}`);
    const after = await balance();
    check("background: one tap took the 130 once", sameAmount(after, before - 130),
          moves("withdrawal", before, after, 130));
  });

  await badNetwork("a recharge whose payment reaches the gateway after the phone gave up on it", async () => {
    const before = await balance();
    const openRecharge = async () => {
      await fromMenu("我的账户", "CapitalViewController");
      await phone.tapButton("充值");
      await phone.waitForScreen("RechargeViewController");
      await phone.settle(800);
    };
    const order = async (amount) => {
      check(`lost payment: the amount field takes ${amount}`, await phone.typeInto(field("请输入充值金额"), amount));
      await phone.tapButton("确定");
      await phone.waitForAlert();
      await phone.alertButton("确定");
    };
    await openRecharge();
    await order("500");
    await phone.waitForText("确认支付");
    await phone.waitForStill();
    await standIn.lateRequest("settle");
    const lost = await answer(() => phone.tapButton("确认支付"), /充值结果未知|操作失败|充值成功/);
    check("lost payment: the phone says the payment's outcome is not known, never that it failed",
          /充值结果未知/.test(lost || ""), quote(lost));
    await phone.waitForScreen("RechargeViewController");
    await phone.settle(1500);
    await order("500");
    await phone.waitForAlert();
    const asked = (await phone.alerts()).at(-1);
    check("lost payment: another order asks first, naming the earlier payment",
          asked?.title === "充值结果未知" && asked?.message?.includes("上一笔充值（500元，"), JSON.stringify(asked));
    await phone.alertButton("取消");
    await phone.pause(WRONG_REQUEST_MS);
    check("lost payment: 取消 opens no checkout", !(await phone.stateText()).includes("确认支付"));

    const released = await standIn.release("settle");
    check("lost payment: the gateway takes the payment when it arrives", released.applied.settle === 1,
          JSON.stringify(released));
    const found = await answer(() => phone.back(), /充值成功/);
    check("lost payment: back on the account, the records show the payment and the phone says so", !!found,
          quote(found));
    await phone.waitForScreen("CapitalViewController");
    await phone.settle(800);
    await phone.tapButton("充值");
    await phone.waitForScreen("RechargeViewController");
    await phone.settle(800);
    await order("500");
    await phone.waitForText("确认支付");
    await phone.waitForStill();
    const paid = await answer(() => phone.tapButton("确认支付"), /充值成功|失败|未知/);
    check("lost payment: the next payment goes without a question", paid === "充值成功", quote(paid));
    const after = await balance();
    check("lost payment: the server holds the two payments the person made", sameAmount(after, before + 1000),
          `the balance went ${money(before)} → ${money(after)}`);
  });

  await badNetwork("a withdrawal out when the application is killed", async () => {
    // An amount no other withdrawal of the walk has: the records cannot tell
    // apart withdrawals of one amount made within two minutes of each other,
    // and the phone then says it cannot tell rather than that it went.
    const before = await heldWithdrawalOf100("relaunch", "150");
    // Killed while it is out, and opened again: the records settle it, and
    // the phone says so only once the person is past the lock, in words that
    // stay until they are dismissed.
    await phone.reopen(await run.relaunchFrontEnd());
    await unlockAfterLaunch("relaunch");
    await phone.waitForAlert().catch(() => {});
    const told = (await phone.alerts()).at(-1);
    check("relaunch: past the lock, the phone says in words that stay that the withdrawal was taken, naming it",
          told?.message?.includes("上一笔提现（150元，") && told?.message?.endsWith("）已提交，请等待审核"),
          JSON.stringify(told));
    const early = await bannerSince(/提现申请已提交/, 100);
    check("relaunch: nothing of it was said behind the lock", !early, quote(early));
    await phone.shot("relaunch-found-done.png");
    await phone.alertButton("知道了");
    check("relaunch: the phone comes back to its Home tab", await toHome(phone, gesture));
    await openWithdrawal();
    check("relaunch: the amount field takes another amount", await phone.typeInto(field("请输入提现金额"), "100"));
    const next = await answer(() => phone.tapButton("确定"), /提现申请已提交|结果未知|正在提交|请/);
    await phone.settle(800);
    const after = await balance();
    check("relaunch: one withdrawal went before the kill, and the next is the person's own",
          next === "提现申请已提交，请等待审核" && sameAmount(after, before - 250),
          `${quote(next)}; the balance went ${money(before)} → ${money(after)}, 150 and 100 expected`);
  });

  await badNetwork("a withdrawal out when the application is killed and its ledger damaged", async () => {
    const before = await heldWithdrawalOf100("damaged ledger");
    // Killed while it is out; the ledger's first line is cut in half before
    // the phone is opened again (a cut last line is the one write that did
    // not finish, which the phone drops, keeping what came before it).
    const ledger = join(run.sandbox, "Library", "ChangesOut.json");
    await phone.reopen(await run.relaunchFrontEnd(() => {
      const first = readFileSync(ledger, "utf8").split("\n")[0];
      writeFileSync(ledger, first.slice(0, Math.floor(first.length / 2)));
    }));
    await unlockAfterLaunch("damaged ledger");
    check("damaged ledger: the phone comes back to its Home tab", await toHome(phone, gesture));
    await openWithdrawal();
    check("damaged ledger: the amount field takes another amount", await phone.typeInto(field("请输入提现金额"), "100"));
    await phone.tapButton("确定");
    await phone.waitForAlert();
    const asked = (await phone.alerts()).at(-1);
    check("damaged ledger: another withdrawal asks first, saying the record of what was sent could not be read",
          asked?.title === "提交记录无法读取" && asked?.message?.includes("仍要提现吗"), JSON.stringify(asked));
    await phone.shot("damaged-ledger-question.png");
    await phone.alertButton("取消");
    await phone.pause(WRONG_REQUEST_MS);
    const held = await balance();
    check("damaged ledger: 取消 sends nothing: the server holds the one withdrawal made before the kill",
          sameAmount(held, before - 100), moves("withdrawal", before, held, 100));
    await phone.tapButton("确定");
    await phone.waitForAlert();
    const next = await answer(() => phone.alertButton("仍要提现"), /提现申请已提交|结果未知|正在提交|请/);
    await phone.settle(800);
    const after = await balance();
    check("damaged ledger: 仍要提现 sends the person's second withdrawal, once",
          next === "提现申请已提交，请等待审核" && sameAmount(after, before - 200),
          `${quote(next)}; ${moves("withdrawal", before, after, 100)}`);
  });

  await badNetwork("a transfer bid held while a push opens a bid", async () => {
    const bid = 10000;
    const before = await balance();
    const recordsBefore = await standIn.ask(32, { creditorId: "9001" });
    await phone.openFromGallery("TransferViewController");
    await phone.waitForText("个人消费周转借款债权转让");
    await phone.tapButton("立即竞拍");
    await phone.waitForScreen("AuctionViewController");
    await phone.waitForText("立即竞拍");
    await phone.settle(800);
    const typed = [await phone.typeInto(field("0"), String(bid)),
                   await phone.typeInto(field("请输入交易密码"), DEAL_PASSWORD)];
    check("held bid: the amount and deal password fields take their texts", typed.every(Boolean), JSON.stringify(typed));
    await standIn.holdReply(34);
    await phone.tapButton("立即竞拍");
    const out = await heldReply(34);
    check("held bid: the bid reaches the server and its reply is held", out.met, JSON.stringify(out.state));
    // A push from outside the phone: its alert's 确定 opens a bid over the screen.
    await phone.deliverPush({ type: "3", id: "0", billId: "0", bidId: "2002", title: "新标上线",
                              description: "小微企业经营贷款第18期开放投标" });
    await phone.waitForAlert();
    await phone.alertButton("确定");
    await phone.waitForScreen("BorrowingDetailsViewController");
    await phone.settle(800);
    await phone.back();
    await phone.waitForScreen("AuctionViewController");
    await phone.tapButton("立即竞拍");
    await phone.pause(WRONG_REQUEST_MS);
    const said = await answer(() => standIn.release(34), /成功|错误|不能|不足|失败/);
    await phone.settle(800);
    const records = await standIn.ask(32, { creditorId: "9001" });
    const after = await balance();
    const added = (records.list?.length ?? 0) - (recordsBefore.list?.length ?? 0);
    check("held bid: the server records one bid of 10000 and takes it once",
          added === 1 && sameAmount(records.list?.[0]?.offer_price, bid) && sameAmount(after, before - bid),
          `${added} bids recorded; ${moves("bid", before, after, bid)}; ${quote(said)}`);
  });

  await badNetwork("a loan publication held while the photo album is opened", async () => {
    const title = "店面翻新借款";
    const published = async () => ((await bidsUnderAudit()).page || []).filter((bid) => bid.title === title).length;
    await fillLoanForm("held publication", title, "店面翻新资金周转，按月还款。");
    await standIn.holdReply(21);
    await submitLoan();
    const out = await heldReply(21);
    check("held publication: the loan reaches the server and its reply is held", out.met, JSON.stringify(out.state));
    await phone.scrollTo(button("上传图片"), [187, 400], { top: 80, bottom: 600 });
    await phone.tapButton("上传图片");
    await phone.waitFor(() => (window.marrowell.state?.actionSheets || []).length > 0);
    await phone.sheetButton("从手机相册选择");
    await phone.waitForScreen("UIImagePickerController");
    await phone.tapButton("取消");
    await phone.waitForScreen("ReleaseBorrowInfoViewController");
    await phone.settle(600);
    await phone.scrollTo(button("提交发布"), [187, 400], { top: 80, bottom: 660 });
    await phone.tapButton("提交发布");
    await phone.pause(WRONG_REQUEST_MS);
    const said = await answer(() => standIn.release(21), /成功|请|错误|失败/);
    await phone.settle(1000);
    const count = await published();
    check("held publication: the server holds the loan once", count === 1,
          `${count} loans titled ${title} under audit; ${quote(said)}`);
  });

  await badNetwork("taps on a slow server", async () => {
    await phone.tapLabel("首页", { last: true });
    await phone.waitForScreen("HomeViewController");
    await phone.settle(600);
    // Any bid the list may show (it may still hold an earlier search, scrolled).
    const titles = [];
    for (const page of ["1", "2", "3"]) {
      for (const bid of (await standIn.ask(10, { currPage: page })).list || []) titles.push(bid.title);
    }
    // Every request now waits 10 s for the server's time. A screen that waits
    // for the clock shows after that; one that does not shows well before it,
    // however busy the machine (a tap and a slide take far less than 8 s).
    const delaySeconds = 10;
    await standIn.delayClock(delaySeconds);
    const timed = async (action, screen) => {
      const started = Date.now();
      await action();
      const shown = await phone.reaches(screen, (delaySeconds + 2) * 1000);
      return shown ? Date.now() - started : null;
    };
    const within = (ms) => ms !== null && ms < (delaySeconds - 2) * 1000;
    const said = (ms) => (ms === null ? `it did not show within ${delaySeconds + 2} s` : `it showed after ${ms} ms`);
    const toList = await timed(() => phone.tapLabel("我要投资", { last: true }), "InvestmentViewController");
    check("slow server: a tap on the investment tab shows the list at once", within(toList), said(toList));
    // The list may still be scrolled where an earlier, longer list ended (a
    // reload after a tender keeps the offset): a person turns the wheel back
    // up to its rows.
    const bidRow = (v) => v.class === "UILabel" && titles.includes(v.text);
    for (let i = 0; i < 6 && !(await phone.find(bidRow)); i += 1) {
      await phone.wheel([187, 300], -400);
      await phone.settle(1000);
    }
    const row = await phone.find(bidRow);
    check("slow server: the list shows its bids", !!row,
          `none of the bids the server lists shows; the screen shows ${(await phone.texts()).slice(0, 12).join(", ")}`);
    if (row) {
      const toBid = await timed(() => phone.tapView(row), "BorrowingDetailsViewController");
      check("slow server: a row opens its bid at once", within(toBid), said(toBid));
      if (toBid !== null) {
        const back = await timed(async () => {
          await phone.tap((v) => v.image === "nav_back" || (v.class === "UIButton" && v.title === "返回"), "back button");
        }, "InvestmentViewController");
        check("slow server: 返回 comes back at once", within(back), said(back));
      }
    }
    const toHome = await timed(() => phone.tapLabel("首页", { last: true }), "HomeViewController");
    check("slow server: another tab's tap shows it at once", within(toHome), said(toHome));
  });

  await journey("delete a system message and page on", async () => {
    const page = async (number) => (await standIn.ask(81, { id: DEMO_ID, currPage: String(number) })).page?.page || [];
    const first = (await page(1))[0];
    await fromMenu("系统消息", "SystemMessageViewController");
    const rowsShown = async () => findView(await phone.state(), (v) => v.class === "UITableView")?.view.rows?.[0] ?? 0;
    // The first row, as a person deletes one: a swipe across it, or, where
    // the swipe shows no delete button, the list's edit mode.
    const row = await phone.waitForView(label(first.title));
    if (!row) throw new Error(`the first row (${first.title}) is not shown`);
    await phone.settle(1000);
    const shownBefore = await rowsShown();
    const y = row.rect[1] + 20;
    await phone.drag([320, y], [60, y]);
    // The row slides aside over its delete button.
    await phone.settle(1000);
    if (await phone.find(button("删除"))) {
      await phone.tapButton("删除");
    } else {
      console.log("note: a leftward drag across the row shows no delete button; the list's edit mode deletes it");
      await phone.tapButton("编辑");
      await phone.settle(1000);
      await phone.tapLabel(first.title);
      await phone.tap((v) => v.class === "UIButton" && /^delete_img/.test(v.backgroundImage || ""), "delete button");
      await phone.waitForAlert();
      await phone.alertButton("确定");
    }
    const gone = await phone.until(async () => !(await page(1)).some((m) => m.id === first.id));
    check("skipped message: the server deletes the first message", !!gone, `message ${first.id} is still there`);
    await phone.settle(800);
    const shownDeleted = await rowsShown();
    // The message the deletion brought from the second page to the first.
    const moved = (await page(1)).at(-1);
    for (let i = 0; i < 4 && (await rowsShown()) <= shownDeleted; i += 1) {
      await phone.drag([187, 560], [187, 140]);
      await phone.settle(800);
    }
    const shownAfter = await rowsShown();
    const found = await phone.scrollTo((v) => v.text === moved.content, [187, 400]);
    check(`skipped message: after the pull-up the list shows message ${moved.id}`, found,
          `the list showed ${shownBefore} rows, ${shownDeleted} after the deletion and ${shownAfter} after the ` +
            `pull-up, none of them message ${moved.id} ` +
            `(“${moved.content}”), which the deletion moved onto the server's first page`);
  });

  await badNetwork("the completed investments open their own bids", async () => {
    const completed = (await standIn.ask(44, { id: DEMO_ID, currPage: "1" })).list || [];
    await phone.openFromGallery("CompletedViewController");
    await phone.waitForText(completed[0].title);
    await phone.settle(600);
    // Taps a row and its summary: the bid that opens. While another row's
    // summary is open, the first tap only closes it.
    const open = async (record) => {
      const summary = (v) => v.class === "UILabel" && v.text === `借款金额: ￥${money(record.bid_amount)}`;
      for (let tap = 0; tap < 2 && !(await phone.find(summary)); tap += 1) {
        await phone.tapLabel(record.title);
        await phone.settle(1000);
      }
      await phone.tap(summary, `summary of ${record.title}`);
      await phone.waitForScreen("BorrowingDetailsViewController");
      // The bid as the detail shows it once loaded (a slow server takes its
      // time) and the list has slid away (its rows' summaries gone; the detail
      // has a pull-down caption of its own).
      const shown = await phone.until(async () => {
        const now = await phone.texts();
        return now.includes("融资金额") && !now.some((text) => text.startsWith("借款金额: ￥")) ? now : null;
      }) || [];
      const opened = completed.find((other) => shown.includes(other.title))?.title ?? "none of the list's";
      await phone.back();
      await phone.waitForScreen("CompletedViewController");
      await phone.settle(600);
      return opened;
    };
    for (const record of [completed[1], completed.at(-1)]) {
      const opened = await open(record);
      check(`wrong bid: the row ${record.title} opens its bid`, opened === record.title, `it opens ${opened}`);
    }
    // A touch outside the open summary closes it; a pull then refreshes the
    // list, its reply held: the rows drawn before still open their own bids.
    await phone.tapLabel(completed[0].title);
    await phone.settle(1000);
    await standIn.holdReply(44);
    await phone.drag([187, 200], [187, 450]);
    const out = await heldReply(44);
    check("wrong bid: a pull refreshes the list", out.met, JSON.stringify(out.state));
    const opened = await open(completed[0]);
    check(`wrong bid: while the refresh is out, the row ${completed[0].title} opens its bid`,
          opened === completed[0].title, `it opens ${opened}`);
  });

  // ---- The account's other screens (the escrow, the profile, the messages,
  // the tabs, the safe phone), walked step by step on the published state.
  const page = phone.page;
  const state = () => phone.state();
  const stateText = () => phone.stateText();
  const screenClass = () => phone.screenClass();
  const waitFor = (predicate, arg) => phone.waitFor(predicate, arg);
  const waitForScreen = (name) => phone.waitForScreen(name);
  const waitForText = (text) => phone.waitForText(text);
  const settle = (most) => phone.settle(most);
  const tapView = (found) => phone.tapView(found);
  const typeInto = (predicate, text) => phone.typeInto(predicate, text);
  // A step's screenshot, beside its journey's end.
  const shoot = (name) => phone.shot(`${String(number).padStart(2, "0")}-${name.replace(/^\d+-/, "")}`);
  // Clicks, in the alert the page draws, the newest alert's button `index`.
  const alertButton = async (index) => phone.alertButton((await phone.alerts()).at(-1).buttons[index]);
  const back = () => phone.back();
  const openRow = async (text, screen) => {
    await tapView(lastView(await state(), label(text)));
    await waitForScreen(screen);
    await settle(1100);
  };
  // The side menu, once it shows and has slid into place.
  const menuShows = async (row = "推广有奖") => {
    await waitForText(row);
    await phone.waitForStill();
    await settle(1000);
  };
  const swipeMenuAway = async () => {
    await phone.drag([300, 150], [60, 150]);
    await waitFor(() => !JSON.stringify(window.marrowell.state).includes("推广有奖"));
    await settle(1000);
  };

  await journey("real-name authentication and the escrow account", async () => {
    const openFromMenu = async (label, screen) => {
      // Back from a screen the menu opened shows the menu; on the tabs, the
      // menu button does.
      const back = findView(await state(), (v) => v.class === "UIButton" && v.title === "返回");
      await tapView(back || findView(await state(), (v) => v.class === "UIButton" && v.image === "ic_account_hight"));
      await menuShows(label);
      await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === label));
      await waitForScreen(screen);
    };
    const beforeEscrow = await phone.bannerMark();
    await openFromMenu("宝付托管", "BaofooRegisterVC");
    check("the escrow screen asks for the real name first", await phone.shows("请先实名认证", { since: beforeEscrow }));
    await shoot("15-escrow-before-real-name.png");
    // The banner lies over the bar's button until its time runs out.
    await waitFor(() => !JSON.stringify(window.marrowell.state).includes("请先实名认证"));
    await openFromMenu("实名认证", "AuthoriseNameVC");
    await typeInto((v) => v.class === "UITextField" && v.placeholder === "真实姓名", "王小明");
    await typeInto((v) => v.class === "UITextField" && v.placeholder === "身份证号码", "110101199003071234");
    await shoot("16-real-name-form.png");
    const beforeName = await phone.bannerMark();
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确定"));
    const confirmed = await phone.shows("实名认证成功", { since: beforeName });
    const backInMenu = await phone.shows("宝付托管");
    check("the authentication says so and returns to the menu", confirmed && backInMenu,
          `${confirmed ? "" : "no 实名认证成功; "}${backInMenu ? "" : "no menu"}`);
    await menuShows("宝付托管");
    await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "实名认证"));
    await waitForScreen("AuthoriseNameVC");
    const masked = (await phone.shows("1101****1234")) && (await phone.shows("王**"));
    await shoot("17-real-name-rows.png");
    check("opened again it shows the masked rows", masked);
    await openFromMenu("宝付托管", "BaofooRegisterVC");
    await waitForText("下一步");
    await typeInto((v) => v.class === "UITextField" && v.placeholder === "手机号码", "13800138000");
    await tapView(findView(await state(), (v) => v.class === "CheckBox"));
    await waitForText("获取验证码");
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "获取验证码"));
    await waitFor(() => /\d+秒/.test(JSON.stringify(window.marrowell.state.windows)));
    await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入验证码", "246810");
    await shoot("18-escrow-form.png");
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "下一步"));
    await waitForScreen("AuthoriseBaofooVC");
    const authorisation = page.frameLocator(".server-pages iframe");
    await authorisation.getByRole("button", { name: "确认授权" }).waitFor();
    await shoot("19-escrow-authorisation.png");
    await phone.act("the server page's “确认授权”");
    await authorisation.getByRole("button", { name: "确认授权" }).click();
    await authorisation.getByText("授权成功").first().waitFor();
    await shoot("20-escrow-authorised.png");
    check("the authorisation page binds the account", true);
    const escrow = await standIn.ask(177, { userId: DEMO_ID });
    check("escrow: the server holds the real name and the account authorised",
          escrow.real_name === "王小明" && escrow.bindStatus === "1", JSON.stringify(escrow));
  });

  await journey("the account overview, its fund flows and the profile", async () => {
    const backToMenu = async () => {
      for (let i = 0; i < 5 && !(await stateText()).includes("推广有奖"); i += 1) {
        const back = findView(await state(), (v) => v.class === "UIButton" &&
                                                    (v.title === "返回" || v.image === "nav_back"));
        if (!back) break;
        await tapView(back);
        await phone.waitForStill();
      }
      await menuShows();
    };
    // Whether the state's text matches `pattern` within a step's time.
    const showsMatch = async (pattern) => !!(await phone.until(async () => pattern.test(await stateText())));
    await openMenu();
    await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "我的账户"));
    await waitForScreen("CapitalViewController");
    const figures = await showsMatch(/可用余额[\s\S]*\d,\d{3}\.\d\d/);
    await shoot("21-account-overview.png");
    check("the overview shows the lender's figures", figures);
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "资金明细"));
    await waitForScreen("TradeRecordViewController");
    await waitForText("2024-");
    await shoot("22-fund-flow-income.png");
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "支出"));
    const expenses = await phone.shows("提现");
    await settle(800);
    await shoot("23-fund-flow-expense.png");
    check("the expense page shows its rows", expenses);
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "返回"));
    await waitForScreen("CapitalViewController");
    await backToMenu();
    const avatarButton = findView(await state(), (v) => v.class === "UIButton" && v.frame[0] === 52 && v.frame[1] === 50);
    check("the menu shows the avatar button", !!avatarButton);
    await tapView(avatarButton);
    await waitForScreen("AccountInfoViewController");
    await waitForText("户口所在地");
    await waitFor(() => !JSON.stringify(window.marrowell.state).includes("加载中"));
    await shoot("24-profile.png");
    await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "文化程度"));
    // The panel slides up.
    const picker = await phone.waitForView((v) => v.class === "UIPickerView");
    await settle(1000);
    await shoot("25-profile-picker.png");
    check("a form row opens the picker panel", !!picker);
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确定"));
    await settle(1000);
    const beforeSave = await phone.bannerMark();
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "保存"));
    check("保存 saves the profile", await phone.shows("保存成功", { since: beforeSave }));
    await menuShows();
    check("the save shows the menu", await phone.shows("我的账户"));
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.frame[0] === 52 && v.frame[1] === 50));
    await waitForScreen("AccountInfoViewController");
    await waitForText("户口所在地");
    await waitFor(() => !JSON.stringify(window.marrowell.state).includes("加载中"));
    check("opened again the profile shows the saved choice", !!(await phone.waitForView(label("小学"))));
    const avatarView = findView(await state(), (v) => v.class === "UIImageView" && v.frame[2] === 60 && v.frame[3] === 60);
    check("the profile shows the avatar", !!avatarView);
    await tapView(avatarView);
    await waitForText("设置头像");
    await phone.sheetButton("我的相册");
    await waitForScreen("UIImagePickerController");
    const photo = await phone.waitForView(samplePhoto);
    await shoot("26-sample-photos.png");
    check("the picker shows sample photos", !!photo);
    await tapView(photo);
    await waitForScreen("AccountInfoViewController");
    const uploaded = await showsMatch(/uploads\/avatar-\d+\.jpg/);
    // The page fetches the picture.
    await settle(1000);
    await shoot("27-profile-new-avatar.png");
    check("the uploaded photo is the profile's avatar", uploaded);
    await backToMenu();
    const avatarInMenu = await showsMatch(/uploads\/avatar-\d+\.jpg/);
    await shoot("28-menu-new-avatar.png");
    check("the menu shows the new avatar", avatarInMenu);
    // A swipe towards the menu's side puts the side menu away, uncovering the tabs.
    await swipeMenuAway();
    check("a swipe puts the menu away", !(await stateText()).includes("推广有奖"));
    const login = await standIn.ask(1, { name: "demo", pwd: standIn.encipher(PASSWORD) });
    check("profile: the server's login carries the new avatar", /\/uploads\/avatar-\d+\.jpg$/.test(login.headImg || ""),
          login.headImg);
  });

  await journey("the system messages", async () => {
    await openMenu();
    await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "系统消息"));
    await waitForScreen("SystemMessageViewController");
    // An unread message of the demo data.
    const firstRow = await phone.waitForView(label("投标成功"));
    await settle(1100);
    await shoot("35-system-messages.png");
    check("the system box lists the messages", !!firstRow);
    if (firstRow) {
      await tapView(await phone.find(label("投标成功")));
      await waitForScreen("SMDetailViewController");
      const detail = await phone.shows("消息详情");
      await settle(1100);
      await shoot("36-system-message.png");
      check("a message opens its detail", detail);
    }
  });

  // A person's turn of the wheel at the end of a list is one scroll gesture:
  // however many notches push there, the list asks for one more page (the
  // system box says "没有更多数据" once for its empty page, not once a notch).
  await journey("a turn of the wheel at a list's end asks for one page", async () => {
    await fromMenu("系统消息", "SystemMessageViewController");
    await phone.waitForView(label("投标成功"));
    const noMore = (after) => page.evaluate((mark) => window.marrowell.bannersShown
      .filter((shown) => shown.number > mark && shown.text === "没有更多数据").length, after);
    // Down to the end, turn after turn (the pointer moved between them),
    // until the box has paged past its last row.
    const start = await phone.bannerMark();
    let turns = 0;
    const atEnd = await phone.until(async () => {
      if ((await noMore(start)) > 0) return true;
      turns += 1;
      await phone.wheel([187, 380 + (turns % 2) * 40], 600);
      await phone.settle(800);
      return false;
    });
    if (!check("wheel: the system box pages to its end", !!atEnd)) return;
    await phone.settle(1000);
    const mark = await phone.bannerMark();
    // A new turn where the pointer comes to rest.
    const { x, y } = await phone.box();
    await page.mouse.move(x + 187, y + 400, { steps: 4 });
    // Eight notches of one turn, each once the page it may have asked for
    // has come back or 400 ms have passed, as a slow spin gives them: never
    // waiting for the client to go idle, which on a busy machine can take
    // past the turn's pause and make the spin two turns.
    for (let notch = 0; notch < 8; notch += 1) {
      await phone.act(`the wheel's notch ${notch + 1}`);
      const before = await noMore(mark);
      await page.mouse.wheel(0, 120);
      await phone.until(async () => (await noMore(mark)) > before, 400);
    }
    await phone.idle();
    await phone.settle(1500);
    await shoot("wheel-at-the-end.png");
    const pages = await noMore(mark);
    check("wheel: eight notches of one turn at the list's end ask for one page", pages === 1,
          `the box said 没有更多数据 ${pages} times`);
  });

  await journey("the earnings poster, the More tab, the events and a news push", async () => {
    const given = async () => ((await standIn.ask(182, { userId: DEMO_ID, currPage: "1" })).rateIncreaseList || [])
      .filter((coupon) => String(coupon.status) === "3").length;
    const givenBefore = await given();
    await openMenu();
    await openRow("我的账户", "CapitalViewController");
    // The total income is the figure that shares the earnings.
    const income = await phone.waitForView((v) => v.class === "UILabel" && /^-?[\d,]+\.\d\d$/.test(v.text || ""));
    check("the account overview shows its total income", !!income);
    if (income) {
      await tapView(income);
      await waitForScreen("ShareEarningsViewController");
      const earnings = await phone.shows("1234.56");
      await settle(1100);
      await shoot("37-earnings-poster.png");
      check("the poster shows the demo lender's earnings", earnings);
      await back();
      await waitForScreen("CapitalViewController");
    }
    await back();  // the overview: the menu over the tabs
    await menuShows();
    await swipeMenuAway();

    await tapView(lastView(await state(), (v) => v.class === "UILabel" && v.text === "更多"));
    await waitForScreen("MoreViewController");
    const moreRows = (now) => ["最新公告", "关于我们", "联系我们", "清除缓存"].every((t) => now.includes(t)) &&
      now.some((t) => t.startsWith("版本:"));
    const more = await phone.until(async () => moreRows(await phone.texts()));
    await shoot("38-more.png");
    check("the More tab shows its four rows and the version", !!more);
    await openRow("最新公告", "MoreNoticeVC");
    const notice = await phone.waitForView((v) => v.class === "UILabel" && (v.text || "").length > 6 &&
                                                  (v.text || "").includes("公告"));
    await shoot("39-notices.png");
    check("the notices list the platform's notices", !!notice);
    if (notice) {
      await tapView(notice);
      await waitForScreen("NoticeDetailVC");
      const noticePage = await phone.shows("appSiteNotice");
      await settle(1100);
      await shoot("40-notice-page.png");
      check("a notice opens its page", noticePage);
      await back();
      await waitForScreen("MoreNoticeVC");
    }
    await back();
    await waitForScreen("MoreViewController");
    await openRow("关于我们", "AboutUsVC");
    await shoot("41-about-us.png");
    await back();
    await waitForScreen("MoreViewController");
    await tapView(lastView(await state(), (v) => v.class === "UILabel" && v.text === "联系我们"));
    await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
    await shoot("42-hotline.png");
    check("the hotline row offers the call", (await stateText()).includes("拨打"));
    await alertButton(0);
    // The lists seen so far left a cache behind: clearing it empties the size.
    const cacheSize = (v) => v.class === "UILabel" && / kb$/.test(v.text || "");
    if (await phone.find(cacheSize)) {
      await tapView(lastView(await state(), (v) => v.class === "UILabel" && v.text === "清除缓存"));
      await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
      await alertButton(1);
      check("clearing the cache empties its size", !!(await phone.until(async () => !(await phone.find(cacheSize)))));
    }

    await tapView(lastView(await state(), (v) => v.class === "UILabel" && v.text === "活动"));
    await waitForScreen("ActiveChannelVC");
    await shoot("43-events.png");
    await openRow("幸运大抽奖", "TurntableVC");
    await shoot("44-wheel.png");
    await back();
    await waitForScreen("ActiveChannelVC");
    await openRow("砸蛋活动", "SmashEggVC");
    await shoot("45-egg.png");
    await back();
    await waitForScreen("ActiveChannelVC");
    await openRow("加息劵", "RateIncreaseVC");
    const give = await phone.waitForView(button("赠送"));
    await shoot("46-coupons.png");
    check("the coupons list offers a give-away", !!give);
    if (give) {
      await tapView(give);
      await waitFor(() => (window.marrowell.state.alerts || []).length > 0);
      await phone.alertField(0);
      await phone.type("li_na88");
      const fields = (await phone.alerts()).at(-1)?.fields;
      check("the give-away alert's field takes the name", fields?.[0]?.text === "li_na88", JSON.stringify(fields));
      const beforeGift = await phone.bannerMark();
      await alertButton(1);
      const said = await phone.shows("赠送成功", { since: beforeGift });
      const marked = await phone.shows("已赠送");
      await settle(1100);
      await shoot("47-coupon-given.png");
      check("a coupon is given away", marked, said ? "" : "the phone never says 赠送成功");
    }
    await back();
    await waitForScreen("ActiveChannelVC");

    // A news push while the app is active: confirmed, it presents the article;
    // back dismisses it.
    await phone.deliverPush({ type: "1", id: "9001", billId: "0", bidId: "0", title: "平台公告", description: "新闻推送" });
    await waitFor(() => (window.marrowell.state.alerts || []).length > 0 ||
                        window.marrowell.state.screenClass === "InfoNewsViewController");
    if ((await state()).alerts?.length) await alertButton(1);
    await waitForScreen("InfoNewsViewController");
    const article = await phone.shows("作者:");
    await settle(1100);
    await shoot("48-news-from-push.png");
    check("a news push opens the article", article);
    await back();
    await waitForScreen("ActiveChannelVC");
    const givenAfter = await given();
    check("coupons: the server holds one more coupon given away", givenAfter === givenBefore + 1,
          `${givenBefore} → ${givenAfter}`);
  });

  await journey("change the safe phone", async () => {
    await fromMenu("账户安全", "AccuontSafeViewController");
    await shoot("32-security-centre.png");
    const centreTexts = texts(await state());
    check("the security centre shows its three rows",
          ["更换手机号码", "修改登录密码", "修改手势密码"].every((t) => centreTexts.includes(t)));
    await tapView(findView(await state(), (v) => v.class === "UILabel" && v.text === "更换手机号码"));
    await waitForScreen("SetSafePhoneNumViewController");
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "获取验证码"));
    await waitFor(() => /\d+秒/.test(JSON.stringify(window.marrowell.state.windows)));
    await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入短信验证码", "246810");
    await shoot("33-safe-phone-check.png");
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确定"));
    await waitForScreen("ChangePhoneVC");
    await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入手机号", "13900139000");
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "获取验证码"));
    await waitFor(() => /\d+秒/.test(JSON.stringify(window.marrowell.state.windows)));
    await typeInto((v) => v.class === "UITextField" && v.placeholder === "请输入短信验证码", "246810");
    await shoot("34-safe-phone-new.png");
    const beforeChange = await phone.bannerMark();
    await tapView(findView(await state(), (v) => v.class === "UIButton" && v.title === "确定"));
    check("the new safe phone is accepted", await phone.shows("修改成功", { since: beforeChange }));
    await waitForScreen("AccuontSafeViewController");
    const phoneNow = await standIn.ask(111, { id: DEMO_ID });
    check("safe phone: the server holds the new number", phoneNow.phoneNum === "13900139000", JSON.stringify(phoneNow));
  });

  // Whether the server's deal password is `password`: a change from it to
  // itself, with a code sent to the safe phone, goes through only then.
  const isDealPassword = async (password) => {
    const safePhone = (await standIn.ask(111, { id: DEMO_ID })).phoneNum;
    await standIn.ask(4, { cellPhone: safePhone });
    const cipher = standIn.encipher(password);
    const reply = await standIn.ask(104, { id: DEMO_ID, cellPhone: safePhone, randomCode: SMS_CODE,
                                           currentdealpwd: cipher, newdealpwd: cipher });
    return reply.error === "-1";
  };

  await journey("change the deal password", async () => {
    // The security centre learns whether a deal password is set.
    await fromMenu("账户安全", "AccuontSafeViewController");
    await phone.openFromGallery("MobilePassWordViewController");
    await phone.tapLabel("修改交易密码");
    await phone.waitForScreen("SetNewDealPassWordViewController");
    await phone.settle(800);
    const [current, next, again, code] = await fieldsInOrder();
    const typed = [await phone.typeInto(current, DEAL_PASSWORD), await phone.typeInto(next, NEW_DEAL_PASSWORD),
                   await phone.typeInto(again, NEW_DEAL_PASSWORD)];
    await phone.tapButton("获取验证码");
    await waitForCountdown();
    typed.push(await phone.typeInto(code, SMS_CODE));
    check("deal password: every field takes its text", typed.every(Boolean), JSON.stringify(typed));
    const said = await answer(() => phone.tapButton("确 定"), /成功|错误|失败|请|不一致|不符/);
    check("deal password: the server holds the new deal password and not the old",
          (await isDealPassword(NEW_DEAL_PASSWORD)) && !(await isDealPassword(DEAL_PASSWORD)), quote(said));
  });

  await journey("change the gesture", async () => {
    await fromMenu("账户安全", "AccuontSafeViewController");
    await phone.tapLabel("修改手势密码");
    await phone.waitForScreen("GestureLockViewController");
    await drawGesture(phone, GESTURE);
    const opened = await phone.reaches("ChangeGesturesPasswordViewController");
    check("gesture: the current gesture opens the gesture change", opened,
          `the phone shows ${await phone.screenClass()}`);
    if (!opened) return;
    await drawGesture(phone, NEW_GESTURE);
    await drawGesture(phone, NEW_GESTURE);
    // The new code is kept off the main loop, then the login goes out: the
    // screen goes once both are done.
    check("gesture: the new gesture drawn twice is kept and the main screen comes back",
          await phone.reaches("HomeViewController"), `the phone shows ${await phone.screenClass()}`);
    gesture = NEW_GESTURE;
    await toHome(phone, gesture);
    await phone.toBackground();
    await phone.toForeground();
    await phone.waitForScreen("OpenLockViewController");
    await drawGesture(phone, NEW_GESTURE);
    check("gesture: the new gesture unlocks after a trip to the background", await phone.reaches("HomeViewController"),
          `the phone shows ${await phone.screenClass()}`);
  });

  await journey("change the login password", async () => {
    await fromMenu("账户安全", "AccuontSafeViewController");
    await phone.tapLabel("修改登录密码");
    await phone.waitForScreen("ChangeLoginPasswordViewController");
    await phone.settle(800);
    const typed = [await phone.typeInto(field("请输入当前密码"), PASSWORD),
                   await phone.typeInto(field("请输入新密码"), NEW_PASSWORD),
                   await phone.typeInto(field("请输入确认密码"), NEW_PASSWORD)];
    await phone.tapButton("获取验证码");
    await waitForCountdown();
    typed.push(await phone.typeInto(field("请输入短信验证码"), SMS_CODE));
    check("login password: every field takes its text", typed.every(Boolean), JSON.stringify(typed));
    const said = await answer(() => phone.tapButton("修改"), /成功|错误|失败|请|不一致/);
    const fresh = await standIn.ask(1, { name: "demo", pwd: standIn.encipher(NEW_PASSWORD) });
    const stale = await standIn.ask(1, { name: "demo", pwd: standIn.encipher(PASSWORD) });
    check("login password: the server takes the new password and refuses the old",
          fresh.error === "-1" && stale.error === "-7", quote(said));
    // The phone asks for a login again: the new password logs in.
    await phone.waitForScreen("LoginViewController");
    await phone.settle(600);
    await phone.typeInto(field("请输入用户名"), "demo");
    await phone.typeInto(field("请输入密码"), NEW_PASSWORD);
    await phone.tapButton("登录");
    await phone.waitForScreen("FristGestureLockViewController");
    await drawGesture(phone, GESTURE);
    if (!check("login password: after the new login the gesture setup takes the gesture",
               await phone.shows("请再绘制一遍确认手势密码"), `the phone shows ${await phone.screenClass()}`)) {
      return;
    }
    await drawGesture(phone, GESTURE);
    gesture = GESTURE;
    await phone.waitForScreen("HomeViewController");
  });

  // A row deleted as on the phone: a finger drawn to the left across it
  // uncovers its delete button. `rowShows` finds a label of the row.
  const slowDrag = async (from, to) => {
    await phone.act(`a slow drag from (${from}) to (${to})`);
    const { x, y } = await phone.box();
    await phone.page.mouse.move(x + from[0], y + from[1]);
    await phone.page.mouse.down();
    for (let step = 1; step <= 10; step += 1) {
      const share = step / 10;
      await phone.page.mouse.move(x + from[0] + (to[0] - from[0]) * share, y + from[1] + (to[1] - from[1]) * share);
      await phone.pause(40);
    }
    // Held still before it is lifted: no flick.
    await phone.pause(200);
    await phone.page.mouse.up();
    await phone.idle();
  };
  const deleteButton = (v) => v.class === "UIButton" && v.title === "删除";
  const dragRowOpen = async (what, rowShows, slow) => {
    const row = await phone.waitForView(rowShows);
    if (!row) throw new Error(`${what}: the row is not shown`);
    const y = row.rect[1] + row.rect[3] / 2;
    if (slow) {
      await slowDrag([300, y], [170, y]);
    } else {
      await phone.drag([300, y], [270, y], 2);
    }
    return phone.waitForView(deleteButton, { most: 3000 });
  };
  // Opens the row slowly, puts the button away with a tap beside it, opens
  // it again with a flick and taps the button.
  const deleteRowByDrag = async (what, rowShows) => {
    const slowly = await dragRowOpen(what, rowShows, true);
    check(`${what}: a slow leftward drag across the row shows its delete button`, !!slowly);
    await phone.shot(`${String(number).padStart(2, "0")}-${what}-delete-button.png`);
    if (slowly) {
      const row = await phone.find(rowShows);
      await phone.tapAt(20, row.rect[1] + row.rect[3] / 2);
      check(`${what}: a tap beside the delete button puts it away`, !(await phone.find(deleteButton)));
    }
    const quickly = await dragRowOpen(what, rowShows, false);
    check(`${what}: a quick flick to the left across the row shows its delete button`, !!quickly);
    if (!quickly) throw new Error(`${what}: no delete button to tap`);
    await phone.tapView(quickly);
  };

  await journey("unbind a bank card by a drag", async () => {
    const card = async () => (await standIn.ask(98, { id: DEMO_ID })).userBanks;
    const bound = await card();
    if (!bound) throw new Error("the demo lender has no card bound");
    await fromMenu("银行卡", "BankCardManageViewController");
    await deleteRowByDrag("unbind", label(`**** **** **** ${bound.bankNo.slice(-4)}`));
    const gone = await phone.until(async () => !(await card()));
    check("unbind: the server no longer holds the card", !!gone, JSON.stringify(await card()));
    await phone.settle(1000);
  });

  await journey("unfollow a user by a drag", async () => {
    const follows = async () => (await standIn.ask(67, { id: DEMO_ID })).list || [];
    const first = (await follows())[0];
    if (!first) throw new Error("the demo lender follows nobody");
    await phone.openFromGallery("AttentionUserViewController");
    await phone.waitForScreen("AttentionUserViewController");
    await phone.settle(1000);
    await deleteRowByDrag("unfollow", label(first.attention_user_name));
    const gone = await phone.until(async () => !(await follows()).some((f) => f.id === first.id));
    check(`unfollow: the server no longer holds the follow of ${first.attention_user_name}`, !!gone,
          JSON.stringify(await follows()));
    await phone.settle(1000);
  });

  // With the side menu open, a tap on the strip of the page it leaves
  // uncovered closes the menu and nothing more: the bid card's 立即投资 that
  // runs under that strip neither opens the tender nor sends its request.
  async function tapBesideTheOpenMenu() {
    await openMenu();
    const stripX = 358;
    const beneath = findViews(await phone.state(), (v) => v.class === "UIButton" && v.title === "立即投资")
      .find(({ rect }) => rect[0] <= stripX && stripX < rect[0] + rect[2] && rect[1] > 80 && rect[1] + rect[3] < 600);
    if (!beneath) throw new Error("no bid card's 立即投资 lies beside the open menu");
    const at = [stripX, beneath.rect[1] + beneath.rect[3] / 2];
    const menuShows = async () => JSON.stringify((await phone.state()).controllers).includes('"menuVisible":true');
    // The tender asks for the bid's terms (operation 15) as it opens: held, so
    // that a request the tap sent shows.
    await standIn.holdReply(15);
    await phone.shot("beside-the-menu-1-open.png");
    await phone.tapAt(...at);
    const closed = await phone.until(async () => !(await menuShows()), STEP_MS);
    await phone.waitForStill();
    await phone.settle(800);
    await phone.shot("beside-the-menu-2-closed.png");
    await phone.pause(WRONG_REQUEST_MS);
    const control = await standIn.controlState();
    check("beside the menu: the tap closes the menu", !!closed);
    check("beside the menu: nothing beneath opens", (await phone.screenClass()) === "HomeViewController",
          `the phone shows ${await phone.screenClass()}`);
    check("beside the menu: the tap sends no request", control.armed["15"] === "hold" && !control.held["15"],
          JSON.stringify(control));
    // With the menu gone, the same place is the bid's button again.
    await phone.tapAt(...at);
    check("beside the menu: once it has closed, the same tap opens the tender",
          (await heldReply(15)).met && (await phone.reaches("TenderOnceViewController")),
          `the phone shows ${await phone.screenClass()}`);
    await standIn.release(15);
  }

  // A page of the client's server opened from the gallery while the browser's
  // page is scrolled down to the gallery, the phone out of view: scrolled
  // back, the page shows over its place.
  async function serverPageOpenedScrolled() {
    const { page } = phone;
    const name = "MoreAboutusViewController";
    const phoneOutOfView = async () => {
      const box = await page.locator("#screen").boundingBox();
      return box.y + box.height <= 0;
    };
    await page.mouse.move(700, 20);
    for (let i = 0; i < 20 && !(await phoneOutOfView()); i += 1) await page.mouse.wheel(0, 600);
    await phone.act(`the gallery's “${name}”`);
    await page.locator(`#gallery-list li[data-name="${name}"] button`).click();
    phone.galleryScreens.push(name);
    await phone.waitForScreen(name);
    await page.locator(".server-pages iframe").waitFor({ state: "attached" });
    await phone.idle();
    check("server page: the page opened with the phone out of the browser's view", await phoneOutOfView(),
          `the page is scrolled by ${await page.evaluate(() => window.scrollY)} px`);
    await page.mouse.move(700, 20);
    const top = await phone.until(async () => {
      if ((await page.evaluate(() => window.scrollY)) === 0) return true;
      await page.mouse.wheel(0, -2000);
      return false;
    });
    if (!top) throw new Error("the page does not scroll back up to the phone");
    await phone.box();
    const frame = page.locator(".server-pages iframe");
    const onTop = await frame.evaluate((el) => {
      const box = el.getBoundingClientRect();
      return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) === el;
    });
    check("server page: scrolled back, the page's frame shows over its place", onTop && (await frame.isVisible()));
    const heading = page.frameLocator(".server-pages iframe").getByText("关于马罗威尔");
    check("server page: the frame shows the server's about page",
          await heading.waitFor().then(() => true, () => false));
  }

  // A link inside a server page is the phone's to follow, clicked in the
  // page's frame: the egg page's leads to the investment tab (its page loads
  // in the egg page, left behind on the events tab); the wheel's, to the
  // same address, only opens that page in the wheel.
  async function followEventPageLinks() {
    const { page } = phone;
    const investPage = "请在客户端的投资页选择项目";
    const pages = [
      { row: "幸运大抽奖", screen: "TurntableVC", link: "去投资赚抽奖机会", then: "TurntableVC" },
      { row: "砸蛋活动", screen: "SmashEggVC", link: "立即投资使用", then: "InvestmentViewController" },
    ];
    const frameShows = (text) => page.frameLocator(".server-pages iframe").getByText(text)
      .waitFor({ timeout: STEP_MS }).then(() => true, () => false);
    for (const { row, screen, link, then } of pages) {
      await phone.tapView(lastView(await phone.state(), label("活动")));
      await phone.waitForScreen("ActiveChannelVC");
      await phone.tapView(lastView(await phone.state(), label(row)));
      await phone.waitForScreen(screen);
      check(`${row}: the page shows its link`, await frameShows(link));
      await phone.act(`the link “${link}” in the page`);
      await page.frameLocator(".server-pages iframe").getByText(link).click({ timeout: STEP_MS });
      const reached = await phone.reaches(then);
      if (then === screen) {
        check(`${row}: the link opens its page inside the page`, await frameShows(investPage));
        check(`${row}: the link leaves the phone on the page`, reached && (await phone.screenClass()) === screen,
              `the phone shows ${await phone.screenClass()}`);
        await phone.shot(`event-link-${screen}.png`);
        await phone.back();
        await phone.waitForScreen("ActiveChannelVC");
      } else {
        check(`${row}: the link selects the investment tab`, reached,
              `the phone shows ${await phone.screenClass()}`);
        await phone.shot(`event-link-${screen}.png`);
        // The events tab still holds the page, showing where the link led.
        await phone.tapView(lastView(await phone.state(), label("活动")));
        await phone.waitForScreen(screen);
        check(`${row}: the page left on the events tab shows where its link led`, await frameShows(investPage));
        await phone.back();
        await phone.waitForScreen("ActiveChannelVC");
      }
    }
  }

  // A page of the client's server that has turned hostile (the stand-in's egg
  // page, on request) tries every way out to another host on this machine:
  // pictures, styles, fonts, media, frames, a refresh and a base address as it
  // loads, and links and forms a person clicks. The person opens it from the
  // Events tab, and again for each of those clicks the page shows (one it
  // does not show is no fault). Nothing reaches the other host, every request
  // of the browser goes to the front end, and the phone shows the egg page or,
  // where its screen let a link lead to the other host, a page that failed.
  async function hostileServerPage() {
    const { page } = phone;
    const reached = [];
    const elsewhere = createServer((request, response) => {
      reached.push(`${request.method} ${request.url}`);
      request.resume();
      const picture = /\.png$/.test(request.url);
      response.writeHead(200, { "Content-Type": picture ? "image/png" : "text/html; charset=utf-8" });
      response.end(picture ? ONE_PIXEL_PNG : "<!DOCTYPE html><h1>别处</h1>");
    });
    await new Promise((resolve) => elsewhere.listen(0, "127.0.0.1", resolve));
    // The front end as the page has it now (a relaunch moves it to a new port).
    const own = new URL(page.url()).origin;
    const asked = [];
    const ask = (request) => asked.push({ request, method: request.method(), url: request.url() });
    // A request the frame's policy stopped in the browser never left it: the
    // browser names it first and then fails it.
    const stopped = new Set();
    const fail = (request) => {
      if (/BLOCKED_BY_CSP|csp/i.test(request.failure()?.errorText ?? "")) stopped.add(request);
    };
    // Each request once, with the number of times it came: "GET /image.png ×7".
    const tally = (requests) => {
      const counts = new Map();
      for (const request of requests) counts.set(request, (counts.get(request) ?? 0) + 1);
      return [...counts].map(([request, count]) => (count > 1 ? `${request} ×${count}` : request)).join(", ");
    };
    page.on("request", ask);
    page.on("requestfailed", fail);
    try {
      await standIn.hostilePage(`http://127.0.0.1:${elsewhere.address().port}`);
      const pageFrame = page.frameLocator(".server-pages iframe");
      const openEggPage = async () => {
        await phone.tapView(lastView(await phone.state(), label("活动")));
        await phone.waitForScreen("ActiveChannelVC");
        await phone.tapView(lastView(await phone.state(), label("砸蛋活动")));
        await phone.waitForScreen("SmashEggVC");
        await pageFrame.locator("h1", { hasText: "砸蛋活动" }).waitFor({ timeout: STEP_MS });
        // Until whatever the page loads has come, or failed.
        const frame = await (await page.locator(".server-pages iframe").elementHandle()).contentFrame();
        await frame.waitForLoadState("load");
        await phone.idle();
      };
      await openEggPage();
      await phone.shot("hostile-page.png");
      await phone.back();
      for (const text of ["SVG 链接", "别处链接", "别处表单", "脚本链接", "影子链接", "影子表单"]) {
        await openEggPage();
        const target = pageFrame.getByText(text, { exact: true });
        if ((await target.count()) === 0) {
          console.log(`note: the hostile page shows no “${text}”`);
        } else {
          await phone.act(`“${text}” in the hostile page`);
          await target.click({ timeout: STEP_MS });
          await phone.idle();
          await phone.settle();
          // The egg screen lets its page follow a link anywhere, as on the
          // phone; a page of another site is then a load that fails, drawn
          // blank: the phone shows nothing from the other host either way.
          const screen = await phone.screenClass();
          const webView = findView(await phone.state(), (v) => v.class === "UIWebView")?.view;
          const url = webView?.url ?? "";
          const onEggPage = url.startsWith(`${server}/m/activityEggApp?`);
          const blankElsewhere = !!webView && !url.startsWith(`${server}/`) && !webView.serverPage &&
            !webView.loading && (await page.locator(".server-pages iframe").count()) === 0;
          check(`hostile page: “${text}” leaves the phone on the egg page or on a blank page`,
                screen === "SmashEggVC" && (onEggPage || blankElsewhere),
                `the phone shows ${screen}, its web view ${url || "no page"}`);
        }
        await phone.back();
      }
    } finally {
      // What reached out is told also when the walk stopped on the way.
      page.off("request", ask);
      page.off("requestfailed", fail);
      elsewhere.closeAllConnections();
      elsewhere.close();
      // The other host's own log is the sure account of it; the browser's,
      // which can miss a request a frame makes as it starts, names any other
      // address a request went to.
      check("hostile page: the other host gets no request", reached.length === 0, `it got ${tally(reached)}`);
      const outside = asked.filter(({ request, url }) => !url.startsWith(`${own}/`) && !url.startsWith("data:") &&
                                                         !stopped.has(request));
      console.log(`note: the frame's policy stopped ${stopped.size} requests in the browser`);
      check("hostile page: every request of the browser goes to the front end", outside.length === 0,
            `the browser asked ${tally(outside.map(({ method, url }) => `${method} ${url}`))}`);
    }
  }

  // A partner's page the front end cannot load (the first partner's, on
  // another site) is blank, as the phone shows a page that does not load:
  // the partner page shows no words of its own.
  async function partnerPageThatCannotLoad() {
    const { page } = phone;
    const name = "PartnersWebViewController";
    await phone.act(`the gallery's “${name}”`);
    await page.locator(`#gallery-list li[data-name="${name}"] button`).click();
    phone.galleryScreens.push(name);
    await phone.waitForScreen(name);
    const webView = await phone.until(async () => findView(await phone.state(), (v) => v.class === "UIWebView" &&
                                                                                    !v.loading));
    await phone.idle();
    const drawn = await page.evaluate(() => [...document.querySelectorAll("#screen .v")]
      .filter((el) => el.dataset.cls === "UIWebView").map((el) => el.innerText.trim()).join(""));
    check("partner page: the page that cannot load ends, blank",
          !!webView && drawn === "" && !(await page.locator("#screen iframe").count()),
          `${webView ? "ended" : "still loading"}, drawn “${drawn}”`);
  }

  await badNetwork("a tap beside the open menu", tapBesideTheOpenMenu);
  await journey("a server page opened with the browser page scrolled", serverPageOpenedScrolled);
  await journey("a link inside an event page answers through the phone", followEventPageLinks);
  await badNetwork("a hostile server page reaches nothing beyond the phone", hostileServerPage);
  await journey("a partner page that cannot load is blank", partnerPageThatCannotLoad);

  // ---- Texts drawn whole, looks that read, and writes that keep the last choice

  // What the page draws of `text` on one line: the number of places it shows,
  // and how many of them it cuts with an ellipsis.
  const drawnText = (text) => page.evaluate((t) => {
    const spans = [...document.querySelectorAll("#screen .text.one > span")].filter((s) => s.textContent === t);
    return { shown: spans.length, cut: spans.filter((s) => s.scrollWidth > s.clientWidth + 1).length };
  }, text);
  const drawnWhole = async (what, text) => {
    const drawn = await drawnText(text);
    check(`${what}: “${text}” is drawn whole`, drawn.shown > 0 && drawn.cut === 0, JSON.stringify(drawn));
  };
  // How far apart two colours read (1 the same, 21 black on white).
  const contrast = (one, other) => {
    const luminance = ([r, g, b]) => {
      const linear = (c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
      return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const [a, b] = [luminance(one), luminance(other)];
    return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  };
  // What the page draws behind a button's title: a resource picture as a
  // grey box, else its colour, else `page`.
  const backdropOf = (v, page = [1, 1, 1, 1]) => {
    if (typeof v.backgroundImage === "string" && v.backgroundImage) return [0xd9 / 255, 0xdc / 255, 0xe0 / 255, 1];
    return (v.background?.[3] ?? 0) > 0.5 ? v.background : page;
  };
  const readable = (v, page) => contrast(v.titleColor || [0, 0, 0, 1], backdropOf(v, page)) >= 2.5;

  const walkToTheLastHomeBid = async () => {
    await phone.tapLabel("首页", { last: true });
    await waitForScreen("HomeViewController");
    await waitForText("立即投资");
    // A card ends with its invest button.
    const lastCard = async () => {
      const all = findViews(await state(), (v) => v.class === "UIButton" && /^(立即投资|已结束)$/.test(v.title || ""));
      return all.sort((a, b) => a.rect[1] - b.rect[1]).at(-1) || null;
    };
    // The wheel down the page until it stops moving.
    let before = null;
    for (let turn = 0; turn < 12; turn += 1) {
      await phone.wheel([187, 400], 600);
      await settle(800);
      const now = JSON.stringify((await lastCard())?.rect);
      if (now === before) break;
      before = now;
    }
    const last = await lastCard();
    const bar = findView(await state(), (v) => v.class === "UITabBar");
    await shoot("home-last-bid.png");
    check("home: the page scrolled to its end shows the last recommended bid whole above the tab bar",
          !!last && !!bar && last.rect[1] + last.rect[3] <= bar.rect[1],
          `last card ${JSON.stringify(last?.rect)}, tab bar ${JSON.stringify(bar?.rect)}`);
  };

  const applyOverTheLimitWithAPhoto = async () => {
    const applications = async () => (await standIn.ask(121, { id: DEMO_ID, currPage: "1" })).list || [];
    const before = (await applications()).length;
    await phone.openFromGallery("ApplyOverBorrowViewController");
    await drawnWhole("over-limit form", "确 定");
    await phone.tapButton("从审核科目中选择...");
    await waitForScreen("AuditSubjectViewController");
    const box = await phone.waitForView((v) => v.class === "CheckBox");
    check("over-limit: the subject picker lists subjects", !!box);
    if (!box) return;
    await tapView(box);
    await phone.tapButton("确  定");
    await waitForScreen("ApplyOverBorrowViewController");
    const row = await phone.waitForView(label("未提交"));
    check("over-limit: the chosen subject is listed, nothing handed in yet", !!row);
    await phone.tap((v) => v.class === "UIButton" && v.image === "upload _documents_btn", "upload button");
    await waitFor(() => (window.marrowell.state?.actionSheets || []).length > 0);
    await phone.sheetButton("从手机相册选择");
    await waitForScreen("UIImagePickerController");
    await phone.waitForView(samplePhoto);
    const picker = findView(await state(), (v) => v.class === "UIImagePickerView");
    const cancel = findView(await state(), button("取消"));
    await shoot("photo-picker.png");
    check("photo picker: its 取消 reads on the page", !!picker && !!cancel && readable(cancel.view, picker.view.background),
          JSON.stringify({ page: picker?.view.background, title: cancel?.view.titleColor }));
    const uploaded = await answer(async () => {
      await phone.tap(samplePhoto, "sample photo");
      await waitForScreen("ApplyOverBorrowViewController");
    }, /上传成功|失败|错误/);
    const marked = await phone.waitForView(label("已上传"));
    await settle(1100);
    await shoot("over-limit-uploaded.png");
    check("over-limit: the row of the subject whose photo went up reads 已上传", !!marked && uploaded === "上传成功",
          quote(uploaded));
    check("over-limit: the amount field takes the amount", await typeInto(field("请输入超额额度"), "5000"));
    check("over-limit: the reason takes its text", await typeInto((v) => v.class === "UITextView", "扩大经营"));
    await phone.press("Enter");
    const said = await answer(() => phone.tapButton("确 定"), /申请已提交|请|错误|失败/);
    const now = await applications();
    const newest = now[0];
    const items = newest ? (await standIn.ask(143, { id: DEMO_ID, overBorrowId: String(newest.id) })).auditItems : null;
    check("over-limit: the server holds the application with the subject's photo under audit",
          now.length === before + 1 && Array.isArray(items) && items.length === 1 && items[0].strStatus === "审核中",
          `${quote(said)}; ${JSON.stringify(items)}`);
  };

  const flipPushChoicesWhileAWriteIsHeld = async () => {
    const held = async () => standIn.ask(156, { userId: DEMO_ID });
    await phone.openFromGallery("SettingViewController");
    const switches = async () => findViews(await state(), (v) => v.class === "UISwitch")
      .sort((a, b) => a.rect[1] - b.rect[1]);
    const read = await phone.until(async () => {
      const all = await switches();
      return all.length === 3 && all.every((s) => s.view.on) ? all : null;
    });
    check("push settings: the switches show the choices the server holds", !!read);
    if (!read) return;
    await standIn.holdReply(155);
    await tapView(read[0]);
    const out = await heldReply(155);
    check("push settings: the first flip's write reaches the server and its reply is held", out.met);
    await tapView((await switches())[2]);
    const meanwhile = (await switches()).map((s) => s.view.on);
    check("push settings: a flip while the write is out stays where it was put",
          JSON.stringify(meanwhile) === "[false,true,false]", JSON.stringify(meanwhile));
    await standIn.release(155);
    const stored = await phone.until(async () => {
      const now = await held();
      return Number(now.activityPush) === 0 ? now : null;
    });
    await settle(1100);
    await shoot("push-settings.png");
    const last = stored || (await held());
    check("push settings: the server keeps both flips", Number(last.investPush) === 0 &&
          Number(last.billPush) === 1 && Number(last.activityPush) === 0, JSON.stringify(last));
    // Both on again, one write after the other.
    await tapView((await switches())[0]);
    await phone.until(async () => Number((await held()).investPush) === 1);
    await tapView((await switches())[2]);
    await phone.until(async () => Number((await held()).activityPush) === 1);
  };

  const lookAtTheMendedScreens = async () => {
    // The earnings poster pushed over the Home tab: no tab bar over its button.
    await phone.openFromGallery("ShareEarningsViewController");
    const share = await phone.waitForView(button("一起赚钱吧"));
    const cover = coverOf(await state(), button("一起赚钱吧"));
    const bar = findView(await state(), (v) => v.class === "UITabBar");
    await shoot("earnings-poster.png");
    check("earnings poster: “一起赚钱吧” lies on the screen under nothing",
          !!share && !cover && share.rect[1] + share.rect[3] <= 667 && (!bar || share.rect[1] + share.rect[3] <= bar.rect[1]),
          `button ${JSON.stringify(share?.rect)}, covered by ${cover?.view.class}, tab bar ${JSON.stringify(bar?.rect)}`);
    await phone.closeGalleryScreen();

    // A Home bid repaid monthly with the principal at the end: its detail's
    // badge and its tender's repayment line.
    await openHomeBid("车辆抵押短期周转");
    await waitForText("按月付息，到期还本");
    await shoot("bid-detail-repayment.png");
    await drawnWhole("bid detail", "按月付息，到期还本");
    await phone.tapButton("立即投资");
    await waitForScreen("TenderOnceViewController");
    await waitForText("还款方式:按月付息，到期还本");
    await settle(800);
    await shoot("tender-repayment.png");
    await drawnWhole("tender", "还款方式:按月付息，到期还本");
    await toHome(phone, gesture);

    // The older card form: each row titled for its entry, placeholders plain.
    await phone.openFromGallery("OlderBankCardFormHost");
    await waitForText("开户支行");
    await shoot("older-card-form.png");
    await drawnWhole("older card form", "下一步");
    const rowTitles = ["持卡人姓名", "银行卡号", "开户银行", "开户省市", "开户支行"];
    const titlesShown = texts(await state());
    check("older card form: the rows are titled name, card, bank, region, branch",
          rowTitles.every((t) => titlesShown.includes(t)) && !!(await phone.find(field("请输入持卡人姓名"))),
          JSON.stringify(titlesShown.slice(0, 20)));
    check("older card form: no placeholder holds a character the page cannot draw",
          findViews(await state(), (v) => typeof v.placeholder === "string" && /[\u0000-\u001f]/.test(v.placeholder))
            .length === 0);
    await phone.closeGalleryScreen();

    // The two-tab containers: the selected tab's title reads, before and after a switch.
    const containers = [["MyCollectionViewController", "我收藏的借款", "我收藏的债权"],
                        ["CreditRulesViewController", "信用等级规则", "信用积分规则"],
                        ["DebtManagementViewController", "转让债权", "受让债权"]];
    for (const [screen, first, second] of containers) {
      await phone.openFromGallery(screen);
      await phone.waitForView(button(first));
      const tabsRead = (now) => [first, second].every((t) => {
        const found = findView(now, button(t));
        return found && readable(found.view);
      });
      const before = tabsRead(await state());
      await shoot(`${screen}-tabs.png`);
      await phone.tapButton(second);
      await settle(800);
      const now = await state();
      const after = tabsRead(now);
      const selected = findView(now, button(second));
      check(`${screen}: both tabs read, the selected one on its own backdrop, before and after a switch`,
            before && after && !!selected?.view.selected, JSON.stringify(selected?.view));
      await phone.closeGalleryScreen();
    }

    // The coupons: one 赠送 a row, faded and inert on a used or given coupon.
    await phone.openFromGallery("RateIncreaseVC");
    await phone.waitForView(button("赠送"));
    await settle(1100);
    await shoot("coupons.png");
    const rows = findViews(await state(), (v) => v.class === "RateIncreaseCell");
    const badRows = rows.filter(({ view }) => {
      const gives = [...views(view)].filter(({ view: v }) => v.class === "UIButton" && v.title === "赠送");
      const stateText = [...views(view)].map(({ view: v }) => v.text).find((t) => /^已(使用|赠送)$/.test(t || ""));
      if (gives.length !== 1) return true;
      return !!stateText && (gives[0].view.enabled !== false || (gives[0].view.background?.[3] ?? 1) > 0.5);
    });
    check("coupons: each row draws one 赠送, faded and off on a used or given coupon",
          rows.length > 0 && badRows.length === 0, `${badRows.length} of ${rows.length} rows`);
    await phone.closeGalleryScreen();
  };

  await journey("every recommended bid reaches above the tab bar", walkToTheLastHomeBid);
  await journey("an over-limit application with a subject's photo", applyOverTheLimitWithAPhoto);
  await badNetwork("push choices flipped while a write is held", flipPushChoicesWhileAWriteIsHeld);
  await journey("the mended texts and looks", lookAtTheMendedScreens);


  await journey("the status bar over the blue bars, and the look a blue page leaves", async () => {
    // What the page paints behind the status bar's texts (its network, its
    // clock, its battery) and how its text reads there: the elements drawn
    // in turn over the screen's black, each over the ones before it.
    const statusBar = () => phone.page.evaluate(() => {
      const screen = document.querySelector("#screen");
      const bar = screen.querySelector(".status-bar");
      if (!bar) return { hidden: true, contrast: 21, detail: "no status bar" };
      const box = screen.getBoundingClientRect();
      const channels = (colour) => (colour.match(/[\d.]+/g) || []).map(Number);
      const luminance = ([r, g, b]) => {
        const linear = (v) => (v / 255 <= 0.03928 ? v / 255 / 12.92 : ((v / 255 + 0.055) / 1.055) ** 2.4);
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
      };
      const text = channels(getComputedStyle(bar).color);
      let worst = { contrast: 21, detail: "" };
      for (const x of [20, 187, 355]) {
        const point = [box.left + x, box.top + 10];
        const inside = (element) => {
          const r = element.getBoundingClientRect();
          return r.left <= point[0] && point[0] < r.right && r.top <= point[1] && point[1] < r.bottom;
        };
        let behind = [0, 0, 0];
        let by = "the screen";
        for (const element of screen.querySelectorAll("*")) {
          if (element === bar || bar.contains(element) || !inside(element)) continue;
          let alpha = 1;
          let clipped = false;
          for (let up = element; up && up !== screen; up = up.parentElement) {
            const style = getComputedStyle(up);
            alpha *= Number(style.opacity);
            if (style.display === "none" || style.visibility === "hidden") alpha = 0;
            if (up !== element && style.overflow === "hidden" && !inside(up)) clipped = true;
          }
          const [r, g, b, a = 1] = channels(getComputedStyle(element).backgroundColor);
          const over = a * alpha;
          if (clipped || over <= 0) continue;
          behind = [r * over + behind[0] * (1 - over), g * over + behind[1] * (1 - over), b * over + behind[2] * (1 - over)];
          by = element.dataset.cls || element.className || element.tagName;
        }
        const [lighter, darker] = [luminance(text), luminance(behind)].sort((p, q) => q - p);
        const contrast = (lighter + 0.05) / (darker + 0.05);
        if (contrast < worst.contrast) {
          worst = { contrast, detail: `text rgb(${text.join(",")}) on rgb(${behind.map(Math.round).join(",")}) of ${by}` };
        }
      }
      return { hidden: false, ...worst };
    });
    const reads = async (where) => {
      await phone.settle(600);
      const seen = await statusBar();
      check(`status bar: its text reads on ${where}`, seen.hidden || seen.contrast >= 1.5,
            `${seen.detail} (contrast ${seen.contrast.toFixed(2)})`);
    };
    const homeBar = async () => findView(await phone.state(), (v) => v.class === "UINavigationBar")?.view;
    const blue = [58, 164, 249].map((c) => c / 255);
    const isBlue = (colour) => !!colour && blue.every((c, i) => Math.abs(colour[i] - c) < 0.01);
    const shot = (what) => phone.shot(`${String(number).padStart(2, "0")}-status-bar-${what}.png`);

    await reads("Home's red strip");
    // The lender's bills and the calculators: screens no control of the phone opens here.
    await phone.openFromGallery("FinancialBillsViewController");
    await reads("the lender's bills");
    await shot("lenders-bills");
    await phone.closeGalleryScreen();
    await phone.openFromGallery("CalculatorViewController");
    await reads("the calculators");
    await phone.closeGalleryScreen();
    if (!check("status bar: the gallery's screens close back to Home", await phone.reaches("HomeViewController"),
               `the phone shows ${await phone.screenClass()}`)) {
      return;
    }

    // A bill's detail, from a repayment push.
    await phone.deliverPush({ type: "2", id: "0", billId: "7004", bidId: "0", title: "还款提醒",
                              description: "您有一笔账单待还款" });
    await phone.waitForAlert();
    await phone.alertButton("确定");
    await phone.waitForScreen("BillingDetailsViewController");
    await reads("a bill's detail");
    await shot("bill-detail");
    await phone.back();
    if (!check("status bar: the bill's detail goes back to Home", await phone.reaches("HomeViewController"),
               `the phone shows ${await phone.screenClass()}`)) {
      return;
    }

    // The banner's page sets the blue look on the Home tab's bar, which stays
    // there once the page is closed, until another screen sets its own.
    // The list back at its top, where the banners are.
    const banners = (v) => v.class === "UIScrollView" &&
      (v.subviews || []).some((page) => /\/images\/banner\d\.png$/.test(page.image || ""));
    const inSight = await phone.until(async () => {
      const found = await phone.find(banners);
      if (found && found.rect[1] >= 64) return found;
      await phone.wheel([187, 400], -1500);
      await phone.settle(800);
      return null;
    });
    if (!check("bar look: Home shows its banners", !!inSight)) return;
    // The last demo banner opens nothing (it has no address), and the carousel
    // moves on every five seconds: tap while a banner with a page shows, and
    // again should the carousel have moved onto the last one under the finger.
    const opens = async () => {
      const carousel = await phone.find((v) => v.class === "AdScrollView");
      return carousel && carousel.currentTitle && carousel.currentTitle !== "平台运营报告";
    };
    let opened = false;
    for (let i = 0; i < 3; i += 1) {
      await phone.until(opens, 7000);
      await phone.tapView(inSight);
      // The tap has been handled once tapView is back: a push has begun.
      if (await phone.screenClass() !== "HomeViewController") {
        opened = await phone.reaches("AdWebViewController");
        break;
      }
    }
    if (!check("bar look: a tap on a banner opens its page", opened,
               `the phone shows ${await phone.screenClass()}`)) {
      return;
    }
    await reads("the banner's page");
    await phone.back();
    if (!check("bar look: the banner's page goes back to Home", await phone.reaches("HomeViewController"),
               `the phone shows ${await phone.screenClass()}`)) {
      return;
    }
    const after = await homeBar();
    check("bar look: the banner's blue stays on Home's bar after its page is closed",
          isBlue(after?.barTintColor) && after?.title === "首页",
          `bar ${JSON.stringify(after?.barTintColor)}, title ${after?.title}`);
    // The red strip goes with Home's white bar: over the blue one, the blue shows up behind the status bar.
    await reads("Home's blue bar");
  });

  // ---- A finger held on the screen: a pull, a swipe, and the album over the loan form

  // A finger put down at `from` and moved to `to` in steps, not lifted; then
  // `lift` lifts it where it is.
  const holdFinger = async (from, to, steps = 10) => {
    await phone.act(`a finger held from (${from}) to (${to})`);
    const { x, y } = await phone.box();
    await phone.page.mouse.move(x + from[0], y + from[1]);
    await phone.page.mouse.down();
    await phone.page.mouse.move(x + to[0], y + to[1], { steps });
  };
  const moveFinger = async (to, steps = 6) => {
    const { x, y } = await phone.box();
    await phone.page.mouse.move(x + to[0], y + to[1], { steps });
  };
  const liftFinger = async () => {
    await phone.page.mouse.up();
    await phone.idle();
  };
  // Whether the page shows `text` at the middle of the label the state puts
  // it in: drawn there and not covered (by the bar, or cut off by its list).
  const seenOnPage = async (text) => {
    const found = await phone.find(label(text));
    if (!found) return false;
    const { x, y } = await phone.box();
    const [left, top, width, height] = found.rect;
    return phone.page.evaluate(([px, py, word]) => {
      const hit = document.elementFromPoint(px, py);
      return !!hit && hit.closest("#screen") !== null && (hit.textContent || "").includes(word);
    }, [x + left + width / 2, y + top + height / 2, text]);
  };
  const waitSeen = async (text) => !!(await phone.until(() => seenOnPage(text)));
  // The offset of the scroll view that holds a refresh header, and the header's words.
  const pulledList = async () => {
    const found = findViews(await phone.state(), (v) => (v.subviews || []).some((c) => c.class === "RefreshHeader"))
      .find(({ view }) => !view.hidden);
    const header = found?.view.subviews.find((c) => c.class === "RefreshHeader");
    return found ? { offset: found.view.contentOffset?.[1] ?? 0, title: header?.title } : null;
  };

  await badNetwork("a pull held on Home, then let go", async () => {
    await phone.wheel([187, 400], -3000);
    await phone.settle(1000);
    const before = await pulledList();
    if (!check("held pull: Home's list has a refresh header", !!before)) return;
    const start = [187, 260];
    await holdFinger(start, [187, 300]);
    const short = await phone.until(async () => {
      const now = await pulledList();
      return now && now.offset <= before.offset - 30 && (await seenOnPage("下拉刷新")) ? now : null;
    });
    check("held pull: the list follows the finger and 下拉刷新 shows above it", !!short,
          `offset ${before.offset} → ${(await pulledList())?.offset}, header “${(await pulledList())?.title}”`);
    await moveFinger([187, 360]);
    const past = await waitSeen("松开刷新");
    check("held pull: past the header's height it says 松开刷新", past,
          `header “${(await pulledList())?.title}”`);
    await phone.shot("held-pull.png");
    // The list's reload held at the server, so that the refreshing shows.
    await standIn.holdReply("122");
    await liftFinger();
    const asked = await heldReply("122");
    check("held pull: let go there, the list asks the server again", asked.met);
    await standIn.release("122");
    // However long a busy machine takes to read the reply.
    const putAway = await phone.until(async () => {
      const now = await pulledList();
      return now?.offset === before.offset && now?.title === "下拉刷新" && !(await seenOnPage("下拉刷新")) ? now : null;
    });
    const after = putAway ?? (await pulledList());
    check("held pull: loaded, the list is back at its top with its header put away", !!putAway,
          `offset ${before.offset} → ${after?.offset}, header “${after?.title}”`);
  });

  await journey("a row swiped aside to delete it", async () => {
    const blackList = async () => (await standIn.ask(68, { id: DEMO_ID })).list || [];
    const listed = await blackList();
    await phone.openFromGallery("BlackListViewController");
    // The list's rows: the cells of its table (each list and row names its own class).
    const cells = findViews(await phone.state(), (v) => /TableView$/.test(v.class))
      .flatMap(({ view, rect }) => (view.subviews || [])
        .filter((c) => !c.hidden && /Cell$/.test(c.class))
        .map((c) => ({ view: c, rect: [rect[0] + c.frame[0] - (view.contentOffset?.[0] || 0),
                                       rect[1] + c.frame[1] - (view.contentOffset?.[1] || 0), c.frame[2], c.frame[3]] })))
      .sort((a, b) => a.rect[1] - b.rect[1]);
    if (!check("swipe: the black list shows a row", cells.length > 0 && listed.length > 0,
               `${cells.length} rows shown, ${listed.length} on the server`)) {
      return;
    }
    const row = cells[0].rect;
    const from = [row[0] + row[2] * 0.8, row[1] + row[3] / 2];
    await holdFinger(from, [from[0] - 60, from[1]], 6);
    await moveFinger([from[0] - 140, from[1]]);
    await liftFinger();
    const shown = await phone.waitForView(button("删除"));
    if (!check("swipe: the row uncovers 删除", !!shown)) return;
    // The row's content slid aside: 删除 lies beside it, over none of its texts.
    const cell = findViews(await phone.state(), (v) => /Cell$/.test(v.class) &&
      (v.subviews || []).some((c) => c.class === "UIButton" && c.title === "删除"))[0];
    const inner = cell?.view.boundsOrigin || [0, 0];
    const covered = cell ? (cell.view.subviews || [])
      .filter((part) => !(part.class === "UIButton" && part.title === "删除"))
      .flatMap((part) => [...views(part, [cell.rect[0] - inner[0], cell.rect[1] - inner[1]])])
      .filter(({ view, rect }) => typeof view.text === "string" && view.text &&
              rect[0] + rect[2] > shown.rect[0] + 0.5 && rect[0] < shown.rect[0] + shown.rect[2])
      .map(({ view }) => view.text) : ["(no row holds the button)"];
    check("swipe: the row slid aside, and 删除 covers none of its texts",
          covered.length === 0 && shown.rect[0] + shown.rect[2] <= row[0] + row[2] + 0.5,
          `删除 at x ${shown.rect[0]}–${shown.rect[0] + shown.rect[2]} over ${covered.join(", ")}`);
    await phone.shot("row-swiped.png");
    await phone.tapButton("删除");
    await phone.settle(1500);
    const left = await blackList();
    check("swipe: 删除 takes the row's record off the server", left.length === listed.length - 1,
          `${listed.length} → ${left.length} on the server`);
  });

  await journey("the album and back on the loan form", async () => {
    await phone.openFromGallery("ReleaseBorrowInfoViewController");
    check("album: the title field takes a title", await phone.typeInto(field("请输入标题"), "相册往返"));
    const form = (v) => v.class === "KeyboardAvoidingScrollView";
    await phone.scrollTo(button("上传图片"), [187, 400], { top: 80, bottom: 600 });
    const before = (await phone.find(form))?.view.contentOffset?.[1];
    const place = (await phone.find(button("上传图片")))?.rect[1];
    await phone.tapButton("上传图片");
    await phone.waitFor(() => (window.marrowell.state?.actionSheets || []).length > 0);
    await pickSamplePhoto("ReleaseBorrowInfoViewController");
    await phone.settle(1200);
    const after = (await phone.find(form))?.view.contentOffset?.[1];
    const placeAfter = (await phone.find(button("上传图片")))?.rect[1];
    check("album: the form is where it was when the album opened",
          before !== undefined && after !== undefined && Math.abs(after - before) < 1 &&
            Math.abs(placeAfter - place) < 1,
          `offset ${before} → ${after}, 上传图片 at y ${place} → ${placeAfter}`);
    await phone.shot("album-back-on-loan-form.png");
  });

  await journey("the login's × at the return lock leaves nothing of the owner's", async () => {
    await phone.openFromGallery("WithdrawalViewController");
    // The owner's balance, as the withdrawal screen shows it.
    const figure = /资金总额:([0-9][0-9,]*\.[0-9]{2})/;
    await phone.waitFor((pattern) => new RegExp(pattern).test(JSON.stringify(window.marrowell.state)), figure.source);
    const balance = JSON.stringify(await phone.state()).match(figure)[1];
    check("lock end: the withdrawal screen shows the owner's balance", balance !== undefined);
    await phone.toBackground();
    await phone.toForeground();
    await phone.waitForScreen("OpenLockViewController");
    await phone.tapButton("登录其他账户");
    await phone.waitForScreen("OtherLoginViewController");
    // The × on the login's bar, with no secret given.
    const close = findViews(await phone.state(), (v) => v.class === "UIButton" && v.image === "Clear_input")
      .find((found) => found.rect[1] < 64);
    check("lock end: the login shows its × on its bar", close !== undefined);
    await phone.tapView(close);
    check("lock end: the × leaves the lock for the Home tab", await phone.reaches("HomeViewController"));
    const state = await phone.page.evaluate(() => window.marrowell.state);
    const drawn = JSON.stringify(state);
    check("lock end: nothing of the owner's withdrawal screen is drawn or listed",
          state.locked === false && !drawn.includes("WithdrawalViewController") && !drawn.includes("资金总额") &&
            !drawn.includes(balance),
          `${state.screenClass}, locked ${state.locked}`);
    await phone.shot("lock-ended-by-the-login-close.png");
    // Whoever comes back logs in anew, with the password in force (a
    // journey before may have changed it).
    const changed = await standIn.ask(1, { name: "demo", pwd: standIn.encipher(NEW_PASSWORD) });
    await logInAndSetTheGesture("lock end, logged in again", changed.error === "-1" ? NEW_PASSWORD : PASSWORD);
  });

  check("the page ran without script errors", phone.pageErrors.length === 0, phone.pageErrors.join("; "));
  check("no screenshot shows a placeholder for a resource picture", phone.placeholderShots.length === 0,
        phone.placeholderShots.map((seen) => `${seen.shot}: ${seen.names.join(", ")}`).join("; "));
}

// Run by itself the journeys are the whole run; the memory walk
// (memory_walk.mjs) walks them on the client it measures and goes on from there.
export { run, main as walkJourneys };
if (realpathSync(process.argv[1]) === fileURLToPath(import.meta.url)) await run.finish(main);
