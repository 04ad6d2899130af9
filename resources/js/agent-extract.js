// The conversation's text, newest end kept when it is longer than MAX.
/* exported vornAgentExtract */
/* global pageTextWithoutRing */
function vornAgentExtract(MAX) {
  var root = document.querySelector('#main, main, [role="main"], .messages-layout, ' +
    '[data-testid="conversation-panel-messages"]') || document.body;
  var text = pageTextWithoutRing(root).split(/[\r\n]+/).map(function (line) {
    return line.replace(/\s+/g, " ").trim();
  }).filter(function (line) {
    return line.length > 0;
  }).join("\n");
  if (text.length > MAX) {
    text = text.slice(text.length - MAX);
  }
  return JSON.stringify({
    ok: true,
    title: String(document.title || ""),
    url: String(window.location.href || ""),
    text: text
  });
}
