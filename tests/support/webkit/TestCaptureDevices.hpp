#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace vorn::test {

// Lets the view's pages use the engine's own test cameras and microphones in place of real ones. Other tests
// take the shared display's focus at any time, so the engine's rule that only a focused page may ask for a
// device (its own, not the application's) is off as well.
void useTestCaptureDevices(WebKitWebView* view);

}  // namespace vorn::test
