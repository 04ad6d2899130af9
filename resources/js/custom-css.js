// Puts the service's custom CSS into one style element, replacing an earlier one.
(function (css) {
  var old = document.getElementById("__vornKavoCustomCSS");
  if (old) {
    old.remove();
  }
  var style = document.createElement("style");
  style.id = "__vornKavoCustomCSS";
  style.textContent = css;
  (document.head || document.documentElement).appendChild(style);
})
