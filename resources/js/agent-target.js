// Target resolution shared by the inspect, click and fill programs: an @eN reference handed out
// by a snapshot, a text= needle, or a CSS selector.
/* exported findEl */
function normalizeRef(target) {
  var t = String(target || "");
  return /^@[0-9]+$/.test(t) ? "@e" + t.slice(1) : t;
}

function findEl(target) {
  var raw = String(target || "");
  if (!raw) {
    return null;
  }
  var ref = normalizeRef(raw);
  if (ref.charAt(0) === "@" && window.__vornRefMap && window.__vornRefMap.has(ref)) {
    var el = window.__vornRefMap.get(ref);
    return el && el.isConnected ? el : null;
  }
  if (raw.toLowerCase().indexOf("text=") === 0) {
    var needle = raw.slice(5).trim().toLowerCase();
    var candidates = document.querySelectorAll('a, button, [role="button"], [role="listitem"], [role="row"], span, div');
    var best = null;
    for (var i = 0; i < candidates.length; i++) {
      var c = candidates[i];
      var text = String(c.innerText || c.getAttribute("aria-label") || "").replace(/\s+/g, " ").trim().toLowerCase();
      if (!text) {
        continue;
      }
      if (text === needle) {
        return c;
      }
      if (text.indexOf(needle) !== -1 && (!best || text.length < String(best.innerText || "").length)) {
        best = c;
      }
    }
    return best;
  }
  try {
    return document.querySelector(raw);
  } catch (e) {
    return null;
  }
}
