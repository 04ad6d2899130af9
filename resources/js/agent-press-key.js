// Sends one key to the focused element as keydown, keypress and keyup.
/* exported vornAgentPressKey */
function vornAgentPressKey(KEY) {
  var target = document.activeElement || document.body;
  ["keydown", "keypress", "keyup"].forEach(function (type) {
    target.dispatchEvent(new KeyboardEvent(type, { key: KEY, code: KEY, bubbles: true, cancelable: true }));
  });
  return JSON.stringify({ ok: true, key: KEY });
}
