// Clears the selection a search in the page leaves on its last match.
(function () {
  if (window.getSelection) {
    window.getSelection().removeAllRanges();
  }
})
