// Gives the page window.CallBridge (the name is set by the program): method
// calls, events and queries over Qt WebChannel, and the page's draggable
// regions. Wrapped in a function by the program; "return" leaves it.
  var bridgeName = /*BRIDGE_NAME*/null;
  if (window[bridgeName]) return;
  var host = null, waiting = [], listeners = {}, queries = {}, nextQuery = 1;
  function whenReady(fn) { if (host) fn(); else waiting.push(fn); }
  function listFor(name) { return listeners.hasOwnProperty(name) ? listeners[name] : (listeners[name] = []); }
  var bridge = {
    invokeMethod: function (method) {
      var args = Array.prototype.slice.call(arguments, 1);
      whenReady(function () { host.invoke(String(method), args); });
    },
    addEventListener: function (name, listener) {
      if (typeof listener === "function" && listFor(String(name)).indexOf(listener) < 0)
        listFor(String(name)).push(listener);
    },
    removeEventListener: function (name, listener) {
      var list = listFor(String(name)), i = list.indexOf(listener);
      if (i >= 0) list.splice(i, 1);
    },
    query: function (q) {
      q = q || {};
      var id = nextQuery++;
      queries[id] = q;
      whenReady(function () { host.query(id, String(q.request === undefined ? "" : q.request)); });
      return id;
    }
  };
  Object.freeze(bridge);
  Object.defineProperty(window, bridgeName, { value: bridge, writable: false, configurable: false });

  function regionOf(el) {
    var v = "";
    try { v = getComputedStyle(el).getPropertyValue("-webkit-app-region"); } catch (e) {}
    if (!v || v === "none") v = el.getAttribute("data-app-region") || "";
    return v.trim();
  }
  var lastRegions = "";
  function reportRegions() {
    if (!host || !document.body) return;
    var drag = [], noDrag = [];
    var all = document.body.getElementsByTagName("*");
    for (var i = 0; i < all.length; ++i) {
      var kind = regionOf(all[i]);
      if (kind !== "drag" && kind !== "no-drag") continue;
      var r = all[i].getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) continue;
      (kind === "drag" ? drag : noDrag).push([r.left, r.top, r.width, r.height]);
    }
    var text = JSON.stringify([drag, noDrag]);
    if (text === lastRegions) return;
    lastRegions = text;
    host.regions(drag, noDrag);
  }
  var regionTimer = null;
  function scheduleRegions() {
    if (regionTimer !== null) return;
    regionTimer = setTimeout(function () { regionTimer = null; reportRegions(); }, 50);
  }

  function connect() {
    if (!(window.qt && window.qt.webChannelTransport)) { setTimeout(connect, 10); return; }
    new QWebChannel(window.qt.webChannelTransport, function (channel) {
      host = channel.objects[bridgeName];
      if (!host) return;
      host.eventRaised.connect(function (name, args) {
        listFor(name).slice().forEach(function (listener) {
          try { listener.apply(window, args || []); } catch (e) { console.error(e); }
        });
      });
      host.queryAnswered.connect(function (id, success, response, error) {
        var q = queries[id];
        if (!q) return;
        delete queries[id];
        try {
          if (success) { if (typeof q.onSuccess === "function") q.onSuccess(response); }
          else if (typeof q.onFailure === "function") q.onFailure(error, response);
        } catch (e) { console.error(e); }
      });
      var now = waiting; waiting = [];
      now.forEach(function (fn) { fn(); });
      // The events the program kept for the page go once the page's own
      // scripts (inline, deferred, modules) have run and registered their
      // listeners: the channel can come up before the page has been read.
      if (document.readyState === "loading")
        document.addEventListener("DOMContentLoaded", function () { host.ready(); });
      else
        host.ready();
      scheduleRegions();
      new MutationObserver(scheduleRegions).observe(document, { subtree: true, childList: true, attributes: true });
      window.addEventListener("resize", scheduleRegions);
      window.addEventListener("scroll", scheduleRegions, true);
    });
  }
  connect();
