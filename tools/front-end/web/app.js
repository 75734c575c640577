// The page beside the running client. It draws the states the client
// publishes (kit's view-tree dumps) and sends input events; all the work
// stays in the client.
"use strict";

const screenEl = document.getElementById("screen");
const sink = document.getElementById("keyboard-sink");

const page = {
  epoch: 0,
  version: 0,
  state: null,
  // The banners the client showed lately, for a test (the state's
  // "bannersShown"; nothing draws them).
  bannersShown: [],
  overlayKey: null,
  overlays: [],
  drawnVersion: 0,
  drawWaiters: [],
  imageSizes: {},
  // The font table's font each font name of the state is drawn in.
  fonts: {},
  // The resource pictures whose files the client serves (the rest are placeholders).
  imagePictures: new Set(),
};

// ---- Colours and fonts

function rgba(color) {
  if (!Array.isArray(color) || color.length < 4) return "transparent";
  const c = color.map(Number);
  return `rgba(${Math.round(c[0] * 255)},${Math.round(c[1] * 255)},${Math.round(c[2] * 255)},${c[3]})`;
}

function alphaOf(color) {
  return Array.isArray(color) && color.length >= 4 ? Number(color[3]) : 0;
}

// kit's fixed line height: ceil(1.2 × size).
function lineHeight(size) {
  return Math.ceil(1.2 * size);
}

// The face and weight come from the font table's style sheet (/fonts.css) by
// the table's font that the client says each name is drawn in ("fonts"); the
// page's own texts are in the system font.
function applyFont(el, font) {
  const [name, size] = Array.isArray(font) ? font : ["", 17];
  el.dataset.font = page.fonts[name] || ".SystemFont";
  el.style.fontSize = `${size}px`;
  el.style.lineHeight = `${lineHeight(size)}px`;
}

const ALIGN = { left: "left", center: "center", right: "right", justified: "justify", natural: "left" };

// ---- Text

// kit lets the spaces that end a line hang past its edge: they take no room,
// so a text that fits is not cut for them and an aligned text lies where kit
// put it. Runs keep their places: only the text's own end loses its spaces.
function withoutHangingSpaces(text, wholeText) {
  return wholeText ? text.replace(/[ \t\u3000]+$/, "") : text.replace(/[ \t\u3000]+(?=\r\n|[\n\r\u2028\u2029]|$)/g, "");
}

// A label's text: centred vertically in its frame, on one line (cut with an
// ellipsis), on at most `lines` lines, or on as many as it takes (0).
function textBlock(v, text, color, options = {}) {
  const box = document.createElement("div");
  const lines = options.lines ?? (v.lines === undefined ? 1 : v.lines);
  box.className = "text " + (lines === 1 ? "one" : lines > 1 ? "many clamp" : "many");
  if (options.top) box.classList.add("top");
  if (options.inset) {
    const [top, left, bottom, right] = options.inset;
    Object.assign(box.style, { top: `${top}px`, left: `${left}px`, bottom: `${bottom}px`, right: `${right}px` });
  }
  const span = document.createElement("span");
  applyFont(span, options.font || v.font);
  span.style.color = color;
  span.style.textAlign = ALIGN[v.alignment] || "left";
  if (lines > 1) span.style.webkitLineClamp = String(lines);
  // A caret shows where typing goes, after the spaces typed too.
  const withRuns = Array.isArray(v.runs) && v.runs.length && !options.plain;
  const shown = options.caret ? text : withoutHangingSpaces(text, withRuns);
  const kitLines = Array.isArray(v.textLines) && v.textLines.length > 0 && lines !== 1 && !options.caret && !options.plain;
  if (kitLines) {
    box.classList.remove("clamp");
    span.style.webkitLineClamp = "";
    appendKitLines(span, v, lines, withRuns);
  } else if (withRuns) {
    appendRuns(span, shown, v.runs);
  } else {
    span.append(shown);
  }
  if (options.caret) span.classList.add("caret");
  // The width kit measured the text at, for the end-to-end run to hold the
  // drawn one to (a text on kit's lines: each line's).
  if (typeof v.textWidth === "number" && !kitLines) span.dataset.kitWidth = String(v.textWidth);
  box.appendChild(span);
  return box;
}

// A label of several lines on the lines kit broke it into ("textLines":
// [first UTF-16 unit, line, width]), so that it breaks where the phone breaks
// it and needs the lines kit sized it for. The last line there is room for
// takes the rest of the text, cut with an ellipsis. Each line carries kit's
// line and width for the end-to-end run to hold the drawn one to.
function appendKitLines(span, v, lines, withRuns) {
  const all = v.textLines;
  const shownCount = lines > 0 ? Math.min(lines, all.length) : all.length;
  span.dataset.kitLines = String(all.length);
  for (let i = 0; i < shownCount; i += 1) {
    const [start, text, width] = all[i];
    const cut = i === shownCount - 1 && shownCount < all.length;
    const drawn = withoutHangingSpaces(cut ? all.slice(i).map((each) => each[1]).join("") : text, true);
    const line = document.createElement("span");
    line.className = "line";
    if (withRuns) appendRuns(line, drawn, runsFrom(v.runs, start));
    else line.append(drawn);
    line.dataset.kitLine = withoutHangingSpaces(text, true);
    line.dataset.kitText = text;
    line.dataset.kitStart = String(start);
    line.dataset.kitLineWidth = String(width);
    if (cut) line.dataset.kitCut = "true";
    span.appendChild(line);
  }
}

// Runs of a text counted from `start` of it.
function runsFrom(runs, start) {
  return runs.filter((run) => run.range[0] + run.range[1] > start).map((run) => {
    const from = Math.max(run.range[0], start);
    return { ...run, range: [from - start, run.range[0] + run.range[1] - from] };
  });
}

// Attributed runs: ranges in UTF-16 units, as JavaScript counts them.
function appendRuns(span, text, runs) {
  const sorted = runs.slice().sort((a, b) => a.range[0] - b.range[0]);
  let at = 0;
  for (const run of sorted) {
    const [start, length] = run.range;
    if (start > at) span.append(text.slice(at, start));
    const part = document.createElement("span");
    part.append(text.slice(Math.max(start, at), start + length));
    if (run.color) part.style.color = rgba(run.color);
    if (run.font) {
      applyFont(part, run.font);
      // The line is the label's; a run's own size changes only its glyphs.
      part.style.lineHeight = "";
    }
    span.appendChild(part);
    at = Math.max(at, start + length);
  }
  if (at < text.length) span.append(text.slice(at));
}

// ---- Images

function isRemote(name) {
  return /^https?:\/\//.test(name);
}

// Where a picture of `size` lies in a frame of `w` × `h` for a content mode.
function placeImage(mode, size, w, h) {
  const [iw, ih] = size || [w, h];
  switch (mode) {
    case "scaleAspectFit":
    case "scaleAspectFill": {
      const fit = mode === "scaleAspectFit";
      const scale = iw > 0 && ih > 0 ? (fit ? Math.min(w / iw, h / ih) : Math.max(w / iw, h / ih)) : 1;
      return [(w - iw * scale) / 2, (h - ih * scale) / 2, iw * scale, ih * scale];
    }
    case "center":
      return [(w - iw) / 2, (h - ih) / 2, iw, ih];
    case "top":
      return [(w - iw) / 2, 0, iw, ih];
    case "bottom":
      return [(w - iw) / 2, h - ih, iw, ih];
    case "left":
      return [0, (h - ih) / 2, iw, ih];
    case "right":
      return [w - iw, (h - ih) / 2, iw, ih];
    default:
      return [0, 0, w, h];
  }
}

// A resource picture whose file the client has: placed by the view's content
// mode at the picture's size, as the phone draws it (past the view unless it clips).
function resourceImage(name, mode, w, h, fill = false) {
  const size = fill ? null : page.imageSizes[name];
  const [x, y, iw, ih] = placeImage(fill ? "scaleToFill" : mode, size, w, h);
  const img = document.createElement("img");
  img.className = "resource-image";
  img.alt = name;
  img.draggable = false;
  img.src = "/api/image?resource=" + encodeURIComponent(name);
  Object.assign(img.style, { left: `${x}px`, top: `${y}px`, width: `${iw}px`, height: `${ih}px` });
  img.onerror = () => img.replaceWith(placeholderImage(name, mode, w, h, fill));
  return img;
}

// A resource picture drawn as a template: the view's one colour through the
// picture's alpha (a bar item's picture takes the item's tint). The picture
// itself lies hidden under it, so that the runs can wait for it to load.
function templateImage(name, color, mode, w, h) {
  const img = resourceImage(name, mode, w, h);
  const url = `url("${img.src}")`;
  const shape = document.createElement("div");
  shape.className = "resource-image";
  for (const side of ["left", "top", "width", "height"]) shape.style[side] = img.style[side];
  Object.assign(shape.style, { background: rgba(color), maskImage: url, webkitMaskImage: url,
                               maskSize: "100% 100%", webkitMaskSize: "100% 100%" });
  img.style.visibility = "hidden";
  const both = document.createDocumentFragment();
  both.append(img, shape);
  return both;
}

function hasPicture(name) {
  return typeof name === "string" && (isRemote(name) || page.imagePictures.has(name));
}

// A resource picture without its file: a grey box of the picture's size,
// showing its name (data-resource marks it for the end-to-end runs).
function placeholderImage(name, mode, w, h, fill = false) {
  const size = fill ? null : page.imageSizes[name];
  let [x, y, iw, ih] = placeImage(fill ? "scaleToFill" : mode, size, w, h);
  // Never past the view: a small placeholder in a big frame, not a big one.
  if (!fill && size) {
    iw = Math.min(iw, w);
    ih = Math.min(ih, h);
    x = Math.max(0, Math.min(x, w - iw));
    y = Math.max(0, Math.min(y, h - ih));
  }
  const box = document.createElement("div");
  box.className = "placeholder-image";
  Object.assign(box.style, { left: `${x}px`, top: `${y}px`, width: `${iw}px`, height: `${ih}px` });
  box.textContent = name;
  box.title = name;
  if (!isRemote(name) && page.imageSizes[name]) box.dataset.resource = name;
  // Where the name cannot be read, a picture sign stands in its place.
  if (iw < 36 || ih < 14) box.textContent = iw >= 10 && ih >= 10 ? "▨" : "";
  return box;
}

// A picture the client's image loader fetched: its bytes, served by the client.
function remoteImage(url, mode, w, h) {
  const img = servedImage("url", url, mode);
  img.onerror = () => img.replaceWith(placeholderImage(url.split("/").pop(), "scaleToFill", w, h, true));
  return img;
}

// A picture the client holds with its pixels (a decoded captcha), by its key.
function pictureElement(key, mode) {
  return servedImage("picture", key, mode);
}

// An image the client serves: one the loader fetched (by "url") or one it holds (by "picture").
function servedImage(by, value, mode) {
  const img = document.createElement("img");
  img.className = "remote-image";
  img.alt = value;
  img.draggable = false;
  img.src = `/api/image?${by}=` + encodeURIComponent(value);
  img.style.objectFit = { scaleAspectFit: "contain", scaleAspectFill: "cover", center: "none" }[mode] || "fill";
  return img;
}

function imageElement(name, mode, w, h, fill = false) {
  if (isRemote(name)) return remoteImage(name, mode, w, h);
  if (page.imagePictures.has(name)) return resourceImage(name, mode, w, h, fill);
  return placeholderImage(name, mode, w, h, fill);
}

// ---- Drawing operations a view reports ("drawing"), in its bounds.

function drawOperations(ops, w, h) {
  const canvas = document.createElement("canvas");
  const scale = window.devicePixelRatio || 1;
  canvas.width = Math.max(1, Math.ceil(w * scale));
  canvas.height = Math.max(1, Math.ceil(h * scale));
  canvas.className = "fill";
  canvas.style.width = `${w}px`;
  canvas.style.height = `${h}px`;
  const ctx = canvas.getContext("2d");
  ctx.scale(scale, scale);
  for (const op of ops) {
    ctx.beginPath();
    for (const step of op.path || []) {
      const [verb, ...n] = step;
      if (verb === "M") ctx.moveTo(n[0], n[1]);
      else if (verb === "L") ctx.lineTo(n[0], n[1]);
      else if (verb === "C") ctx.bezierCurveTo(n[0], n[1], n[2], n[3], n[4], n[5]);
      // Clockwise as seen on the screen (y down), which is the canvas's own direction.
      else if (verb === "A") ctx.arc(n[0], n[1], n[2], n[3], n[4], !n[5]);
      else if (verb === "Z") ctx.closePath();
    }
    if (op.op === "fill") {
      ctx.fillStyle = rgba(op.color);
      ctx.fill();
    } else {
      ctx.strokeStyle = rgba(op.color);
      ctx.lineWidth = op.lineWidth ?? 1;
      ctx.lineCap = op.lineCap || "butt";
      ctx.lineJoin = op.lineJoin || "miter";
      ctx.stroke();
    }
  }
  return canvas;
}

// ---- Controls and widgets: what their dumps say they show.

function div(style, className) {
  const el = document.createElement("div");
  if (className) el.className = className;
  Object.assign(el.style, { position: "absolute", pointerEvents: "none" }, style);
  return el;
}

function drawSwitch(el, v) {
  const on = !!v.on;
  const track = div({
    left: "0px", top: "0px", width: "51px", height: "31px", borderRadius: "16px",
    background: on ? (v.onTintColor ? rgba(v.onTintColor) : "#4cd964") : "#fff",
    boxShadow: on ? "none" : "inset 0 0 0 1.5px #e5e5ea",
  });
  const knob = div({
    left: on ? "22px" : "2px", top: "2px", width: "27px", height: "27px", borderRadius: "50%",
    background: "#fff", boxShadow: "0 2px 3px rgba(0,0,0,0.3)",
  });
  track.appendChild(knob);
  el.appendChild(track);
}

function drawSlider(el, v, w, h) {
  const range = v.maximumValue - v.minimumValue;
  const share = range > 0 ? (v.value - v.minimumValue) / range : 0;
  const thumb = 28;
  const usable = Math.max(0, w - thumb);
  const cx = thumb / 2 + usable * share;
  el.appendChild(div({ left: "2px", top: `${h / 2 - 1}px`, width: `${Math.max(0, cx - 2)}px`, height: "2px",
                       background: v.minimumTrackTintColor ? rgba(v.minimumTrackTintColor) : "#007aff" }));
  el.appendChild(div({ left: `${cx}px`, top: `${h / 2 - 1}px`, width: `${Math.max(0, w - cx - 2)}px`, height: "2px",
                       background: v.maximumTrackTintColor ? rgba(v.maximumTrackTintColor) : "#b7b7b7" }));
  el.appendChild(div({ left: `${cx - thumb / 2}px`, top: `${h / 2 - thumb / 2}px`, width: `${thumb}px`,
                       height: `${thumb}px`, borderRadius: "50%",
                       background: v.thumbTintColor ? rgba(v.thumbTintColor) : "#fff",
                       boxShadow: "0 2px 4px rgba(0,0,0,0.3)" }));
}

function drawCheckBox(el, v, h) {
  const size = Math.min(18, h);
  const box = div({
    left: "0px", top: `${(h - size) / 2}px`, width: `${size}px`, height: `${size}px`, borderRadius: "3px",
    border: "1.5px solid " + (v.checked ? "#d70029" : "#9e9e9e"), background: v.checked ? "#d70029" : "#fff",
    color: "#fff", font: `bold ${size - 4}px/${size - 3}px sans-serif`, textAlign: "center",
  });
  box.textContent = v.checked ? "✓" : "";
  el.appendChild(box);
}

function drawPageControl(el, v, w, h) {
  const count = v.pages || 0;
  const step = 16;
  const start = (w - (count - 1) * step) / 2;
  for (let i = 0; i < count; i++) {
    el.appendChild(div({
      left: `${start + i * step - 3.5}px`, top: `${h / 2 - 3.5}px`, width: "7px", height: "7px", borderRadius: "50%",
      background: i === v.currentPage ? "#fff" : "rgba(255,255,255,0.45)",
      boxShadow: "0 0 1px rgba(0,0,0,0.5)",
    }));
  }
}

function drawPopUpProgress(el, v, w, h) {
  el.appendChild(div({ left: "0px", top: "0px", width: `${w}px`, height: `${h}px`, borderRadius: `${h / 2}px`,
                       background: rgba(v.trackTintColor) }));
  el.appendChild(div({ left: "0px", top: "0px", width: `${w * Math.min(1, Math.max(0, v.progress))}px`,
                       height: `${h}px`, borderRadius: `${h / 2}px`, background: rgba(v.progressTintColor) }));
}

function drawStripedProgress(el, v, w, h) {
  if (v.trackColor) {
    el.appendChild(div({ left: "0px", top: "0px", width: `${w}px`, height: `${h}px`,
                         borderRadius: `${v.borderRadius || 0}px`, background: rgba(v.trackColor) }));
  }
  const [x, y, bw, bh] = v.progressRect || [0, 0, w * v.progress, h];
  const color = rgba(v.progressColor);
  el.appendChild(div({
    left: `${x}px`, top: `${y}px`, width: `${bw}px`, height: `${bh}px`, borderRadius: `${v.borderRadius || 0}px`,
    background: v.flat ? color
      : `repeating-linear-gradient(-45deg, ${color} 0 6px, rgba(255,255,255,0.25) 6px 12px), ${color}`,
  }));
  if (v.text) el.appendChild(textBlock({ alignment: "center" }, v.text, "#fff", { font: ["", 11] }));
}

// The wheels of a picker or a date picker: each column where the dump puts
// it, its rows at its own height, the selected one on the centre line.
function drawPicker(el, v, w, h) {
  const components = v.components || [];
  const even = components.length ? w / components.length : w;
  const band = (components[0] && components[0].rowHeight) || 32;
  el.appendChild(div({ left: "0px", top: `${h / 2 - band / 2}px`, width: `${w}px`, height: `${band}px`,
                       borderTop: "1px solid #c8c7cc", borderBottom: "1px solid #c8c7cc" }));
  components.forEach((component, index) => {
    const row = component.rowHeight || 32;
    const left = component.x ?? index * even;
    const width = component.width ?? even;
    // The titles start at the first row that shows, not at row 0.
    const first = component.firstVisibleRow || 0;
    (component.titles || []).forEach((title, i) => {
      const r = first + i;
      const top = h / 2 - row / 2 + (r - component.selectedRow) * row;
      if (top + row <= 0 || top >= h) return;
      const line = div({ left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${row}px` });
      line.appendChild(textBlock({ alignment: "center" }, title,
                                 r === component.selectedRow ? "#000" : "#9e9e9e", { font: ["", 20] }));
      el.appendChild(line);
    });
  });
}

function drawActivityIndicator(el, v, w, h) {
  if (!v.animating) return;
  const spinner = div({ left: `${w / 2 - 10}px`, top: `${h / 2 - 10}px`, color: "#8e8e93" }, "spinner small");
  el.appendChild(spinner);
}

function drawWebView(el, v) {
  el.style.background = el.style.background || "#fff";
  if ((v.serverPage || v.textPage) && !v.loading) {
    // A page of the client's own server, or one the client gave as text:
    // shown in a frame laid over this place (placeServerFrames), kept across
    // drawings while the web view shows the same load of it. A page given
    // as text is named by its load alone.
    el.dataset.serverPage = v.serverPage ? v.url : "";
    el.dataset.serverLoad = v.load;
    return;
  }
  // A page still loading, one that could not load and one never given an
  // address: blank, as on the phone.
}

function drawHUD(el, v, subviews) {
  if (!v.shown) return;
  const box = div({}, "hud-box");
  if (v.mode === "customView" && subviews.length) {
    const holder = document.createElement("div");
    holder.style.position = "relative";
    const custom = subviews[0];
    holder.style.width = `${custom.frame[2]}px`;
    holder.style.height = `${custom.frame[3]}px`;
    const drawn = renderView({ ...custom, frame: [0, 0, custom.frame[2], custom.frame[3]] }, [0, 0]);
    if (drawn) holder.appendChild(drawn);
    box.appendChild(holder);
  } else if (v.mode === "text") {
    // Only the texts.
  } else if (v.mode === "determinateHorizontalBar") {
    const bar = document.createElement("div");
    Object.assign(bar.style, { width: "120px", height: "8px", border: "1px solid #fff", borderRadius: "4px" });
    const fill = document.createElement("div");
    Object.assign(fill.style, { width: `${(v.progress || 0) * 100}%`, height: "100%", background: "#fff" });
    bar.appendChild(fill);
    box.appendChild(bar);
  } else {
    const spinner = document.createElement("div");
    spinner.className = "spinner";
    box.appendChild(spinner);
  }
  if (v.label) {
    const label = document.createElement("div");
    label.className = "label";
    label.append(v.label);
    box.appendChild(label);
  }
  if (v.details) {
    const details = document.createElement("div");
    details.className = "details";
    details.append(v.details);
    box.appendChild(details);
  }
  el.appendChild(box);
}

// A banner's picture and text lie centred in it; the dark box goes around them.
function drawBannerBox(el, v) {
  if (!v.visible) return;
  const parts = (v.subviews || []).filter((s) => !s.hidden && s.frame[2] > 0 && s.frame[3] > 0);
  if (!parts.length) return;
  const x0 = Math.min(...parts.map((s) => s.frame[0])) - 16;
  const y0 = Math.min(...parts.map((s) => s.frame[1])) - 12;
  const x1 = Math.max(...parts.map((s) => s.frame[0] + s.frame[2])) + 16;
  const y1 = Math.max(...parts.map((s) => s.frame[1] + s.frame[3])) + 12;
  el.appendChild(div({ left: `${x0}px`, top: `${y0}px`, width: `${x1 - x0}px`, height: `${y1 - y0}px` }, "banner-box"));
}

function drawAccessory(el, v, w, h) {
  const glyph = { disclosureIndicator: "›", checkmark: "✓", detailButton: "ⓘ", detailDisclosureButton: "ⓘ ›" }[v.accessory];
  if (!glyph) return;
  const mark = div({ right: "15px", top: "0px", height: `${h}px`, display: "flex", alignItems: "center",
                     color: v.accessory === "checkmark" ? "#007aff" : "#c7c7cc", font: "24px/1 sans-serif" });
  mark.textContent = glyph;
  el.appendChild(mark);
}

// A text field's text lies between its own side views, as the client says
// they lie (sideInsets): any other subview, a button laid over the whole
// field, takes no room from the text.
function drawTextField(el, v, w, h) {
  let [left, right] = Array.isArray(v.sideInsets) ? v.sideInsets.map((n) => Number(n) || 0) : [0, 0];
  if (v.borderStyle === "roundedRect") {
    el.appendChild(div({ left: "0px", top: "0px", width: `${w}px`, height: `${h}px`, borderRadius: "5px",
                         background: "#fff", boxShadow: "inset 0 0 0 1px #ccc" }));
    left = Math.max(left, 7);
    right = Math.max(right, 7);
  } else if (v.borderStyle === "line" || v.borderStyle === "bezel") {
    el.appendChild(div({ left: "0px", top: "0px", width: `${w}px`, height: `${h}px`, border: "1px solid #000" }));
    left = Math.max(left, 3);
  }
  const showsPlaceholder = !v.text && v.placeholder;
  const text = showsPlaceholder ? v.placeholder : v.text || "";
  const color = showsPlaceholder ? "#c7c7cd" : rgba(v.textColor);
  const block = textBlock({ ...v, runs: undefined }, text, color,
                          { lines: 1, inset: [0, left, 0, right], caret: !!v.editing && !showsPlaceholder });
  // Where a field's text is typed and shown, for the end-to-end run to find;
  // above the field's other subviews, as the phone draws it (two login
  // screens lay a white frame over the whole field).
  block.classList.add("field-text");
  block.style.zIndex = "1";
  el.appendChild(block);
  if (v.editing && showsPlaceholder) {
    el.appendChild(div({ left: `${left}px`, top: `${h / 2 - 9}px`, width: "2px", height: "18px", background: "#007aff" }));
  }
}

function drawTextView(el, v) {
  const showsPlaceholder = v.placeholder !== undefined;
  const text = showsPlaceholder ? v.placeholder : v.text || "";
  const color = showsPlaceholder ? "#c7c7cd" : rgba(v.textColor);
  const offset = v.contentOffset || [0, 0];
  const block = textBlock(v, text, color, { lines: 0, top: true, caret: !!v.editing });
  Object.assign(block.style, { top: `${8 - offset[1]}px`, left: "5px", right: "5px", bottom: "auto" });
  el.appendChild(block);
}

function drawBar(el, v, edge) {
  if (!v.background) {
    el.style.background = v.barTintColor ? rgba(v.barTintColor)
      : v.translucent === false ? "#f7f7f7" : "rgba(247,247,247,0.85)";
    // A translucent bar blurs what scrolls beneath it.
    if (v.translucent !== false) el.style.backdropFilter = "blur(12px)";
  }
  // A bar at the top of the screen draws its background behind the status bar too.
  if (v.behindStatusBar) {
    el.appendChild(div({ left: "0px", right: "0px", top: `-${v.behindStatusBar}px`,
                         height: `${v.behindStatusBar}px`, background: el.style.background }));
  }
  el.appendChild(div({ left: "0px", right: "0px", height: "0.5px", [edge]: edge === "bottom" ? "-0.5px" : "0px",
                       background: "rgba(0,0,0,0.3)" }));
}

function drawDashed(el, v, w, h) {
  const dash = v.dashed;
  const [on, off] = dash.pattern || [2, 2];
  const width = dash.lineWidth || 1;
  el.appendChild(div({
    left: "0px", top: `${Math.max(0, h - width)}px`, width: `${w}px`, height: `${width}px`,
    background: `repeating-linear-gradient(90deg, ${rgba(dash.stroke)} 0 ${on}px, transparent ${on}px ${on + off}px)`,
  }));
}

// The payment checkout: the order it pays (its token) and the gateway's
// endpoint above its result buttons, which are its own subviews (a tap on one
// reaches it like any button's).
function drawPaymentCheckout(el, v, w) {
  const lines = [
    `订单号 ${v.token || "（无）"}`,
    v.operatingState === 1 ? "正式环境" : "测试环境",
  ];
  if (v.settling) lines.push("正在向支付网关确认…");
  lines.forEach((line, index) => {
    const row = div({ left: "20px", top: `${90 + index * 28}px`, width: `${Math.max(0, w - 40)}px`, height: "24px" });
    row.appendChild(textBlock({ alignment: "center" }, line, index === 0 ? "#000" : "#8e8e93",
                              { font: ["", index === 0 ? 17 : 13] }));
    el.appendChild(row);
  });
}

const TEXT_FIELDS = new Set(["UITextField", "LoginWindowTextField"]);

// What a view shows itself, under its subviews.
function drawContent(el, v, w, h, subviews) {
  const cls = v.class;
  if (cls === "UINavigationBar") drawBar(el, v, "bottom");
  else if (cls === "UITabBar") drawBar(el, v, "top");
  else if (cls === "UITableView" && v.style === "grouped" && !v.background) el.style.background = "#efeff4";
  // A picker shows the rows around the selected one, cut at its edges.
  if (cls === "UIPickerView" || cls === "UIDatePicker") el.style.overflow = "hidden";

  if (TEXT_FIELDS.has(cls) || (v.placeholder !== undefined && v.font && v.returnKey !== undefined)) {
    drawTextField(el, v, w, h);
  } else if (cls === "UITextView") {
    drawTextView(el, v);
  } else if (cls === "UISwitch") {
    drawSwitch(el, v);
  } else if (cls === "UISlider") {
    drawSlider(el, v, w, h);
  } else if (cls === "CheckBox") {
    // With its picture, its image view shows the state.
    if (!hasPicture(v.image)) drawCheckBox(el, v, h);
  } else if (cls === "UIPageControl") {
    drawPageControl(el, v, w, h);
  } else if (cls === "PopUpProgressView") {
    drawPopUpProgress(el, v, w, h);
  } else if (cls === "StripedProgressView") {
    drawStripedProgress(el, v, w, h);
  } else if (cls === "UIPickerView" || (cls === "UIDatePicker" && v.components)) {
    drawPicker(el, v, w, h);
  } else if (cls === "UIDatePicker") {
    el.appendChild(textBlock({ alignment: "center" }, v.date || "", "#000", { font: ["", 20] }));
  } else if (cls === "UIActivityIndicatorView") {
    drawActivityIndicator(el, v, w, h);
  } else if (cls === "UIWebView") {
    drawWebView(el, v);
  } else if (cls === "Banner") {
    drawBannerBox(el, v);
  } else if (cls === "PaymentCheckoutView") {
    drawPaymentCheckout(el, v, w);
  } else if (typeof v.text === "string" && v.font) {
    el.appendChild(textBlock(v, v.text, rgba(v.textColor)));
  }

  if (cls === "UIImageView" && v.picture) el.appendChild(pictureElement(v.picture, v.contentMode));
  else if (cls === "UIImageView" && v.image && v.templateColor && page.imagePictures.has(v.image)) {
    el.appendChild(templateImage(v.image, v.templateColor, v.contentMode, w, h));
  } else if (cls === "UIImageView" && v.image) el.appendChild(imageElement(v.image, v.contentMode, w, h));
  // A button's background picture is stretched over it; its own picture is its image view.
  if (v.backgroundImage && cls !== "UINavigationBar") el.appendChild(imageElement(v.backgroundImage, "scaleToFill", w, h, true));
  if (v.selected && cls.endsWith("Cell") && v.selectionStyle !== "none") el.style.background = "#d9d9d9";
  if (v.highlighted && cls.endsWith("Cell") && v.selectionStyle !== "none") el.style.background = "#d9d9d9";
  if (v.accessory) drawAccessory(el, v, w, h);
  if (v.dashed) drawDashed(el, v, w, h);
  if (Array.isArray(v.drawing) && v.drawing.length) el.appendChild(drawOperations(v.drawing, w, h));
  if (cls === "ProgressHUD") drawHUD(el, v, subviews);
}

// ---- Views

// One view and everything in it, placed in its superview's coordinates
// (`offset` is the superview's bounds origin: a scroll view's content offset).
function renderView(v, offset) {
  if (!v || v.hidden) return null;
  const [x, y, w, h] = v.frame;
  const el = document.createElement("div");
  el.className = "v";
  el.dataset.cls = v.class;
  el.style.left = `${x - offset[0]}px`;
  el.style.top = `${y - offset[1]}px`;
  el.style.width = `${Math.max(0, w)}px`;
  el.style.height = `${Math.max(0, h)}px`;
  if (v.alpha !== undefined && v.alpha !== 1) el.style.opacity = String(v.alpha);
  if (v.background && alphaOf(v.background) > 0) el.style.background = rgba(v.background);
  if (v.cornerRadius) el.style.borderRadius = `${v.cornerRadius}px`;
  if (v.clips || v.contentOffset) el.style.overflow = "hidden";
  if (v.transform) {
    const [sx, sy] = v.transform.scale || [1, 1];
    el.style.transform = `rotate(${v.transform.rotation || 0}rad) scale(${sx}, ${sy})`;
  }

  // A HUD draws its custom view itself, in its box.
  const subviews = v.subviews || [];
  drawContent(el, v, w, h, subviews);
  if (v.class !== "ProgressHUD" || v.mode !== "customView") {
    const inner = v.contentOffset || v.boundsOrigin || [0, 0];
    for (const child of subviews) {
      // A check box without its picture shows its state by its drawn box
      // instead of a grey stand-in.
      if (v.class === "CheckBox" && child.class === "UIImageView" && !hasPicture(child.image)) continue;
      const drawn = renderView(child, inner);
      if (drawn) el.appendChild(drawn);
    }
  }
  // The layer's border lies over its content, inside its bounds.
  if (v.borderWidth && alphaOf(v.borderColor) > 0) {
    el.appendChild(div({ left: "0px", top: "0px", right: "0px", bottom: "0px",
                         border: `${v.borderWidth}px solid ${rgba(v.borderColor)}`,
                         borderRadius: v.cornerRadius ? `${v.cornerRadius}px` : "0", boxSizing: "border-box" }));
  }
  return el;
}

// The names of the resource pictures in the tree, for their sizes.
function collectImageNames(v, names) {
  if (!v || v.hidden) return;
  for (const key of ["image", "backgroundImage"]) {
    if (typeof v[key] === "string" && !isRemote(v[key])) names.add(v[key]);
  }
  for (const child of v.subviews || []) collectImageNames(child, names);
}

function statusBar(state) {
  if (state.statusBar.hidden) return null;
  const bar = document.createElement("div");
  bar.className = "status-bar";
  bar.style.color = state.statusBar.style === "lightContent" ? "#fff" : "#000";
  const left = document.createElement("span");
  left.textContent = state.network ? "●●●●● Marrowell" : "●●●●● No Service";
  const time = document.createElement("span");
  time.textContent = "9:41";
  const right = document.createElement("span");
  right.textContent = "100%";
  bar.append(left, time, right);
  return bar;
}

function alertElement(alert, isTop) {
  const layer = document.createElement("div");
  layer.className = "modal-layer";
  const box = document.createElement("div");
  box.className = "alert-box";
  const body = document.createElement("div");
  body.className = "body";
  if (alert.title) {
    const title = document.createElement("div");
    title.className = "title";
    title.append(alert.title);
    body.appendChild(title);
  }
  if (alert.message) {
    const message = document.createElement("div");
    message.append(alert.message);
    body.appendChild(message);
  }
  (alert.fields || []).forEach((field, index) => {
    const input = document.createElement("div");
    input.className = "field" + (field.text ? "" : " empty") + (field.editing ? " caret" : "");
    input.dataset.index = String(index);
    input.append(field.text || field.placeholder || "");
    // A click on the field is a tap on it: it takes the keyboard.
    if (isTop) input.addEventListener("click", () => send({ kind: "alertField", index }));
    body.appendChild(input);
  });
  box.appendChild(body);
  const buttons = document.createElement("div");
  buttons.className = "buttons" + (alert.buttons.length > 2 ? " stacked" : "");
  // Two buttons sit side by side with the cancel button on the left; more
  // stack with the cancel button last.
  const order = alert.buttons.map((title, index) => index);
  if (alert.buttons.length > 2 && alert.cancelButtonIndex >= 0) {
    order.splice(order.indexOf(alert.cancelButtonIndex), 1);
    order.push(alert.cancelButtonIndex);
  }
  for (const index of order) {
    const button = document.createElement("button");
    button.dataset.index = String(index);
    button.append(alert.buttons[index]);
    if (index === alert.cancelButtonIndex) button.className = "cancel";
    if (isTop) button.addEventListener("click", () => send({ kind: "alertButton", index }));
    buttons.appendChild(button);
  }
  box.appendChild(buttons);
  layer.appendChild(box);
  return layer;
}

function sheetElement(sheet, isTop) {
  const layer = document.createElement("div");
  layer.className = "modal-layer";
  const holder = document.createElement("div");
  holder.className = "sheet";
  const group = document.createElement("div");
  group.className = "group";
  if (sheet.title) {
    const title = document.createElement("div");
    title.className = "title";
    title.append(sheet.title);
    group.appendChild(title);
  }
  const cancel = document.createElement("div");
  cancel.className = "group";
  sheet.buttons.forEach((text, index) => {
    const button = document.createElement("button");
    button.dataset.index = String(index);
    button.append(text);
    if (index === sheet.destructiveButtonIndex) button.className = "destructive";
    if (index === sheet.cancelButtonIndex) button.className = "cancel";
    if (isTop) button.addEventListener("click", () => send({ kind: "sheetButton", index }));
    (index === sheet.cancelButtonIndex ? cancel : group).appendChild(button);
  });
  holder.appendChild(group);
  if (cancel.childNodes.length) holder.appendChild(cancel);
  layer.appendChild(holder);
  return layer;
}

// ---- Pages of the client's server, and pages given as text
// Drawn as frames of their page (loadServerPage), in a layer of their own above the
// windows and below the status bar and the alerts. A frame stays while its
// page is shown, so what the user does in it survives the client's next
// state (a frame taken out of the document would load its page afresh). A
// frame is one load's of its web view (the state's `load`): a form sent to
// the page's own address, or a link to it, is a new load with a frame of its
// own, though the address is the same.

const serverPagesLayer = document.createElement("div");
serverPagesLayer.className = "server-pages";
screenEl.appendChild(serverPagesLayer);
const serverFrames = new Map();

// Whether a page's place is on top at its centre: no view drawn after it
// (above it) lies there, and no view it lies in that clips its content, nor
// the screen, cuts the centre off. Judged from the boxes the views are drawn
// in, not by asking the browser what lies at that point, which it answers
// only inside its window: the phone may lie out of view (the browser's page
// scrolled) when the page opens, and must show it once scrolled back.
function placeUncovered(holder, drawnViews) {
  const box = holder.getBoundingClientRect();
  const x = box.left + box.width / 2;
  const y = box.top + box.height / 2;
  const holds = (el) => {
    const r = el.getBoundingClientRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  };
  const cutOff = (el) => {
    for (let outer = el.parentElement; outer; outer = outer.parentElement) {
      if ((outer === screenEl || outer.style.overflow === "hidden") && !holds(outer)) return true;
      if (outer === screenEl) break;
    }
    return false;
  };
  if (!holds(holder) || cutOff(holder)) return false;
  const after = drawnViews.indexOf(holder) + 1;
  return !drawnViews.slice(after).some((el) => !holder.contains(el) && holds(el) && !cutOff(el));
}

// Gives a server page's frame its page: the front end fetches the page the
// phone's web view holds as its load `load` (asked for as it asked), writes it
// out safe and serves it at an address of the frame's own, with a policy that
// lets it load nothing from anywhere and send its forms only back through the
// phone. Nothing of the page is parsed or run here.
async function loadServerPage(frame, url, load) {
  let answer;
  try {
    const query = `url=${encodeURIComponent(url)}&load=${encodeURIComponent(load)}`;
    answer = await (await fetch(`/api/server-page?${query}`)).json();
  } catch {
    return;
  }
  if (!answer?.ok || typeof answer.page !== "string" || !answer.page.startsWith("/server-page/")) return;
  if (serverFrames.get(load) !== frame) return;
  frame.src = answer.page;
}

function placeServerFrames() {
  const screenBox = screenEl.getBoundingClientRect();
  const shown = new Set();
  const holders = screenEl.querySelectorAll("[data-server-page]");
  // The views of the windows, in the order they are painted; the layers over
  // the windows (the frames, the status bar, alerts) come after them.
  const drawnViews = holders.length === 0 ? [] : [...screenEl.querySelectorAll(".v")].filter(
    (el) => serverPagesLayer.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_PRECEDING);
  for (const holder of holders) {
    const url = holder.dataset.serverPage;
    const load = holder.dataset.serverLoad;
    if (shown.has(load)) continue;
    shown.add(load);
    let frame = serverFrames.get(load);
    if (!frame) {
      frame = document.createElement("iframe");
      frame.className = "server-page";
      // Forms only: no script runs in it, and it has an origin of its own,
      // so it reaches nothing of this page's.
      frame.setAttribute("sandbox", "allow-forms");
      frame.setAttribute("referrerpolicy", "no-referrer");
      serverFrames.set(load, frame);
      serverPagesLayer.appendChild(frame);
      loadServerPage(frame, url, load);
    }
    // A screen presented over the page hides its frame (kept, so the page is
    // not loaded afresh when it shows again).
    const box = holder.getBoundingClientRect();
    Object.assign(frame.style, {
      visibility: placeUncovered(holder, drawnViews) ? "visible" : "hidden",
      left: `${box.left - screenBox.left - screenEl.clientLeft}px`,
      top: `${box.top - screenBox.top - screenEl.clientTop}px`,
      width: `${box.width}px`,
      height: `${box.height}px`,
    });
  }
  for (const [load, frame] of serverFrames) {
    if (shown.has(load)) continue;
    frame.remove();
    serverFrames.delete(load);
  }
}

// What lies over the windows: the alerts and sheets up and, over them, the
// screen of an application in the background. Redrawn only when they change,
// so a click that began on one of their buttons ends on the same element
// (a countdown on the screen beneath sends new states all the time).
function overlayKey(state) {
  return JSON.stringify([state.application.state, state.alerts, state.actionSheets]);
}

function overlays(state) {
  const drawn = [];
  const modals = [...state.actionSheets.map((s) => ["sheet", s]), ...state.alerts.map((a) => ["alert", a])];
  modals.forEach(([kind, item], index) => {
    const isTop = index === modals.length - 1;
    drawn.push(kind === "alert" ? alertElement(item, isTop) : sheetElement(item, isTop));
  });
  if (state.application.state === "background") {
    // The phone's home screen: the application's icon brings it back.
    const away = document.createElement("div");
    away.className = "modal-layer background-layer";
    const icon = document.createElement("button");
    icon.id = "app-icon";
    icon.type = "button";
    icon.title = "Marrowell: brings the application back";
    icon.textContent = "M";
    icon.addEventListener("click", () => send({ kind: "foreground" }));
    const note = document.createElement("div");
    note.textContent = "The application is in the background. Its icon, or “Bring back”, returns to it.";
    away.append(icon, note);
    drawn.push(away);
  }
  return drawn;
}

function render(state) {
  page.imageSizes = state.imageSizes || {};
  page.imagePictures = new Set(state.imagePictures || []);
  page.fonts = state.fonts || {};
  const root = document.createDocumentFragment();
  for (const window of state.windows) {
    const drawn = renderView(window, [0, 0]);
    if (drawn) root.appendChild(drawn);
  }
  const key = overlayKey(state);
  const keep = key === page.overlayKey;
  for (const child of [...screenEl.childNodes]) {
    if (child === serverPagesLayer || (keep && page.overlays.includes(child))) continue;
    child.remove();
  }
  if (!keep) {
    page.overlayKey = key;
    page.overlays = overlays(state);
    screenEl.append(...page.overlays);
  }
  screenEl.insertBefore(root, serverPagesLayer);
  const bar = statusBar(state);
  if (bar) screenEl.insertBefore(bar, page.overlays[0] || null);
  placeServerFrames();
  renderSidePanel(state, keep);
}

// ---- The side panel

const PADS = { numberPad: "digits", decimalPad: "digits and .", phonePad: "digits and + * #" };

function renderSidePanel(state, modalsUnchanged) {
  document.getElementById("app-state").textContent = state.application.state;
  document.getElementById("screen-class").textContent = state.screenClass || "–";
  document.getElementById("network-state").textContent = state.network ? "on" : "off";
  const focus = state.focus;
  const line = document.getElementById("focus-line");
  if (focus) {
    const what = focus.placeholder ? `“${focus.placeholder}”` : focus.class;
    const keyboard = focus.keyboard && focus.keyboard !== "default" ? ` (${focus.keyboard} keyboard)` : "";
    // The pads type only their own keys and have no return key.
    const pad = PADS[focus.keyboard];
    const keys = pad ? `Its keys: ${pad}; no return key.` : "Enter is the return key.";
    line.textContent = `Typing goes to ${what}${keyboard}. ${keys}`;
  } else {
    line.textContent = "Nothing has the keyboard.";
  }
  if (modalsUnchanged) return;
  const holder = document.getElementById("modal-buttons");
  holder.replaceChildren();
  const top = state.alerts.length ? ["alert", state.alerts[state.alerts.length - 1]]
    : state.actionSheets.length ? ["sheet", state.actionSheets[state.actionSheets.length - 1]] : null;
  if (!top) {
    const none = document.createElement("p");
    none.className = "muted";
    none.textContent = "None is up.";
    holder.appendChild(none);
    return;
  }
  const [kind, item] = top;
  const heading = document.createElement("p");
  heading.textContent = `${kind === "alert" ? "Alert" : "Action sheet"}: ${item.title || "(no title)"}`;
  holder.appendChild(heading);
  item.buttons.forEach((title, index) => {
    const button = document.createElement("button");
    button.dataset.index = String(index);
    button.textContent = `${index} · ${title}`;
    button.addEventListener("click", () => send({ kind: kind === "alert" ? "alertButton" : "sheetButton", index }));
    holder.appendChild(button);
  });
}

// ---- Talking to the client

// Events go one at a time, in the order they happened.
let queue = Promise.resolve();

function send(event) {
  const result = queue.then(() => post(event));
  queue = result.catch(() => {});
  return result;
}

async function post(event) {
  const response = await fetch("/api/input", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(event),
  });
  const result = await response.json();
  const shown = document.getElementById("last-result");
  shown.textContent = result.ok ? "" : `${event.kind}: ${result.error}`;
  if (result.ok && result.version > page.drawnVersion) await whenDrawn(result.version);
  return result;
}

// Resolves once a state of at least `version` has been drawn and painted.
function whenDrawn(version) {
  if (page.drawnVersion >= version) return Promise.resolve();
  return new Promise((resolve) => page.drawWaiters.push({ version, resolve }));
}

async function poll() {
  const connection = document.getElementById("connection");
  for (;;) {
    try {
      const response = await fetch(`/api/state?since=${page.version}&epoch=${page.epoch}`, { cache: "no-store" });
      const body = await response.json();
      connection.textContent = "live";
      connection.className = "badge live";
      if (body.epoch !== page.epoch || body.version !== page.version) {
        page.epoch = body.epoch;
        page.version = body.version;
        const { bannersShown = [], ...state } = body.state || {};
        page.state = body.state && state;
        page.bannersShown = bannersShown;
        if (body.state) render(body.state);
        await new Promise((resolve) => requestAnimationFrame(() => resolve()));
        page.drawnVersion = body.version;
        const waiting = page.drawWaiters;
        page.drawWaiters = [];
        for (const waiter of waiting) {
          if (waiter.version <= page.drawnVersion) waiter.resolve();
          else page.drawWaiters.push(waiter);
        }
      }
    } catch (error) {
      connection.textContent = "client gone";
      connection.className = "badge lost";
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
  }
}

// ---- Touches: a click is a tap, a drag a finger dragged and lifted.

function pointIn(event) {
  const box = screenEl.getBoundingClientRect();
  return [event.clientX - box.left, event.clientY - box.top];
}

// The keyboard goes with the phone: typing reaches the field that has the focus.
function keyboardToPhone() {
  sink.focus({ preventScroll: true });
}

// A press on a button of the page, or on the phone, leaves the keyboard
// where it is: a click beside the phone does not take it from the phone's
// field, and a click on an alert's field or button keeps it with the phone.
document.addEventListener("mousedown", (event) => {
  if (event.button === 0 && event.target.closest("button, #screen")) event.preventDefault();
});

let finger = null;

screenEl.addEventListener("pointerdown", (event) => {
  if (event.button !== 0) return;
  // Alerts, sheets and the home screen take clicks on their own elements.
  if (event.target.closest(".modal-layer")) return;
  screenEl.setPointerCapture(event.pointerId);
  const at = pointIn(event);
  finger = { from: at, trail: [[...at, performance.now()]], path: [] };
  event.preventDefault();
});

screenEl.addEventListener("pointermove", (event) => {
  if (!finger) return;
  const at = pointIn(event);
  finger.trail.push([...at, performance.now()]);
  // Every place the finger passes, for views that follow it (a gesture pad).
  if (finger.path.length < 500) finger.path.push(at);
  if (finger.trail.length > 12) finger.trail.shift();
  holdFinger(finger, at);
});

// A finger held in the middle of a drag: the phone hears where it is, so that
// what follows it (a list's content and its refresh header) shows it on the
// way, as on the phone, before the finger lifts. One place is in flight at a
// time, the latest taken; a finger that went this far is a drag when it lifts.
const TAP_POINTS = 6;
function holdFinger(held, at) {
  if (!held.held && Math.hypot(at[0] - held.from[0], at[1] - held.from[1]) < TAP_POINTS) return;
  held.held = true;
  held.holdAt = at;
  if (held.holding) return;
  const next = () => {
    const place = held.holdAt;
    held.holdAt = null;
    if (!place || held.lifted) {
      held.holding = false;
      return;
    }
    held.holding = true;
    send({ kind: "hold", from: held.from, to: place }).finally(next);
  };
  next();
}

screenEl.addEventListener("pointerup", (event) => {
  if (!finger) {
    if (event.button === 0 && event.target.closest(".modal-layer")) keyboardToPhone();
    return;
  }
  const to = pointIn(event);
  const { from, trail, path, held } = finger;
  finger.lifted = true;
  finger = null;
  keyboardToPhone();
  if (!held && Math.hypot(to[0] - from[0], to[1] - from[1]) < TAP_POINTS) {
    send({ kind: "tap", x: to[0], y: to[1] });
    return;
  }
  // The speed over the last tenth of a second is the flick.
  const now = performance.now();
  const recent = trail.filter((p) => now - p[2] < 100);
  let velocity = [0, 0];
  if (recent.length >= 2) {
    const a = recent[0];
    const b = recent[recent.length - 1];
    const seconds = Math.max(0.016, (b[2] - a[2]) / 1000);
    velocity = [(b[0] - a[0]) / seconds, (b[1] - a[1]) / seconds];
  }
  send({ kind: "drag", from, to, velocity, path });
});

screenEl.addEventListener("pointercancel", () => {
  if (finger) finger.lifted = true;
  finger = null;
});

// The wheel scrolls the content under the pointer, one move in flight at a
// time. A person's turn of the wheel, notches without a pause between them,
// is one scroll gesture: its moves carry the turn's number, and the client
// lets a turn pull a list's strip once (a notch pushed at the list's end asks
// for one page, not one each).
let wheel = null;
let wheelTurn = 0;
let lastNotch = -Infinity;
// A pause this long between notches starts another turn: a spin's notches
// come a few hundredths of a second apart, a person's next spin after a rest.
const WHEEL_PAUSE_MS = 1000;
// How many points a wheel's line or page is (a pixel wheel counts points).
const WHEEL_UNIT = { 0: 1, 1: 40, 2: 667 };
// Where the turn's last notch was: a pointer moved away from there starts
// another turn too, as a person who moves the mouse and spins again does.
let notchAt = null;
const WHEEL_MOVE_POINTS = 8;
screenEl.addEventListener("pointermove", (event) => {
  const at = pointIn(event);
  if (notchAt && Math.hypot(at[0] - notchAt[0], at[1] - notchAt[1]) > WHEEL_MOVE_POINTS) lastNotch = -Infinity;
});
screenEl.addEventListener("wheel", (event) => {
  event.preventDefault();
  const at = pointIn(event);
  if (event.timeStamp - lastNotch > WHEEL_PAUSE_MS) wheelTurn += 1;
  lastNotch = event.timeStamp;
  notchAt = at;
  const unit = WHEEL_UNIT[event.deltaMode] || 1;
  if (!wheel) wheel = { at, dx: 0, dy: 0, sending: false };
  wheel.dx += event.deltaX * unit;
  wheel.dy += event.deltaY * unit;
  if (wheel.sending) return;
  const flush = () => {
    const { at: place, dx, dy } = wheel;
    wheel.dx = 0;
    wheel.dy = 0;
    if (!dx && !dy) {
      wheel = null;
      return;
    }
    wheel.sending = true;
    send({ kind: "wheel", at: place, delta: [dx, dy], gesture: wheelTurn }).finally(() => {
      if (wheel) {
        wheel.sending = false;
        flush();
      }
    });
  };
  flush();
}, { passive: false });

// ---- Typing

sink.addEventListener("keydown", (event) => {
  if (event.isComposing) return;
  if (event.key === "Backspace") {
    event.preventDefault();
    send({ kind: "key", key: "backspace" });
  } else if (event.key === "Enter") {
    event.preventDefault();
    send({ kind: "key", key: "return" });
  }
});

// The input type goes along: the client reads text that came in whole (a
// paste or drop the paste handler below did not catch, a text inserted at
// once) as one change, as the phone's paste is.
sink.addEventListener("input", (event) => {
  if (event.isComposing) return;
  const text = sink.value;
  sink.value = "";
  if (text) send({ kind: "type", text, inputType: event.inputType });
});

sink.addEventListener("compositionend", () => {
  const text = sink.value;
  sink.value = "";
  if (text) send({ kind: "type", text });
});

// A paste hands the whole text to the field at once, as the phone's paste does.
sink.addEventListener("paste", (event) => {
  event.preventDefault();
  const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
  if (text) send({ kind: "paste", text });
});

// ---- The buttons beside the phone

function on(id, event) {
  document.getElementById(id).addEventListener("click", () => send(event));
}
on("home-button", { kind: "background" });
on("to-background", { kind: "background" });
on("to-foreground", { kind: "foreground" });
on("network-off", { kind: "network", on: false });
on("network-on", { kind: "network", on: true });

document.getElementById("push-form").addEventListener("submit", (event) => {
  event.preventDefault();
  const payload = Object.fromEntries(new FormData(event.target).entries());
  send({ kind: "push", payload });
});

// ---- The screen gallery

async function loadGallery() {
  const list = document.getElementById("gallery-list");
  for (;;) {
    try {
      const entries = await (await fetch("/api/gallery")).json();
      list.replaceChildren();
      for (const entry of entries) {
        const item = document.createElement("li");
        item.dataset.name = entry.name;
        const button = document.createElement("button");
        const label = document.createElement("span");
        label.textContent = entry.label + (entry.modal ? " (presented)" : "");
        const name = document.createElement("span");
        name.className = "name";
        name.textContent = entry.name;
        button.append(label, name);
        button.addEventListener("click", () => openScreen(entry.name));
        item.appendChild(button);
        list.appendChild(item);
      }
      page.gallery = entries;
      return;
    } catch (error) {
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
  }
}

async function openScreen(name) {
  const result = await send({ kind: "openScreen", name });
  for (const item of document.querySelectorAll("#gallery-list li")) {
    item.classList.toggle("opened", result.ok && item.dataset.name === name);
  }
  return result;
}

document.getElementById("gallery-close").addEventListener("click", () => send({ kind: "closeScreen" }));

// ---- For the end-to-end test: what it drives and measures.

window.marrowell = {
  send,
  openScreen,
  get state() {
    return page.state;
  },
  get bannersShown() {
    return page.bannersShown;
  },
  get version() {
    return page.drawnVersion;
  },
  // Resolves once every event the page has sent so far has been handled by
  // the client and the state it left has been drawn.
  idle() {
    return queue;
  },
  // Milliseconds from sending the event to the page having drawn its effect.
  async measure(event) {
    const start = performance.now();
    await send(event);
    return performance.now() - start;
  },
};

poll();
loadGallery();
keyboardToPhone();
