// What a target resolves to, so the host can judge a click before it runs.
/* exported vornAgentInspect */
/* global findEl */
function vornAgentInspect(TARGET) {
  var el = findEl(TARGET);
  if (!el) {
    return JSON.stringify({ ok: false, found: false, label: "" });
  }
  var label = [
    el.getAttribute("aria-label") || "",
    el.getAttribute("title") || "",
    el.getAttribute("data-testid") || "",
    String(el.innerText || "").slice(0, 80)
  ].filter(function (part) {
    return part.length > 0;
  }).join(" ");
  return JSON.stringify({ ok: true, found: true, tag: el.tagName.toLowerCase(), label: label });
}
