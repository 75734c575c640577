// How much memory the served client holds over a long walk, a figure to read
// (the README's), never a check: the stand-in server and `marrowell --serve`
// started as scripts/run starts them, the user's journeys walked on the client
// (journeys_e2e.mjs), then the screen gallery walked signed in as the demo
// lender, round after round, for MINUTES (40 unless said). Each round logs out
// and in again, picks a photo from the album where a screen offers one (the
// avatar, an audit material, the loan form; another photo each round), and
// opens every screen of the gallery and takes it back. The client's VmRSS,
// RssAnon and RssFile (/proc/PID/status) are read every minute and printed as
// a table; the last row is the walk's figure. Nothing here passes or fails,
// and CTest does not run it.
//
//   node tools/e2e/memory_walk.mjs [--minutes N] [--only PATTERN]
//
// MW_CLIENT and MW_STAND_IN name the two programs (the default build's
// otherwise), MW_SERVER_PORT and MW_FRONT_PORT their ports (free ones
// otherwise), and the programs' output and the journeys' pictures go to
// MW_RUN_LOGS (build/run-logs). With --only, the first journey (the login) and
// those matching PATTERN are walked, as in the journeys' own run. MW_CLIENT
// may name a wrapper (heaptrack's, say): the figures are then read from the
// process named marrowell it starts.
import { appendFileSync, mkdirSync, readFileSync, readdirSync } from "node:fs";
import { join, resolve } from "node:path";
import {
  Phone, StandIn, button, drawGesture, field, findViews, label, option, repoRoot, toHome,
} from "./e2e_common.mjs";

const minutes = Number(option("--minutes", "40"));
if (!(minutes >= 0)) throw new Error(`--minutes ${option("--minutes")} is no number of minutes`);
const client = resolve(repoRoot, process.env.MW_CLIENT || "build/src/marrowell");
const standInPath = resolve(repoRoot, process.env.MW_STAND_IN || "build/tools/stand-in-server/stand-in-server");
const logs = resolve(repoRoot, process.env.MW_RUN_LOGS || "build/run-logs");
const port = (name) => {
  const value = process.env[name] ?? "0";
  if (!/^\d+$/.test(value) || Number(value) > 65535) throw new Error(`${name} must be a port number, not '${value}'`);
  return Number(value);
};
mkdirSync(logs, { recursive: true, mode: 0o700 });

// The journeys read their programs and their pictures' folder from the
// command line as they load.
process.argv.push("--marrowell", client, "--stand-in", standInPath, "--screenshots", join(logs, "memory-walk"));
const { run, walkJourneys } = await import("./journeys_e2e.mjs");
run.ports = { server: port("MW_SERVER_PORT"), frontEnd: port("MW_FRONT_PORT") };

// Each program's output goes to its log; the stand-in's address is kept for
// the walk's own questions, and the client's latest (a relaunch may move it)
// for the walk's page.
let standInAddress = null;
let frontEndAddress = null;
let clientChild = null;
const start = run.start.bind(run);
run.start = (path, args, env, pattern) => {
  const started = start(path, args, env, pattern);
  const { child } = run.lastStarted;
  if (path !== standInPath) clientChild = child;
  const log = join(logs, path === standInPath ? "memory-walk-stand-in-server.log" : "memory-walk-marrowell.log");
  for (const stream of [child.stdout, child.stderr]) stream.on("data", (chunk) => appendFileSync(log, chunk));
  started.then((address) => {
    if (path === standInPath) standInAddress = address;
    else frontEndAddress = address;
    // Launched, before a page connects.
    if (path !== standInPath) sample("launch");
  }, () => {});
  return started;
};

// ---- The client's memory

// The process named marrowell: the program started, or one a wrapper started
// under it.
function clientPid() {
  const root = clientChild?.pid;
  if (!root) return null;
  const parents = new Map();
  for (const name of readdirSync("/proc").filter((entry) => /^\d+$/.test(entry))) {
    try {
      // The name is in brackets and may hold spaces; the parent follows the state.
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      const comm = stat.slice(stat.indexOf("(") + 1, close);
      parents.set(Number(name), { comm, parent: Number(stat.slice(close + 2).split(" ")[1]) });
    } catch {
      // It ended meanwhile.
    }
  }
  const under = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at)?.parent ?? 0) if (at === root) return true;
    return false;
  };
  for (const [pid, { comm }] of parents) if (comm === "marrowell" && under(pid)) return pid;
  return root;
}

function memoryOf(pid) {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  const kb = (name) => Number(status.match(new RegExp(`^${name}:\\s+(\\d+) kB`, "m"))?.[1] ?? NaN);
  return { rss: kb("VmRSS"), anon: kb("RssAnon"), file: kb("RssFile") };
}

const started = Date.now();
const samples = [];
let phase = "launch";
const mb = (kb) => (kb / 1024).toFixed(1).padStart(6);
const row = ({ minute, phase: at, pid, rss, anon, file }) =>
  `${String(minute).padStart(6)}  ${at.padEnd(14)}${String(pid).padStart(8)}  ${mb(rss)}  ${mb(anon)}  ${mb(file)}`;
const header = `${"minute".padStart(6)}  ${"walking".padEnd(14)}${"pid".padStart(8)}  ${"VmRSS".padStart(6)}  ` +
               `${"anon".padStart(6)}  ${"file".padStart(6)}   (MB)`;
function sample(at = phase) {
  const pid = clientPid();
  if (!pid) return null;
  try {
    const taken = { minute: Math.round((Date.now() - started) / 60_000), phase: at, pid, ...memoryOf(pid) };
    samples.push(taken);
    console.log(`memory: ${row(taken)}`);
    return taken;
  } catch {
    // The client is being launched again.
    return null;
  }
}

// ---- The gallery walked signed in

const NAME = "demo";
const PASSWORDS = ["demo1234", "newpass88"];
const GESTURES = [[0, 1, 2, 5, 8], [0, 3, 6, 7, 8]];
const notes = [];
const note = (what) => {
  notes.push(what);
  console.log(`note: ${what}`);
};

async function galleryWalk(phone, end) {
  const standIn = new StandIn(standInAddress);
  // The journeys change the login password: the one the server takes now.
  let password = PASSWORDS[0];
  for (const each of PASSWORDS) {
    if ((await standIn.ask(1, { name: NAME, pwd: standIn.encipher(each) })).error === "-1") password = each;
  }
  const gallery = await phone.page.evaluate(async () => (await fetch("/api/gallery")).json());
  const home = async () => {
    for (const gesture of GESTURES) if (await toHome(phone, gesture).catch(() => false)) return true;
    return false;
  };
  // A step that stops on the way is noted, and the walk goes on from the Home tab.
  const step = async (what, walk) => {
    try {
      await walk();
    } catch (error) {
      note(`${what}: ${String(error?.message || error).split("\n")[0]}`);
    }
    if (!(await home())) note(`after ${what} the phone did not get back to the Home tab (${await phone.screenClass()})`);
  };
  const signedIn = async () => !!(await phone.find((v) => v.class === "UIButton" && v.image === "ic_account_hight"));
  const openMenu = async () => {
    await phone.tap((v) => v.class === "UIButton" && v.image === "ic_account_hight", "menu button");
    await phone.waitForText("退出登录");
    await phone.waitForStill();
    await phone.settle(1000);
  };
  const logIn = async () => {
    await phone.waitForScreen("LoginViewController");
    await phone.settle(600);
    await phone.typeInto(field("请输入用户名"), NAME);
    await phone.typeInto(field("请输入密码"), password);
    await phone.tapButton("登录");
    await phone.waitForScreen("FristGestureLockViewController");
    await drawGesture(phone, GESTURES[0]);
    await phone.waitForText("请再绘制一遍确认手势密码");
    await drawGesture(phone, GESTURES[0]);
    await phone.waitForScreen("HomeViewController");
  };
  const logOutAndIn = async () => {
    if (await signedIn()) {
      await openMenu();
      await phone.tapLabel("退出登录");
    } else {
      await phone.tap((v) => v.class === "UIButton" && v.image === "ic_account_normal", "account button");
    }
    await logIn();
  };
  // Another of the album's photos each time, from the picker the sheet's
  // `choice` opens.
  let picks = 0;
  const pickPhoto = async (choice, back) => {
    await phone.sheetButton(choice);
    await phone.waitForScreen("UIImagePickerController");
    const photo = (v) => v.class === "UIButton" && typeof v.image === "string" && v.image.length > 0 && v.image !== "nav_back";
    await phone.waitForView(photo);
    const photos = findViews(await phone.state(), photo);
    picks += 1;
    await phone.tapView(photos[picks % photos.length]);
    await phone.waitForScreen(back);
    await phone.settle(1000);
  };
  const sheetShown = () => phone.waitFor(() => (window.marrowell.state?.actionSheets || []).length > 0);
  const avatar = async () => {
    await openMenu();
    await phone.tap((v) => v.class === "UIButton" && v.frame[0] === 52 && v.frame[1] === 50, "avatar button");
    await phone.waitForScreen("AccountInfoViewController");
    await phone.waitForText("户口所在地");
    await phone.waitFor(() => !JSON.stringify(window.marrowell.state).includes("加载中"));
    await phone.tap((v) => v.class === "UIImageView" && v.frame[2] === 60 && v.frame[3] === 60, "avatar");
    await sheetShown();
    await pickPhoto("我的相册", "AccountInfoViewController");
  };
  // The first material that offers an upload: one under audit (the
  // journeys submit the first) or valid offers none.
  const auditMaterial = async () => {
    await phone.openFromGallery("LiteratureAuditViewController");
    for (const name of ["身份认证", "房产认证", "购车认证", "结婚认证"]) {
      if (!(await phone.waitForView(label(name), { most: 5000 }))) continue;
      await phone.tapLabel(name);
      await phone.waitForScreen("ReviewCourseDetailsViewController");
      await phone.settle(800);
      if (await phone.find(button("上  传"))) {
        await phone.tapButton("上  传");
        await sheetShown();
        await pickPhoto("从手机相册选择", "ReviewCourseDetailsViewController");
        return;
      }
      await phone.back();
      await phone.waitForScreen("LiteratureAuditViewController");
    }
    throw new Error("no material offers an upload");
  };
  const loanForm = async () => {
    await phone.openFromGallery("ReleaseBorrowInfoViewController");
    await phone.scrollTo(button("上传图片"), [187, 400], { top: 80, bottom: 600 });
    await phone.tapButton("上传图片");
    await sheetShown();
    await pickPhoto("从手机相册选择", "ReleaseBorrowInfoViewController");
  };
  const openAndClose = async (name) => {
    const result = await phone.page.evaluate((n) => window.marrowell.openScreen(n), name);
    if (!result.ok) throw new Error(`it does not open: ${result.error}`);
    await phone.waitForStill();
    await phone.settle(1100);
    // A screen that asks for a login opens the login over it: a walk signed
    // in does not ask, but a screen may have logged out.
    if (JSON.stringify(await phone.state()).includes("登录提示")) note(`${name} asked for a login`);
    const closed = await phone.page.evaluate(() => window.marrowell.send({ kind: "closeScreen" }));
    if (!closed.ok) throw new Error(`it does not close: ${closed.error}`);
    await phone.waitForStill();
  };

  let rounds = 0;
  let screens = 0;
  while (Date.now() < end) {
    rounds += 1;
    await step("log out and in", logOutAndIn);
    for (const [what, walk] of [["the avatar", avatar], ["an audit material", auditMaterial], ["the loan form", loanForm]]) {
      if (Date.now() >= end) break;
      await step(`a photo for ${what}`, walk);
    }
    for (const entry of gallery) {
      if (Date.now() >= end) break;
      await step(entry.name, () => openAndClose(entry.name));
      screens += 1;
    }
  }
  return { rounds, screens };
}

async function main() {
  const ticker = setInterval(sample, 60_000);
  try {
    phase = "journeys";
    await walkJourneys();
    console.log(`the journeys: ${run.passed} checks passed, ${run.failures.length} failed`);
    // The journeys' page goes; the gallery's own page takes its place.
    for (const context of run.browser.contexts()) for (const page of context.pages()) await page.close();
    const phone = await Phone.open(run.browser, frontEndAddress, join(logs, "memory-walk"));
    phase = "gallery";
    const walkStarted = Date.now();
    const { rounds, screens } = await galleryWalk(phone, walkStarted + minutes * 60_000);
    phase = "end";
    const last = sample();
    console.log(`\nThe client's memory, from /proc/PID/status:\n${header}\n${samples.map(row).join("\n")}`);
    console.log(`\nthe gallery walked signed in for ${((Date.now() - walkStarted) / 60_000).toFixed(1)} minutes, ` +
                `${rounds} rounds, ${screens} screens opened; ${notes.length} steps stopped on the way`);
    if (last) {
      console.log(`memory walk: ${mb(last.rss).trim()} MB resident (${mb(last.anon).trim()} MB anonymous, ` +
                  `${mb(last.file).trim()} MB mapped from files) after ${last.minute} minutes`);
    }
  } finally {
    clearInterval(ticker);
    await run.stopAll();
  }
}

for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, async () => {
    await run.stopAll();
    process.exit(1);
  });
}
await main();
process.exit(0);
