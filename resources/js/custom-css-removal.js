// Takes away the style element of the service's custom CSS (custom-css.js), if the page has one.
(function () {
  var old = document.getElementById("__vornKavoCustomCSS");
  if (old) {
    old.remove();
  }
})
