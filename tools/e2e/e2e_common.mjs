// What the end-to-end runs share: starting the stand-in server and
// `marrowell --serve` on free loopback ports and stopping them however a run
// ends, reading the state the client publishes, a phone driven only through
// what a person has on the page (clicks, drags, the wheel, keys, the drawn
// alerts and the buttons beside the phone), and the stand-in server asked
// through its own signed service requests.
import { execFileSync, spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

// What one step may take before it counts as failed: long enough for the
// sanitizer build on a busy machine, so that only a step that never comes
// fails (and only later).
export const STEP_MS = 60_000;
export const repoRoot = join(dirname(fileURLToPath(import.meta.url)), "..", "..");

// The value after `name` on the command line; `fallback` when it is not there
// (without one, a missing option is an error).
export function option(name, fallback) {
  const index = process.argv.indexOf(name);
  if (index < 0 && fallback !== undefined) return fallback;
  if (index < 0 || index + 1 >= process.argv.length) throw new Error(`missing ${name}`);
  return process.argv[index + 1];
}

// ---- A run: its checks, the programs it started and its time budget.

export class Run {
  // The budget is the time CTest gives the run less a minute (--budget-seconds,
  // set by CMake beside the test's TIMEOUT): a run still going then stops the
  // programs it started and says so before CTest kills it. A run started by
  // hand without it has none.
  constructor() {
    const seconds = option("--budget-seconds", null);
    this.budgetMs = seconds === null ? null : Number(seconds) * 1000;
    if (this.budgetMs !== null && !(this.budgetMs > 0)) throw new Error(`--budget-seconds ${seconds} is no time`);
    this.children = [];
    this.browser = null;
    this.sandbox = null;
    this.keychain = null;
    this.failures = [];
    this.passed = 0;
    // The loopback ports the two programs serve on: free ones the system
    // picks, unless a run that others reach by hand names its own.
    this.ports = { server: 0, frontEnd: 0 };
  }

  check(what, ok, detail = "") {
    if (ok) {
      this.passed += 1;
      console.log(`ok   ${what}`);
    } else {
      this.failures.push(what);
      console.log(`FAIL ${what}${detail ? `: ${detail}` : ""}`);
    }
    return !!ok;
  }

  // Starts a program and answers the address it prints on its first line.
  // The program stops by itself when this process ends however it ends (a
  // run killed hard stops nothing itself): MW_STOP_WITH_PARENT names this
  // process to it.
  start(path, args, env, pattern) {
    return new Promise((resolve, reject) => {
      const child = spawn(path, args, {
        env: { ...process.env, ...env, MW_STOP_WITH_PARENT: String(process.pid) },
        stdio: ["ignore", "pipe", "pipe"],
      });
      this.children.push(child);
      this.lastStarted = { child, path, args, env, pattern };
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

  // The stand-in server and the client serving its page, in a sandbox of the
  // client's own for a later launch (the first-launch guide was shown);
  // `standInArgs` go to the stand-in server besides its port.
  async startPrograms(marrowellPath, standInPath, standInArgs = []) {
    this.sandbox = mkdtempSync(join(tmpdir(), "marrowell-e2e-"));
    // The secure store's key lives outside the sandbox, as on a phone.
    this.keychain = mkdtempSync(join(tmpdir(), "marrowell-e2e-keychain-"));
    mkdirSync(join(this.sandbox, "Library", "Preferences"), { recursive: true });
    writeFileSync(join(this.sandbox, "Library", "Preferences", "user_defaults.json"),
                  JSON.stringify({ FirstLancher: true }));
    const server = await this.start(standInPath, ["--port", String(this.ports.server), ...standInArgs], {},
                                    /stand-in server on (http:\/\/127\.0\.0\.1:\d+)/);
    const frontEnd = await this.start(marrowellPath, ["--serve", String(this.ports.frontEnd), "--server", server],
                                      { MW_SANDBOX: this.sandbox, MW_KEYCHAIN: this.keychain, MW_LAUNCH_PAUSE_SECONDS: "0" },
                                      /front end on (http:\/\/127\.0\.0\.1:\d+)/);
    this.frontEnd = this.lastStarted;
    return { server, frontEnd };
  }

  // The client killed as a phone kills an application (nothing of it runs
  // on to save anything) and launched again on the same sandbox and key, as
  // the person would open it again; answers the new front end's address.
  // `whileDown` runs between the kill and the launch (a file damaged meanwhile).
  async relaunchFrontEnd(whileDown = () => {}) {
    const { child, path, args, env, pattern } = this.frontEnd;
    if (child.exitCode === null && child.signalCode === null) {
      await new Promise((resolve) => {
        child.once("exit", resolve);
        child.kill("SIGKILL");
      });
    }
    this.children = this.children.filter((each) => each !== child);
    await whileDown();
    const address = await this.start(path, args, env, pattern);
    this.frontEnd = this.lastStarted;
    return address;
  }

  async launchBrowser() {
    this.browser = await chromium.launch({
      executablePath: "/usr/bin/chromium",
      // Unhinted, the faces advance by their own widths, as the client measures them.
      args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--font-render-hinting=none"],
    });
    return this.browser;
  }

  async stopAll() {
    if (this.browser) await this.browser.close().catch(() => {});
    await Promise.all(this.children.map((child) => new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) return resolve();
      const hard = setTimeout(() => child.kill("SIGKILL"), 5000);
      child.once("exit", () => {
        clearTimeout(hard);
        resolve();
      });
      child.kill("SIGTERM");
    })));
    if (this.sandbox) rmSync(this.sandbox, { recursive: true, force: true });
    if (this.keychain) rmSync(this.keychain, { recursive: true, force: true });
  }

  // Runs `main`, stops what it started however it ends, prints the counts
  // and leaves with the run's outcome.
  async finish(main) {
    process.on("exit", () => {
      for (const child of this.children) if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
    });
    for (const signal of ["SIGINT", "SIGTERM"]) {
      process.on(signal, async () => {
        await this.stopAll();
        process.exit(1);
      });
    }
    // Past the budget, the step under way fails as the programs go: that is
    // the budget's failure, not one more.
    let outOfTime = false;
    const budget = this.budgetMs === null ? null : setTimeout(async () => {
      outOfTime = true;
      this.check(`the run ends within its budget of ${this.budgetMs / 1000} s`, false);
      await this.stopAll();
      console.log(`${this.passed} passed, ${this.failures.length} failed`);
      process.exit(1);
    }, this.budgetMs);
    try {
      await main();
    } catch (error) {
      if (!outOfTime) this.check("the run completes", false, error.stack || String(error));
    }
    try {
      if (!outOfTime) await this.checkTurns();
    } finally {
      await this.stopAll();
      clearTimeout(budget);
    }
    if (outOfTime) return;
    console.log(`${this.passed} passed, ${this.failures.length} failed`);
    process.exit(this.failures.length === 0 ? 0 : 1);
  }

  // The client, served to the page, lists in its state each blocking call
  // made in a turn of its main loop, where a phone's screen would freeze for
  // it: one fails the run, named with the driver's action before it. Its
  // tally of the turns (how many, and the most work one did) is printed.
  async checkTurns() {
    for (const phone of phones) await phone.noteTurns().catch(() => {});
    for (const phone of phones) {
      for (const summary of [...phone.turnSummaries, phone.turnSummary]) if (summary) console.log(`Client turns: ${summary}`);
    }
    const blocking = phones.flatMap((phone) => phone.blockingCalls);
    this.check("no step the client took for the page made a blocking call on the main loop", blocking.length === 0,
               blocking.join("\n  "));
  }
}

// Every phone a run opened, for its check of the client's turns.
const phones = [];

// ---- Reading the published state

// The views of a tree with their frames on the screen.
export function* views(node, origin = [0, 0]) {
  if (!node || node.hidden) return;
  const [x, y, w, h] = node.frame;
  const at = [origin[0] + x, origin[1] + y];
  yield { view: node, rect: [at[0], at[1], w, h] };
  const inner = node.contentOffset || node.boundsOrigin || [0, 0];
  for (const child of node.subviews || []) yield* views(child, [at[0] - inner[0], at[1] - inner[1]]);
}

export function findView(state, predicate) {
  for (const window of state?.windows || []) {
    for (const found of views(window)) {
      if (predicate(found.view)) return found;
    }
  }
  return null;
}

export function findViews(state, predicate) {
  const out = [];
  for (const window of state?.windows || []) {
    for (const found of views(window)) if (predicate(found.view)) out.push(found);
  }
  return out;
}

// The match lowest on the screen: a row or a tab rather than the bar's title.
export function lastView(state, predicate) {
  let last = null;
  for (const found of findViews(state, predicate)) if (!last || found.rect[1] >= last.rect[1]) last = found;
  return last;
}

export function texts(state) {
  const out = [];
  for (const window of state?.windows || []) {
    for (const { view } of views(window)) if (typeof view.text === "string" && view.text) out.push(view.text);
  }
  return out;
}

// The opaque view painted over the middle of the view the predicate finds (a
// view later in the tree is painted above it), or null when nothing covers it.
export function coverOf(state, predicate) {
  const all = [];
  for (const window of state?.windows || []) for (const found of views(window)) all.push(found);
  const index = all.findIndex((found) => predicate(found.view));
  if (index < 0) return null;
  const [x, y, w, h] = all[index].rect;
  const [cx, cy] = [x + w / 2, y + h / 2];
  return all.slice(index + 1).find(({ view, rect }) => (view.background?.[3] ?? 0) > 0.5 && (view.alpha ?? 1) > 0.5 &&
    rect[0] <= cx && cx <= rect[0] + rect[2] && rect[1] <= cy && cy <= rect[1] + rect[3]) || null;
}

export const label = (text) => (v) => v.class === "UILabel" && v.text === text;
export const button = (title) => (v) => v.class === "UIButton" && v.title === title;
export const field = (placeholder) => (v) => v.placeholder === placeholder && v.class !== "UILabel";

// ---- The phone on the page, driven as a person drives it

export class Phone {
  static async open(browser, url, shots) {
    const page = await browser.newPage({ viewport: { width: 1400, height: 880 } });
    const phone = new Phone(page, shots);
    page.on("pageerror", (error) => phone.pageErrors.push(error.message));
    page.setDefaultTimeout(STEP_MS);
    await page.goto(url);
    phone.screenBox = await page.locator("#screen").boundingBox();
    return phone;
  }

  // The page loaded anew from a relaunched client's front end.
  async reopen(url) {
    // The state the page holds is the last one the client before sent.
    await this.noteTurns();
    this.turnSummaries.push(this.turnSummary);
    this.turnSummary = null;
    this.blockingCallsSeen = 0;
    this.lastAction = "the launch";
    await this.page.goto(url);
    this.screenBox = await this.page.locator("#screen").boundingBox();
    this.galleryScreens = [];
  }

  constructor(page, shots) {
    this.page = page;
    this.shots = shots;
    this.pageErrors = [];
    this.screenBox = null;
    // The screens the gallery opened and did not take back yet, by class.
    this.galleryScreens = [];
    // Each screenshot that showed a placeholder for a resource picture:
    // { shot, names }.
    this.placeholderShots = [];
    // The driver's last action, which names a blocking call on the main loop
    // the client lists after it (blockingCalls); those it listed, the number
    // of the last one seen, and the client's tally of its turns ("turns"),
    // with those of the clients before a relaunch.
    this.lastAction = "the launch";
    this.blockingCalls = [];
    this.blockingCallsSeen = 0;
    this.turnSummary = null;
    this.turnSummaries = [];
    phones.push(this);
  }

  // Notes what the driver does next, and on which screen.
  async act(what) {
    this.lastAction = `${what} on ${(await this.screenClass()) ?? "no screen"}`;
  }

  // Takes in the blocking calls on the main loop the client listed since the
  // last look, and its tally.
  async noteTurns() {
    const { listed, summary } = await this.page.evaluate(() => ({
      listed: window.marrowell.state?.blockingCalls ?? [],
      summary: window.marrowell.state?.turns ?? null,
    }));
    for (const blocking of listed) {
      if (blocking.number <= this.blockingCallsSeen) continue;
      // The client keeps the latest few: more between two looks pushed the
      // first out.
      const lost = blocking.number - this.blockingCallsSeen - 1;
      if (lost > 0) this.blockingCalls.push(`after ${this.lastAction}: ${lost} more the client no longer kept`);
      this.blockingCallsSeen = blocking.number;
      this.blockingCalls.push(`after ${this.lastAction}: ${blocking.call}`);
    }
    if (summary) this.turnSummary = summary;
  }

  // Once every resource picture the screen draws has come (or failed, and
  // turned into a placeholder), within a step's time.
  async picturesLoaded() {
    await this.page.waitForFunction(
      () => [...document.querySelectorAll("#screen img.resource-image")].every((img) => img.complete),
      null, { timeout: STEP_MS }).catch(() => {});
  }

  // Once every face the screen's texts use has loaded (or failed), so that
  // what is measured and pictured is drawn in its own face.
  async fontsLoaded() {
    await this.page.evaluate(() => document.fonts.ready.then(() => true));
  }

  // The width the page draws each text at that kit measured (the texts that
  // carry kit's width, data-kit-width), against kit's: an unconstrained copy
  // of the text's span, on lines as long as its paragraphs, without the
  // caret. Answers how many it compared and those more than 1 px apart:
  // [{ text, drawn, kit }].
  async textWidths() {
    await this.fontsLoaded();
    return this.page.evaluate(() => {
      const out = { compared: 0, apart: [] };
      for (const span of document.querySelectorAll("#screen [data-kit-width]")) {
        if (!span.textContent) continue;
        const copy = span.cloneNode(true);
        copy.classList.remove("caret");
        Object.assign(copy.style, { position: "absolute", left: "0", top: "0", width: "auto", display: "inline-block",
                                    whiteSpace: "pre", webkitLineClamp: "none", visibility: "hidden" });
        document.body.appendChild(copy);
        const drawn = copy.getBoundingClientRect().width;
        copy.remove();
        const kit = Number(span.dataset.kitWidth);
        out.compared += 1;
        if (!(Math.abs(drawn - kit) <= 1)) out.apart.push({ text: span.textContent, drawn, kit });
      }
      return out;
    });
  }

  // The text fields in sight showing a text or a placeholder, and of those
  // the ones whose text cannot be seen: drawn in a typing area narrower than
  // a character, or under another of the screen's views that paints.
  // { compared, hidden: [text] }
  async fieldTexts() {
    return this.page.evaluate(() => {
      const out = { compared: 0, hidden: [] };
      const screen = document.querySelector("#screen").getBoundingClientRect();
      // Every element as painted, whatever takes the pointer: what lies above
      // the text's first character, down to it.
      const probe = document.createElement("style");
      probe.textContent = "#screen, #screen * { pointer-events: auto !important; }";
      document.head.appendChild(probe);
      const paints = (element) => {
        if (element.tagName === "IMG" || element.tagName === "CANVAS") return true;
        const style = getComputedStyle(element);
        if (style.backgroundImage !== "none" || style.maskImage !== "none") return true;
        const alpha = style.backgroundColor.match(/rgba\(.*,\s*([\d.]+)\)/);
        return style.backgroundColor !== "transparent" && (!alpha || Number(alpha[1]) > 0);
      };
      for (const block of document.querySelectorAll("#screen .field-text")) {
        const text = block.textContent;
        const box = block.getBoundingClientRect();
        const middle = box.top + box.height / 2;
        if (!text || middle < screen.top || middle > screen.bottom || box.left >= screen.right) continue;
        out.compared += 1;
        const first = block.querySelector("span").getBoundingClientRect();
        const x = first.left + Math.min(first.width, 8) / 2;
        let covered = box.width < 4;
        for (const element of document.elementsFromPoint(x, first.top + first.height / 2)) {
          if (block.contains(element)) break;
          // An alert or sheet over the screen dims it all; that is the
          // question's, not the field's.
          if (element.closest(".modal-layer")) continue;
          if (paints(element)) {
            covered = true;
            break;
          }
        }
        if (covered) out.hidden.push(text);
      }
      probe.remove();
      return out;
    });
  }

  // The labels of several lines, against the lines kit broke them into (the
  // spans that carry them, data-kit-lines): the page draws as many lines as
  // kit's layout and the label allow, each kit's line (the same break
  // points), each within 1 px of kit's width on one line of the browser's
  // own. Answers how many labels it compared, those apart ([{ text, why }]),
  // and those the browser on its own would have broken into another number of
  // lines ([{ text, browser, kit }]), which the page does not follow.
  async textLines() {
    await this.fontsLoaded();
    return this.page.evaluate(() => {
      const out = { compared: 0, apart: [], browserBreaks: [] };
      // An element measured in the font of the label's span (its size and
      // face), out of the label's box.
      const measure = (span, content, style) => {
        const copy = span.cloneNode(false);
        copy.append(content);
        Object.assign(copy.style, { position: "absolute", left: "0", top: "0", visibility: "hidden",
                                    webkitLineClamp: "none", ...style });
        document.body.appendChild(copy);
        const rect = copy.getBoundingClientRect();
        copy.remove();
        return rect;
      };
      for (const span of document.querySelectorAll("#screen [data-kit-lines]")) {
        const kitCount = Number(span.dataset.kitLines);
        const drawn = [...span.children].filter((child) => child.classList.contains("line"));
        const text = drawn.map((line) => line.dataset.kitLine).join("");
        out.compared += 1;
        if (drawn.length === 0 || drawn.length > kitCount) {
          out.apart.push({ text, why: `${drawn.length} lines drawn of kit's ${kitCount}` });
          continue;
        }
        drawn.forEach((line, index) => {
          const kitLine = line.dataset.kitLine;
          const shown = line.textContent;
          if (line.dataset.kitCut ? !shown.startsWith(kitLine) : shown !== kitLine) {
            out.apart.push({ text, why: `line ${index + 1} drawn “${shown}”, kit's “${kitLine}”` });
            return;
          }
          if (line.dataset.kitCut) return;
          const content = line.cloneNode(true);
          content.style.display = "inline";
          const width = measure(span, content, { display: "inline-block", width: "auto", whiteSpace: "pre" }).width;
          const kitWidth = Number(line.dataset.kitLineWidth);
          if (!(Math.abs(width - kitWidth) <= 1)) {
            out.apart.push({ text, why: `line ${index + 1} “${kitLine}” drawn ${width.toFixed(2)}, kit ${kitWidth.toFixed(2)}` });
          }
        });
        // The browser's own breaking of the whole text in the label's width.
        if (drawn.some((line) => line.dataset.kitCut)) continue;
        // Kit's lines again, a paragraph's break between two that do not meet.
        const meets = (line, before) =>
          Number(line.dataset.kitStart) === Number(before.dataset.kitStart) + before.dataset.kitText.length;
        const whole = drawn.map((line, index) =>
          (index > 0 && !meets(line, drawn[index - 1]) ? "\n" : "") + line.dataset.kitText).join("");
        const lineHeight = parseFloat(getComputedStyle(span).lineHeight) || 1;
        const own = Math.round(measure(span, whole, { width: `${span.getBoundingClientRect().width}px`,
                                                      whiteSpace: "pre-wrap", lineBreak: "strict",
                                                      overflowWrap: "anywhere" }).height / lineHeight);
        if (own !== drawn.length) out.browserBreaks.push({ text: whole, browser: own, kit: drawn.length });
      }
      return out;
    });
  }

  // The names of the resource pictures the screen draws as placeholders, for
  // want of their files in the client's bundle.
  missingPictures() {
    return this.page.evaluate(() => [...new Set([...document.querySelectorAll("#screen .placeholder-image[data-resource]")]
      .map((box) => box.dataset.resource))]);
  }

  // ---- What the phone shows

  state() {
    return this.page.evaluate(() => window.marrowell.state);
  }

  async stateText() {
    return JSON.stringify(await this.state());
  }

  async screenClass() {
    return (await this.state())?.screenClass;
  }

  async texts() {
    return texts(await this.state());
  }

  async find(predicate) {
    return findView(await this.state(), predicate);
  }

  async alerts() {
    return (await this.state())?.alerts || [];
  }

  waitFor(predicate, arg, timeout = STEP_MS) {
    return this.page.waitForFunction(predicate, arg, { polling: 50, timeout });
  }

  // Until the screen is `name` and has come to rest: no screen is still
  // appearing or disappearing (a push, pop or presentation has ended).
  waitForScreen(name, timeout) {
    return this.waitFor((n) => window.marrowell.state?.screenClass === n &&
                                 !/"(dis)?appearing"/.test(JSON.stringify(window.marrowell.state.controllers)),
                        name, timeout);
  }

  // Until no screen is appearing or disappearing.
  waitForStill(timeout) {
    return this.waitFor(() => !/"(dis)?appearing"/.test(JSON.stringify(window.marrowell.state?.controllers ?? null)),
                        null, timeout);
  }

  waitForText(text, timeout) {
    return this.waitFor((t) => JSON.stringify(window.marrowell.state).includes(t), text, timeout);
  }

  // The number of the last banner the client has shown, for shows() and
  // the journeys' answers to count only the ones after it.
  bannerMark() {
    return this.page.evaluate(() => window.marrowell.bannersShown.at(-1)?.number ?? 0);
  }

  // Whether the phone showed the text within the time (a step's unless
  // said), or said it in a banner after the banner numbered `since`: a
  // banner is up for a fraction of a second, which a busy page may spend
  // between two drawings, and the state lists the ones shown lately.
  shows(text, { since = null, timeout } = {}) {
    return this.waitFor(([t, after]) => JSON.stringify(window.marrowell.state).includes(t) ||
      (after !== null && window.marrowell.bannersShown.some((banner) => banner.number > after && banner.text.includes(t))),
    [text, since], timeout).then(() => true, () => false);
  }

  // Whether the screen became `name` within the time.
  reaches(name, timeout) {
    return this.waitForScreen(name, timeout).then(() => true, () => false);
  }

  // Resolves once every event the page sent (taps, drags, keys, the buttons
  // beside the phone) has been handled by the client and the state it left
  // has been drawn.
  async idle() {
    await this.page.evaluate(() => window.marrowell.idle());
    await this.noteTurns();
  }

  waitForAlert(timeout) {
    return this.waitFor(() => (window.marrowell.state?.alerts || []).length > 0, null, timeout);
  }

  // The view the predicate finds (the lowest of several with `last`) once the
  // screen shows it, within a step's time (or `most` ms); null when it never does.
  waitForView(predicate, { last = false, most = STEP_MS } = {}) {
    return this.until(async () => {
      const state = await this.state();
      return last ? lastView(state, predicate) : findView(state, predicate);
    }, most);
  }

  // Waits until the client has sent no new state for 300 ms (the replies a
  // screen waited for have landed), at most `most` ms; a screen with a running
  // countdown takes the whole of it.
  async settle(most = 1100) {
    const end = Date.now() + most;
    let seen = await this.page.evaluate(() => window.marrowell.version);
    while (Date.now() < end) {
      await this.page.waitForTimeout(Math.min(300, Math.max(0, end - Date.now())));
      const now = await this.page.evaluate(() => window.marrowell.version);
      if (now === seen) return;
      seen = now;
    }
  }

  pause(ms) {
    return this.page.waitForTimeout(ms);
  }

  async shot(name) {
    await this.picturesLoaded();
    const missing = await this.missingPictures();
    if (missing.length) this.placeholderShots.push({ shot: name, names: missing });
    return this.page.locator("#phone").screenshot({ path: join(this.shots, name) });
  }

  // ---- A finger on the screen

  // Where the phone's screen lies in the window now (the page may have
  // scrolled since it was last asked).
  async box() {
    this.screenBox = await this.page.locator("#screen").boundingBox();
    return this.screenBox;
  }

  // A tap, over once the client has handled it and the page has drawn what
  // it left (what the tap set going, a push or a request, may go on).
  async tapAt(x, y) {
    await this.act(`a tap at (${Math.round(x)}, ${Math.round(y)})`);
    const { x: left, y: top } = await this.box();
    await this.page.mouse.click(left + x, top + y);
    await this.idle();
  }

  tapView(found) {
    return this.tapAt(found.rect[0] + found.rect[2] / 2, found.rect[1] + found.rect[3] / 2);
  }

  // Taps the view the predicate finds (the lowest of several with `last`);
  // throws, naming `what`, when the screen shows none.
  async tap(predicate, what = "the view", { last = false } = {}) {
    const state = await this.state();
    const found = last ? lastView(state, predicate) : findView(state, predicate);
    if (!found) throw new Error(`the screen (${state?.screenClass}) shows no ${what}`);
    await this.tapView(found);
    return found;
  }

  tapLabel(text, options) {
    return this.tap(label(text), `label “${text}”`, options);
  }

  tapButton(title, options) {
    return this.tap(button(title), `button “${title}”`, options);
  }

  // A drag from one place to another, in steps, as a hand moves the mouse.
  async drag(from, to, steps = 8) {
    await this.act(`a drag from (${from}) to (${to})`);
    const { x, y } = await this.box();
    await this.page.mouse.move(x + from[0], y + from[1]);
    await this.page.mouse.down();
    await this.page.mouse.move(x + to[0], y + to[1], { steps });
    await this.page.mouse.up();
    await this.idle();
  }

  // The wheel turned over a place of the screen.
  async wheel(at, dy) {
    await this.act(`the wheel turned ${dy} over (${at})`);
    const { x, y } = await this.box();
    await this.page.mouse.move(x + at[0], y + at[1]);
    await this.page.mouse.wheel(0, dy);
    await this.idle();
  }

  // Turns the wheel over `at` until the view is well inside the screen's
  // middle band; false when it never shows there.
  async scrollTo(predicate, at = [187, 400], { top = 120, bottom = 560, step = 200, tries = 10 } = {}) {
    for (let i = 0; i < tries; i += 1) {
      const found = await this.find(predicate);
      if (found && found.rect[1] > top && found.rect[1] + found.rect[3] < bottom) return true;
      const dy = found && found.rect[1] <= top ? -step : step;
      await this.wheel(at, dy);
      // A list pulled past its end springs back.
      await this.settle(1000);
    }
    const found = await this.find(predicate);
    return !!found && found.rect[1] > top && found.rect[1] + found.rect[3] < bottom;
  }

  // ---- The keyboard

  // Taps a field and types into it after deleting what it held; false when
  // the screen shows no such field, or the tap did not give that field the
  // keyboard (a person sees no caret there and types nothing).
  async typeInto(predicate, text) {
    const found = await this.find(predicate);
    if (!found) return false;
    await this.tapView(found);
    const editing = await this.find(predicate);
    if (!editing?.view.editing) return false;
    await this.act(`typing “${text}”`);
    for (let i = 0; i < [...(editing.view.text ?? "")].length; i += 1) await this.page.keyboard.press("Backspace");
    await this.page.keyboard.type(text);
    // However slow the build, the keys typed are in the field once the
    // client has taken them all.
    await this.idle();
    return true;
  }

  // Asks `probe` every 100 ms until it answers something, at most `most` ms
  // (a step's time unless said); answers that, or null.
  async until(probe, most = STEP_MS) {
    const end = Date.now() + most;
    for (;;) {
      const answer = await probe();
      if (answer) return answer;
      if (Date.now() >= end) return null;
      await this.pause(100);
    }
  }

  async type(text) {
    await this.act(`typing “${text}”`);
    await this.page.keyboard.type(text);
    await this.idle();
  }

  async press(key) {
    await this.act(`the key ${key}`);
    await this.page.keyboard.press(key);
    await this.idle();
  }

  // ---- The alert and the action sheet the page draws over the phone

  // Clicks the button of the newest alert (or action sheet) with that title.
  async alertButton(title) {
    const layer = this.page.locator("#screen .modal-layer").last();
    const buttons = layer.locator(".alert-box .buttons button, .sheet button");
    const count = await buttons.count();
    const titles = [];
    for (let i = 0; i < count; i += 1) {
      const text = (await buttons.nth(i).textContent()) || "";
      titles.push(text);
      if (text.replace(/\s+/g, "") === title.replace(/\s+/g, "")) {
        await this.act(`the alert's button “${title}”`);
        await buttons.nth(i).click();
        await this.idle();
        return;
      }
    }
    const shown = titles.map((t) => `“${t}”`).join(", ") || "none";
    throw new Error(`the alert shows no button “${title}” (it shows ${shown})`);
  }

  sheetButton(title) {
    return this.alertButton(title);
  }

  // Clicks the newest alert's input field (the first by default): the keyboard
  // then types into it. Throws when the alert shows no such field.
  async alertField(index = 0) {
    const fields = this.page.locator("#screen .modal-layer").last().locator(".alert-box .field");
    const count = await fields.count();
    if (index >= count) throw new Error(`the alert shows ${count} input field(s), not a field ${index + 1}`);
    await this.act(`a tap on the alert's field ${index + 1}`);
    await fields.nth(index).click();
    await this.idle();
  }

  // ---- The controls beside the phone

  async toBackground() {
    await this.act("the phone sent to the background");
    await this.page.locator("#to-background").click();
    await this.waitFor(() => window.marrowell.state?.application?.state === "background");
  }

  async toForeground() {
    await this.act("the phone brought back");
    await this.page.locator("#to-foreground").click();
    await this.waitFor(() => window.marrowell.state?.application?.state !== "background");
  }

  // Fills the push form beside the phone and delivers the notification.
  async deliverPush(payload) {
    const form = this.page.locator("#push-form");
    for (const [name, value] of Object.entries(payload)) {
      const control = form.locator(`[name="${name}"]`);
      if ((await control.evaluate((e) => e.tagName)) === "SELECT") await control.selectOption(String(value));
      else await control.fill(String(value));
    }
    await this.act("a push delivered");
    await form.locator("button[type=submit]").click();
    await this.idle();
  }

  // Opens a screen from the gallery beside the phone, a click on its entry
  // (the window scrolls down the long list to it, as a person scrolls), and
  // turns the wheel over the page's header to scroll back to the phone.
  async openFromGallery(name, screen = name.replace(/-.*$/, "")) {
    await this.act(`the gallery's “${name}”`);
    await this.page.locator(`#gallery-list li[data-name="${name}"] button`).click();
    this.galleryScreens.push(screen);
    await this.page.mouse.move(700, 20);
    const top = await this.until(async () => {
      if ((await this.page.evaluate(() => window.scrollY)) === 0) return true;
      await this.page.mouse.wheel(0, -2000);
      return false;
    });
    if (!top) throw new Error("the page does not scroll back up to the phone");
    await this.box();
    await this.waitForScreen(screen);
    await this.settle(1200);
  }

  // The gallery's button that takes back the screen it opened last, once
  // that screen is on top again (the gallery forgets a screen it is asked to
  // close while another covers it); false while it is not.
  async closeGalleryScreen() {
    const screen = this.galleryScreens.at(-1);
    if (!screen || (await this.screenClass()) !== screen) return false;
    await this.act("the gallery's close");
    await this.page.locator("#gallery-close").click();
    this.galleryScreens.pop();
    await this.idle();
    await this.waitForStill().catch(() => {});
    return true;
  }

  // ---- Leaving a screen

  // Back from the screen on top, once it has come to rest (a tap while it
  // still slides in may land beside the bar's button); tapped again when the
  // tap, handled and its pop over, left the screen where it was.
  async back() {
    const from = await this.screenClass();
    for (let attempt = 0; attempt < 3 && (await this.screenClass()) === from; attempt += 1) {
      await this.waitForStill();
      const found = await this.find((v) => v.image === "nav_back" || (v.class === "UIButton" && v.title === "返回"));
      if (found) await this.tapView(found);
      await this.waitForStill();
      // A screen may go a moment after the tap (it asks something first).
      await this.waitFor((n) => window.marrowell.state?.screenClass !== n, from, 3000).catch(() => {});
    }
    await this.waitForStill();
  }
}

// Back to the Home tab from wherever a journey ended (or stopped): an alert
// or sheet answered with its cancel button, the application brought back and
// unlocked with `gesture`, the side menu swiped away, screens left by their
// back buttons, and the Home tab tapped. False when it never got there.
export async function toHome(phone, gesture) {
  let stuck = false;
  const visits = new Map();
  for (let step = 0; step < 16; step += 1) {
    const state = await phone.state();
    if (state?.application?.state === "background") {
      await phone.toForeground();
      continue;
    }
    if (state.alerts?.length || state.actionSheets?.length) {
      const layer = phone.page.locator("#screen .modal-layer").last();
      const cancel = layer.locator("button.cancel");
      await ((await cancel.count()) ? cancel.first() : layer.locator("button").last()).click();
      await phone.idle();
      await phone.waitForStill().catch(() => {});
      continue;
    }
    const back = findView(state, (v) => v.image === "nav_back" || (v.class === "UIButton" && v.title === "返回"));
    if (!back && (state.screenClass === "OpenLockViewController" || state.screenClass === "GestureLockViewController")) {
      await drawGesture(phone, gesture);
      // The unlock moves the avatar, then logs in, then goes.
      await phone.waitFor((n) => window.marrowell.state?.screenClass !== n, state.screenClass).catch(() => {});
      await phone.waitForStill().catch(() => {});
      continue;
    }
    const text = JSON.stringify(state);
    if (text.includes("推广有奖") && text.includes("退出登录")) {
      await phone.drag([300, 150], [60, 150]);
      await phone.waitFor(() => !JSON.stringify(window.marrowell.state).includes("推广有奖")).catch(() => {});
      await phone.settle(1000);
      continue;
    }
    // A screen the gallery opened goes by the gallery's own button once it is
    // on top: opened out of its place, it may have no way back of its own.
    if (await phone.closeGalleryScreen()) continue;
    if (state.screenClass === "HomeViewController") {
      // What the gallery opened is gone once the Home tab is on top.
      phone.galleryScreens = [];
      return true;
    }
    visits.set(state.screenClass, (visits.get(state.screenClass) || 0) + 1);
    if (visits.get(state.screenClass) > 3) stuck = true;
    const home = lastView(state, label("首页"));
    if (back && !stuck) await phone.tapView(back);
    else if (home && !stuck) await phone.tapView(home);
    else return false;
    await phone.waitForStill().catch(() => {});
    await phone.settle(700);
    stuck = stuck || (await phone.stateText()) === text;
  }
  return (await phone.screenClass()) === "HomeViewController";
}

// ---- The gesture pad: a drag through its nodes, by their tags (0–8).

export async function drawGesture(phone, tags) {
  const pad = await phone.find((v) => v.class === "GestureLockView");
  if (!pad) return false;
  const nodes = [];
  for (const found of views(pad.view, [pad.rect[0] - pad.view.frame[0], pad.rect[1] - pad.view.frame[1]])) {
    if (found.view.class === "UIButton") nodes.push(found);
  }
  const centre = (tag) => {
    const node = nodes.find((n) => (n.view.tag || 0) === tag);
    return [phone.screenBox.x + node.rect[0] + node.rect[2] / 2, phone.screenBox.y + node.rect[1] + node.rect[3] / 2];
  };
  await phone.box();
  const [x0, y0] = centre(tags[0]);
  await phone.page.mouse.move(x0, y0);
  await phone.page.mouse.down();
  for (const tag of tags.slice(1)) {
    const [x, y] = centre(tag);
    await phone.page.mouse.move(x, y, { steps: 6 });
  }
  await phone.page.mouse.up();
  await phone.idle();
  return true;
}

// ---- The stand-in server, asked as the client asks it

export class StandIn {
  constructor(base) {
    this.base = base;
    const settings = JSON.parse(readFileSync(join(repoRoot, "resources", "settings.json"), "utf8"));
    this.signingKey = process.env.MW_SIGNING_KEY || settings.signingKey;
    this.cipherKey = process.env.MW_CIPHER_KEY || settings.cipherKey;
  }

  // A signed service request: the pairs sorted by key (the keys are ASCII,
  // so code-unit order is plain order), the server time and the MD5 of
  // "k=v&…" followed by the signing key.
  async ask(opt, params = {}) {
    const values = { OPT: String(opt), body: "", ...params, _t: await this.time() };
    const pairs = Object.keys(values).sort().map((key) => `${key}=${values[key]}`);
    const signature = createHash("md5").update(pairs.join("&") + this.signingKey, "utf8").digest("hex");
    const query = Object.entries({ ...values, _s: signature })
      .map(([key, value]) => `${encodeURIComponent(key)}=${encodeURIComponent(value)}`).join("&");
    const response = await fetch(`${this.base}/app/services?${query}`);
    return JSON.parse(await response.text());
  }

  async time() {
    const response = await fetch(`${this.base}/getDateTime`);
    return JSON.parse(await response.text()).time;
  }

  // ---- The bad network the server makes on request (started with
  // --reply-control): each rule takes the next request of one operation.
  // Every call answers the control's state: {armed, held, cut, dropped, late,
  // applied, clockDelaySeconds, recordsOldestFirst, hostilePage}.

  async control(path, method = "POST") {
    const response = await fetch(`${this.base}/stand-in-control/${path}`, { method });
    const state = await response.json();
    if (!response.ok) throw new Error(`the stand-in's control refused ${path}: ${state.error}`);
    return state;
  }

  // Applied at once, its reply held until released.
  holdReply(opt) {
    return this.control(`hold?opt=${opt}`);
  }

  // Applied, then the connection closes before the reply's body.
  cutReply(opt) {
    return this.control(`cut?opt=${opt}`);
  }

  // Applied, then the connection closes without a byte of the reply.
  dropReply(opt) {
    return this.control(`drop?opt=${opt}`);
  }

  // The connection closes without a byte, and the request reaches the
  // server only when released (`opt` "settle": the checkout's settlement).
  lateRequest(opt) {
    return this.control(`late?opt=${opt}`);
  }

  release(opt) {
    return this.control(`release?opt=${opt}`);
  }

  delayClock(seconds) {
    return this.control(`clock-delay?seconds=${seconds}`);
  }

  // The recharge and withdrawal records listed oldest first (the platform
  // promises no order), until a reset.
  recordsOldestFirst(on = true) {
    return this.control(`records-order?oldest=${on ? 1 : 0}`);
  }

  // The egg game's page turned hostile, reaching for `elsewhere`
  // ("http://127.0.0.1:PORT") every way a page can, until a reset.
  hostilePage(elsewhere) {
    return this.control(`hostile-page?elsewhere=${encodeURIComponent(elsewhere)}`);
  }

  resetControl() {
    return this.control("reset");
  }

  controlState() {
    return this.control("state", "GET");
  }

  // Waits until `probe(state)` is true, at most `most` ms; answers the last
  // state and whether the probe was met.
  async controlUntil(probe, most) {
    const end = Date.now() + most;
    for (;;) {
      const state = await this.controlState();
      if (probe(state)) return { state, met: true };
      if (Date.now() >= end) return { state, met: false };
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  // The client's wire cipher for passwords: single DES, ECB, PKCS#7 under the
  // first 8 bytes of the cipher key, upper-case hexadecimal (the texts here
  // are ASCII, the same in GB18030). This build of Node keeps DES behind its
  // legacy provider, so a short child process enciphers.
  encipher(text) {
    const script = "const c=require('crypto').createCipheriv('des-ecb',Buffer.from(process.argv[1]).subarray(0,8),null);" +
      "process.stdout.write(Buffer.concat([c.update(process.argv[2],'utf8'),c.final()]).toString('hex').toUpperCase())";
    return execFileSync(process.execPath, ["--openssl-legacy-provider", "-e", script, this.cipherKey, text],
                        { encoding: "utf8" });
  }
}
