// Lists the page's visible interactive elements as @eN references (kept in window.__vornRefMap
// for the action programs), collects the page text, and on request reports only what changed
// since the previous snapshot of the same address. Returns the JSON text of the result.
// An element keeps its reference from one snapshot to the next, and a number once handed out
// never names another element: a reference from an older snapshot finds its own element or
// nothing.
/* exported vornAgentSnapshot */
/* global pageTextWithoutRing */
function vornAgentSnapshot(MAX_NODES, MAX_TEXT, MODE, DIFF) {
  var SELECTORS = {
    all: 'a[href], button, input, textarea, select, [role="button"], [role="textbox"], [role="listitem"], ' +
      '[role="row"], [contenteditable="true"], [tabindex="0"]',
    forms: 'input, textarea, select, [role="textbox"], [contenteditable="true"], button[type="submit"]',
    buttons: 'button, [role="button"], input[type="submit"], input[type="button"]',
    links: "a[href]"
  };

  function collectDeepRoots() {
    var roots = [document];
    for (var i = 0; i < roots.length && roots.length < 40; i++) {
      var all;
      try {
        all = roots[i].querySelectorAll("*");
      } catch (e) {
        continue;
      }
      for (var j = 0; j < all.length; j++) {
        var shadow = all[j].shadowRoot;
        if (shadow && roots.indexOf(shadow) === -1) {
          roots.push(shadow);
        }
      }
    }
    return roots;
  }

  function isVisible(el) {
    try {
      var rect = el.getBoundingClientRect();
      var style = window.getComputedStyle(el);
      if (!rect || !style) {
        return false;
      }
      if (style.display === "none" || style.visibility === "hidden" || Number(style.opacity) === 0) {
        return false;
      }
      return rect.width > 1 && rect.height > 1;
    } catch (e) {
      return false;
    }
  }

  function clean(str, maxLen) {
    var s = String(str == null ? "" : str).replace(/\s+/g, " ").trim();
    return s.length > maxLen ? s.slice(0, maxLen) + "\u2026" : s;
  }

  function kindOf(el, tag, type, role) {
    if (el.isContentEditable || role === "textbox") {
      return "textbox";
    }
    if (role === "button") {
      return "button";
    }
    if (tag === "input" && type) {
      return "input:" + type;
    }
    return tag;
  }

  function valueOf(el, tag, type) {
    if (tag !== "input" && tag !== "textarea" && tag !== "select") {
      return "";
    }
    if (tag === "input" && type === "password") {
      return el.value ? "\u2022\u2022\u2022\u2022" : "";
    }
    return clean(el.value, 60);
  }

  function describe(el) {
    var tag = el.tagName.toLowerCase();
    var type = (el.getAttribute("type") || "").toLowerCase();
    var role = el.getAttribute("role") || "";
    var aria = clean(el.getAttribute("aria-label") || el.getAttribute("title"), 80);
    var placeholder = clean(el.getAttribute("placeholder"), 60);
    var text = clean(el.innerText || el.textContent, 90);
    var value = valueOf(el, tag, type);
    var label = aria || text || placeholder || el.getAttribute("data-testid") || "";
    if (!label && tag !== "input" && tag !== "textarea" && !el.isContentEditable) {
      return null;
    }
    var parts = ["[" + kindOf(el, tag, type, role) + "]"];
    if (label) {
      parts.push('"' + label + '"');
    }
    if (value) {
      parts.push('val="' + value + '"');
    }
    if (el.disabled === true || el.getAttribute("aria-disabled") === "true") {
      parts.push("(disabled)");
    }
    return parts.join(" ");
  }

  function pageLines() {
    var text = "";
    try {
      var root = document.querySelector('main, [role="main"], #main') || document.body;
      text = pageTextWithoutRing(root);
    } catch (e) {
      text = "";
    }
    return text.split(/[\r\n]+/).map(function (line) {
      return line.replace(/\s+/g, " ").trim();
    }).filter(function (line) {
      return line.length > 0;
    });
  }

  // Elements that left the document give up their references; their numbers stay used.
  function keptReferences() {
    if (!(window.__vornRefMap instanceof Map) || !(window.__vornRefByElement instanceof WeakMap)) {
      window.__vornRefMap = new Map();
      window.__vornRefByElement = new WeakMap();
      window.__vornRefCount = 0;
    }
    window.__vornRefMap.forEach(function (el, ref) {
      if (!el.isConnected) {
        window.__vornRefMap.delete(ref);
        window.__vornRefByElement.delete(el);
      }
    });
  }

  function referenceFor(el) {
    var ref = window.__vornRefByElement.get(el);
    if (!ref) {
      window.__vornRefCount += 1;
      ref = "@e" + window.__vornRefCount;
      window.__vornRefByElement.set(el, ref);
      window.__vornRefMap.set(ref, el);
    }
    return ref;
  }

  var selector = Object.prototype.hasOwnProperty.call(SELECTORS, MODE) ? SELECTORS[MODE] : SELECTORS.all;
  var roots = collectDeepRoots();
  keptReferences();
  var elements = [];
  var taken = new Set();
  collecting: for (var r = 0; r < roots.length; r++) {
    var matches;
    try {
      matches = roots[r].querySelectorAll(selector);
    } catch (e) {
      continue;
    }
    for (var m = 0; m < matches.length; m++) {
      var el = matches[m];
      if (taken.has(el) || !isVisible(el)) {
        continue;
      }
      taken.add(el);
      if (elements.length >= MAX_NODES) {
        break collecting;
      }
      var line = describe(el);
      if (line === null) {
        continue;
      }
      elements.push(referenceFor(el) + " " + line);
    }
  }

  var lines = pageLines();
  var text = lines.join("\n");
  if (text.length > MAX_TEXT) {
    text = text.slice(0, MAX_TEXT) + "\n\u2026[truncated]";
  }
  var title = String(document.title || "");
  var url = String(window.location.href || "");
  var previous = window.__vornLastSnapshot;
  window.__vornLastSnapshot = { url: url, title: title, elements: elements, lines: lines };

  if (DIFF && previous && previous.url === url) {
    var before = new Set(previous.elements);
    var now = new Set(elements);
    var addedElements = elements.filter(function (e) { return !before.has(e); });
    var removedCount = 0;
    before.forEach(function (e) {
      if (!now.has(e)) {
        removedCount++;
      }
    });
    var oldLines = new Set(previous.lines);
    var addedText = lines.filter(function (l) { return !oldLines.has(l); }).join("\n");
    if (addedText.length > MAX_TEXT) {
      addedText = addedText.slice(addedText.length - MAX_TEXT);
    }
    return JSON.stringify({
      ok: true,
      isDiff: true,
      unchanged: addedElements.length === 0 && removedCount === 0 && addedText.length === 0 &&
        previous.title === title,
      title: title,
      url: url,
      nodeCount: elements.length,
      addedElements: addedElements,
      removedCount: removedCount,
      addedText: addedText
    });
  }
  return JSON.stringify({
    ok: true,
    isDiff: false,
    title: title,
    url: url,
    nodeCount: elements.length,
    elements: elements,
    text: text
  });
}
