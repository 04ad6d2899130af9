// What a target resolves to, so the host can judge a click before it runs.
/* exported vornAgentInspect */
/* global findEl */
function vornAgentInspect(TARGET) {
  var el = findEl(TARGET);
  if (!el) {
    return JSON.stringify({ ok: false, found: false, label: "" });
  }
  // A button often names itself alike in several places ("Send" as its aria-label and its text):
  // a part whose words the label already holds adds nothing.
  var label = "";
  [
    el.getAttribute("aria-label") || "",
    el.getAttribute("title") || "",
    el.getAttribute("data-testid") || "",
    String(el.innerText || "").slice(0, 80)
  ].forEach(function (raw) {
    var part = raw.replace(/\s+/g, " ").trim();
    if (!part || (" " + label.toLowerCase() + " ").indexOf(" " + part.toLowerCase() + " ") >= 0) {
      return;
    }
    label = label ? label + " " + part : part;
  });
  return JSON.stringify({ ok: true, found: true, tag: el.tagName.toLowerCase(), label: label });
}
