// Answers whether the focused element is a message composer (a multi-line text field or
// editable content), where Enter sends: the agent driver gates Enter there like a Send click.
(() => {
  let el = document.activeElement;
  // Follow focus into open shadow roots and same-origin frames.
  for (;;) {
    if (el && el.shadowRoot && el.shadowRoot.activeElement) { el = el.shadowRoot.activeElement; continue; }
    if (el && (el.tagName === 'IFRAME' || el.tagName === 'FRAME')) {
      let inner = null;
      try { inner = el.contentDocument && el.contentDocument.activeElement; } catch (e) { inner = null; }
      if (inner && inner !== el.contentDocument.body) { el = inner; continue; }
    }
    break;
  }
  const composer = !!el && (el.tagName === 'TEXTAREA' || el.isContentEditable === true);
  return JSON.stringify({ ok: true, composer });
})()
