// Writes a draft into a field or message composer; it never presses a key or submits.
/* exported vornAgentFill */
/* global findEl, showHighlightRing */
function vornAgentFill(TARGET, VALUE, BADGE) {
  var COMPOSERS = [
    'footer [contenteditable="true"][role="textbox"]',
    '[data-testid="conversation-compose-box-input"]',
    "#editable-message-text",
    '[role="textbox"][contenteditable="true"]',
    "textarea",
    'input[type="text"]',
    'input[type="search"]'
  ];

  function findComposer() {
    var el = findEl(TARGET);
    for (var i = 0; !el && i < COMPOSERS.length; i++) {
      el = document.querySelector(COMPOSERS[i]);
    }
    return el;
  }

  var el = findComposer();
  if (!el) {
    return JSON.stringify({ ok: false, error: "Input element not found: " + TARGET });
  }
  try {
    el.scrollIntoView({ behavior: "instant", block: "center" });
  } catch (e) {}
  try {
    el.focus();
  } catch (e) {}
  showHighlightRing(el, BADGE || "Draft");

  var tag = el.tagName.toLowerCase();
  if (el.isContentEditable) {
    try {
      var range = document.createRange();
      range.selectNodeContents(el);
      var selection = window.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      if (!document.execCommand("insertText", false, VALUE)) {
        el.textContent = VALUE;
        el.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText", data: VALUE }));
      }
    } catch (e) {
      el.textContent = VALUE;
      el.dispatchEvent(new Event("input", { bubbles: true }));
    }
    return JSON.stringify({ ok: true, mode: "contenteditable", length: VALUE.length });
  }
  if (tag === "input" || tag === "textarea") {
    // The prototype's own setter, so frameworks that watch the instance's setter see a change.
    var proto = tag === "textarea" ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    var descriptor = Object.getOwnPropertyDescriptor(proto, "value");
    if (descriptor && descriptor.set) {
      descriptor.set.call(el, VALUE);
    } else {
      el.value = VALUE;
    }
    el.dispatchEvent(new Event("input", { bubbles: true }));
    el.dispatchEvent(new Event("change", { bubbles: true }));
    return JSON.stringify({ ok: true, mode: tag, length: VALUE.length });
  }
  return JSON.stringify({ ok: false, error: "Target is not an editable field (" + tag + ")" });
}
