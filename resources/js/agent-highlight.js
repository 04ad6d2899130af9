// Draws a short-lived ring over the element the agent acts on; it never fails the action.
/* exported showHighlightRing, pageTextWithoutRing */
function showHighlightRing(el, badgeText) {
  try {
    if (!el || !el.getBoundingClientRect || !document.body) {
      return;
    }
    var rect = el.getBoundingClientRect();
    if (!rect || rect.width < 2 || rect.height < 2) {
      return;
    }
    var old = document.getElementById("__vornAgentHighlightRing");
    if (old) {
      old.remove();
    }
    var ring = document.createElement("div");
    ring.id = "__vornAgentHighlightRing";
    ring.style.cssText = "position:fixed;left:" + Math.max(0, rect.left - 3) + "px;top:" + Math.max(0, rect.top - 3) +
      "px;width:" + (rect.width + 6) + "px;height:" + (rect.height + 6) + "px;border:2px solid #38E8FF;" +
      "border-radius:8px;box-shadow:0 0 0 3px rgba(56,232,255,0.22), 0 4px 16px rgba(0,0,0,0.28);" +
      "pointer-events:none;z-index:2147483647;transition:opacity 0.35s ease-out;";
    if (badgeText) {
      var pill = document.createElement("div");
      pill.textContent = "AI \u00b7 " + String(badgeText).slice(0, 36);
      pill.style.cssText = "position:absolute;top:-22px;left:0;background:#071921;color:#38E8FF;" +
        "border:1px solid rgba(56,232,255,0.65);border-radius:999px;padding:2px 8px;" +
        "font:600 10px -apple-system,BlinkMacSystemFont,sans-serif;white-space:nowrap;" +
        "box-shadow:0 2px 8px rgba(0,0,0,0.35);";
      ring.appendChild(pill);
    }
    document.body.appendChild(ring);
    setTimeout(function () {
      ring.style.opacity = "0";
    }, 1250);
    setTimeout(function () {
      ring.remove();
    }, 1650);
  } catch (e) {}
}

// The rendered text of `root` as the page shows it, without a ring that is showing: the engine runs the
// ring's badge into the page's last line, so the page would read differently while a ring shows.
function pageTextWithoutRing(root) {
  var ring = document.getElementById("__vornAgentHighlightRing");
  var visibility = ring ? ring.style.visibility : "";
  if (ring) {
    ring.style.visibility = "hidden";
  }
  try {
    return String(root ? root.innerText || "" : "");
  } finally {
    if (ring) {
      ring.style.visibility = visibility;
    }
  }
}
