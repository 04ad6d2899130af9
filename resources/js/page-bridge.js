// Document-start script of every service page: reports title, app badge, audio, web
// notifications and the first paint to the host, and applies the service's mute flag. The host calls this function
// once with JSON literals; the secret stays in this closure so other frames cannot forge messages.
(function (initiallyMuted, preferDarkColorScheme, handlerName, secret) {
  if (window.__vornKavoInstalled) {
    return;
  }
  window.__vornKavoInstalled = true;
  window.__vornKavoMuted = initiallyMuted;

  function postToNative(payload) {
    try {
      if (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[handlerName]) {
        payload.secret = secret;
        window.webkit.messageHandlers[handlerName].postMessage(payload);
      }
    } catch (e) {}
  }

  if (preferDarkColorScheme) {
    try {
      var meta = document.createElement("meta");
      meta.name = "color-scheme";
      meta.content = "dark";
      (document.head || document.documentElement).appendChild(meta);
    } catch (e) {}
  }

  try {
    if (typeof navigator !== "undefined") {
      navigator.setAppBadge = function (contents) {
        var count = 0;
        var flag = false;
        if (contents === undefined) {
          flag = true;
        } else {
          var n = Number(contents);
          if (!isNaN(n) && n > 0) {
            count = Math.min(9999, Math.floor(n));
          }
        }
        postToNative({ type: "appBadge", count: count, hasFlag: flag });
        return Promise.resolve();
      };
      navigator.clearAppBadge = function () {
        postToNative({ type: "appBadge", count: 0, hasFlag: false });
        return Promise.resolve();
      };
    }
  } catch (e) {}

  function VornKavoNotification(title, options) {
    options = options || {};
    this.title = title ? String(title) : "";
    this.body = options.body ? String(options.body) : "";
    this.tag = options.tag ? String(options.tag) : "";
    this.icon = options.icon ? String(options.icon) : "";
    this.silent = !!options.silent;
    this.onclick = null;
    this.onclose = null;
    this.onerror = null;
    this.onshow = null;
    postToNative({
      type: "notification",
      title: this.title.slice(0, 240),
      body: this.body.slice(0, 600),
      tag: this.tag.slice(0, 120),
      silent: this.silent
    });
    var self = this;
    setTimeout(function () {
      try {
        if (typeof self.onshow === "function") {
          self.onshow(new Event("show"));
        }
      } catch (e) {}
    }, 0);
  }
  VornKavoNotification.permission = "granted";
  VornKavoNotification.maxActions = 0;
  VornKavoNotification.requestPermission = function (callback) {
    try {
      if (typeof callback === "function") {
        callback("granted");
      }
    } catch (e) {}
    return Promise.resolve("granted");
  };
  VornKavoNotification.prototype.close = function () {
    try {
      if (typeof this.onclose === "function") {
        this.onclose(new Event("close"));
      }
    } catch (e) {}
  };
  VornKavoNotification.prototype.addEventListener = function () {};
  VornKavoNotification.prototype.removeEventListener = function () {};
  VornKavoNotification.prototype.dispatchEvent = function () {
    return true;
  };
  try {
    Object.defineProperty(window, "Notification", {
      value: VornKavoNotification,
      writable: true,
      configurable: true
    });
  } catch (e) {
    window.Notification = VornKavoNotification;
  }

  function applyMuteToMediaElements() {
    try {
      var muted = !!window.__vornKavoMuted;
      document.querySelectorAll("audio, video").forEach(function (el) {
        el.muted = muted;
      });
    } catch (e) {}
  }
  window.__vornKavoSetMuted = function (flag) {
    window.__vornKavoMuted = !!flag;
    applyMuteToMediaElements();
  };
  try {
    if (typeof HTMLMediaElement !== "undefined" &&
        typeof HTMLMediaElement.prototype.play === "function") {
      var pagePlay = HTMLMediaElement.prototype.play;
      HTMLMediaElement.prototype.play = function () {
        try {
          if (window.__vornKavoMuted) {
            this.muted = true;
          }
          postToNative({ type: "audioState", playing: !this.muted });
        } catch (e) {}
        return pagePlay.apply(this, arguments);
      };
    }
  } catch (e) {}

  var lastSentTitle = null;
  var pendingTitleTimer = null;
  function emitTitleNow() {
    var title = String(document.title || "");
    if (title === lastSentTitle) {
      return;
    }
    lastSentTitle = title;
    postToNative({
      type: "title",
      title: title.slice(0, 300),
      url: String(window.location.href || "").slice(0, 1000)
    });
  }
  function scheduleTitleEmit() {
    if (pendingTitleTimer !== null) {
      clearTimeout(pendingTitleTimer);
    }
    pendingTitleTimer = setTimeout(function () {
      pendingTitleTimer = null;
      emitTitleNow();
    }, 120);
  }
  function attachTitleObserver() {
    emitTitleNow();
    applyMuteToMediaElements();
    var root = document.head || document.documentElement;
    if (!root) {
      return;
    }
    var observer = new MutationObserver(scheduleTitleEmit);
    var titleElement = document.querySelector("title");
    if (titleElement) {
      observer.observe(titleElement, { childList: true, characterData: true, subtree: true });
    }
    observer.observe(root, { childList: true });
  }
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", attachTitleObserver, { once: true });
  } else {
    attachTitleObserver();
  }
  window.addEventListener("load", scheduleTitleEmit, { once: true });

  // The host shows its loading sign until the page first paints something.
  try {
    if (typeof PerformanceObserver !== "undefined" && PerformanceObserver.supportedEntryTypes &&
        PerformanceObserver.supportedEntryTypes.indexOf("paint") !== -1) {
      var paintObserver = new PerformanceObserver(function (entries) {
        if (entries.getEntriesByName("first-contentful-paint").length === 0) {
          return;
        }
        paintObserver.disconnect();
        postToNative({ type: "firstPaint" });
      });
      paintObserver.observe({ type: "paint", buffered: true });
    }
  } catch (e) {}
})
