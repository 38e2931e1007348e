// The JavaScript half of the web backend (linked with --js-library): browser storage, the
// page's device kind, the URL opener (the one way the game reaches window.open), and the
// page's own screens. The page (web/site/page.js) provides Module.yandrelPage with started(),
// ended() and failed().

mergeInto(LibraryManager.library, {
  $YandrelWeb: {
    syncing: false,
    syncAgain: false,
    syncFailed: false,
    keepAsked: false,
    keepRefused: false,
    audioStarted: false,
    // The look of the page's copies of the game's texts and buttons: out of sight, but in the
    // accessibility tree; a copied button that has the keyboard's focus shows its ring over
    // the canvas.
    styleAdded: false,
    addStyle: function () {
      if (YandrelWeb.styleAdded) return;
      YandrelWeb.styleAdded = true;
      var style = document.createElement('style');
      style.textContent =
        '.yandrel-offscreen{position:absolute;width:1px;height:1px;overflow:hidden;' +
        'clip-path:inset(50%);white-space:nowrap;}' +
        '.yandrel-mirror{position:absolute;left:0;top:0;width:0;height:0;}' +
        '.yandrel-mirror button{position:absolute;margin:0;padding:0;border:0;background:transparent;' +
        'color:transparent;font-size:1px;pointer-events:none;}' +
        '.yandrel-mirror button:focus-visible{outline:3px solid #e8b04b;outline-offset:2px;}';
      document.head.appendChild(style);
    },
    page: function (what) {
      var page = Module['yandrelPage'];
      return page && typeof page[what] === 'function' ? page[what].bind(page) : function () {};
    },
    describe: function (error) {
      if (!error) return 'unknown error';
      if (error.message) return error.message;
      if (error.target && error.target.error) return String(error.target.error);
      return String(error);
    },
  },

  // IndexedDB -> memory, once at start-up; the game boots only when this worked.
  yandrel_storage_mount__deps: ['$YandrelWeb', '$FS', '$IDBFS'],
  yandrel_storage_mount: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    var fail = function (error) {
      var text = 'Your saved game could not be loaded from this browser\'s storage (' +
                 YandrelWeb.describe(error) + '). The game was not started, so nothing was overwritten.';
      console.error('Yandrel: ' + text);
      YandrelWeb.page('failed')('Saved game unavailable', text);
      _yandrel_web_storage_ready(0);
    };
    try {
      FS.mkdir(path);
      FS.mount(IDBFS, {}, path);
    } catch (error) {
      fail(error);
      return;
    }
    FS.syncfs(true, function (error) {
      if (error) fail(error);
      else _yandrel_web_storage_ready(1);
    });
  },

  // Memory -> IndexedDB after every write. A write during a copy is copied once it is done,
  // so two copies never run at once and the last write always arrives.
  yandrel_storage_sync__deps: ['$YandrelWeb', '$FS'],
  yandrel_storage_sync: function () {
    if (YandrelWeb.syncing) {
      YandrelWeb.syncAgain = true;
      return;
    }
    YandrelWeb.syncing = true;
    Module['storageSyncing'] = true;
    FS.syncfs(false, function (error) {
      YandrelWeb.syncing = false;
      Module['storageSyncing'] = YandrelWeb.syncAgain;
      YandrelWeb.syncFailed = !!error;
      if (error) {
        console.error('Yandrel: the saved game could not be written to browser storage: ' +
                      YandrelWeb.describe(error));
      } else {
        Module['storageWrites'] = (Module['storageWrites'] || 0) + 1;
        console.log('Yandrel: saved to browser storage');
      }
      if (YandrelWeb.syncAgain) {
        YandrelWeb.syncAgain = false;
        _yandrel_storage_sync();
      }
    });
  },

  // Whether a copy to IndexedDB is under way or asked for: a deletion the player asked for has
  // reached the browser's storage once this is 0.
  yandrel_storage_busy__deps: ['$YandrelWeb'],
  yandrel_storage_busy: function () {
    return YandrelWeb.syncing || YandrelWeb.syncAgain ? 1 : 0;
  },

  // Whether the last finished copy to IndexedDB failed: a save is done only when it did not.
  yandrel_storage_failed__deps: ['$YandrelWeb'],
  yandrel_storage_failed: function () {
    return YandrelWeb.syncFailed ? 1 : 0;
  },

  // After the player's first save: asks the browser, once a page, to keep the site's storage
  // rather than clear it when space runs low or the site has not been visited for a while.
  yandrel_storage_ask_keep__deps: ['$YandrelWeb'],
  yandrel_storage_ask_keep: function () {
    if (YandrelWeb.keepAsked) return;
    YandrelWeb.keepAsked = true;
    var storage = navigator.storage;
    if (!storage || typeof storage.persist !== 'function') {
      YandrelWeb.keepRefused = true;
      return;
    }
    storage.persist().then(function (kept) {
      YandrelWeb.keepRefused = !kept;
      Module['storageKept'] = !!kept;
      console.log('Yandrel: the browser ' + (kept ? 'keeps' : 'may clear') + ' this site\'s storage');
    }, function () {
      YandrelWeb.keepRefused = true;
    });
  },

  yandrel_storage_keep_refused__deps: ['$YandrelWeb'],
  yandrel_storage_keep_refused: function () {
    return YandrelWeb.keepRefused ? 1 : 0;
  },

  // A report sent while the page hides: fetch with keepalive, which the browser finishes even
  // when the page goes (the body must stay under its 64 KiB keepalive limit). The answer, if
  // the page is still there, goes back to the transport as (id, status), 0 for no answer.
  yandrel_fetch_keepalive: function (id, urlPtr, contentTypePtr, bodyPtr, bodyLength) {
    var url = UTF8ToString(urlPtr);
    var contentType = UTF8ToString(contentTypePtr);
    var body = HEAPU8.slice(bodyPtr, bodyPtr + bodyLength);
    var done = function (status) {
      if (typeof _yandrel_web_keepalive_done === 'function') _yandrel_web_keepalive_done(id, status);
    };
    try {
      fetch(url, { method: 'POST', headers: { 'Content-Type': contentType }, body: body, keepalive: true })
        .then(function (response) { done(response.status); }, function () { done(0); });
    } catch (error) {
      done(0);
    }
  },

  // Copies a text to the clipboard. The game calls it in the frame after the player's click,
  // inside the browser's short allowance for a gesture; without the clipboard interface (an
  // address that is not secure) a selected hidden text area is copied the old way.
  yandrel_page_copy_text: function (textPtr) {
    var text = UTF8ToString(textPtr);
    var oldWay = function () {
      var area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.style.position = 'fixed';
      area.style.opacity = '0';
      document.body.appendChild(area);
      area.select();
      var done = false;
      try {
        done = document.execCommand('copy');
      } catch (error) {
        done = false;
      }
      document.body.removeChild(area);
      return done;
    };
    if (navigator.clipboard && typeof navigator.clipboard.writeText === 'function') {
      navigator.clipboard.writeText(text).then(function () {}, function () { oldWay(); });
      return 1;
    }
    return oldWay() ? 1 : 0;
  },

  // The one text field of the game as a real input element laid over the canvas at the
  // field's place (canvas pixels, y down), so that a phone brings up its keyboard and paste,
  // selection and editing are the browser's. Its text reaches the game through
  // yandrel_page_text_field_take.
  yandrel_page_text_field_open__deps: ['$YandrelWeb'],
  yandrel_page_text_field_open: function (x, y, width, height, textPtr) {
    var canvas = document.getElementById('canvas');
    var field = YandrelWeb.textField;
    if (!field) {
      field = document.createElement('input');
      field.type = 'text';
      field.id = 'yandrel-text-field';
      field.setAttribute('autocomplete', 'off');
      field.setAttribute('autocapitalize', 'off');
      field.setAttribute('autocorrect', 'off');
      field.setAttribute('spellcheck', 'false');
      field.addEventListener('input', function () { YandrelWeb.textFieldChanged = true; });
      field.addEventListener('keydown', function (event) {
        if (event.key === 'Enter') YandrelWeb.textFieldSubmitted = true;
        event.stopPropagation();
      });
      YandrelWeb.textField = field;
      document.body.appendChild(field);
    }
    var box = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 1, height: 1 };
    var scale = canvas && canvas.width ? box.width / canvas.width : 1;
    field.style.position = 'fixed';
    field.style.left = (box.left + x * scale) + 'px';
    field.style.top = (box.top + y * scale) + 'px';
    field.style.width = (width * scale) + 'px';
    field.style.height = (height * scale) + 'px';
    field.style.fontSize = Math.max(16, height * scale * 0.45) + 'px';
    field.style.boxSizing = 'border-box';
    field.style.zIndex = '10';
    field.value = UTF8ToString(textPtr);
    field.style.display = 'block';
    YandrelWeb.textFieldChanged = false;
    YandrelWeb.textFieldSubmitted = false;
    field.focus();
  },

  yandrel_page_text_field_close__deps: ['$YandrelWeb'],
  yandrel_page_text_field_close: function () {
    var field = YandrelWeb.textField;
    if (!field) return;
    field.blur();
    field.style.display = 'none';
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.focus();
  },

  // 1: the text changed (copied into the buffer), 2: Enter was pressed; each reported once.
  yandrel_page_text_field_take__deps: ['$YandrelWeb'],
  yandrel_page_text_field_take: function (buffer, size) {
    var field = YandrelWeb.textField;
    if (!field) return 0;
    var flags = (YandrelWeb.textFieldChanged ? 1 : 0) | (YandrelWeb.textFieldSubmitted ? 2 : 0);
    if (flags & 1) stringToUTF8(field.value, buffer, size);
    YandrelWeb.textFieldChanged = false;
    YandrelWeb.textFieldSubmitted = false;
    return flags;
  },

  yandrel_page_text_field_focused__deps: ['$YandrelWeb'],
  yandrel_page_text_field_focused: function () {
    var field = YandrelWeb.textField;
    return field && document.activeElement === field ? 1 : 0;
  },

  // A phone or tablet: the main pointer is coarse and the screen takes touches.
  yandrel_page_touch_first: function () {
    var coarse = typeof window.matchMedia === 'function' && window.matchMedia('(pointer: coarse)').matches;
    var touch = (navigator.maxTouchPoints || 0) > 0 || 'ontouchstart' in window;
    return coarse && touch ? 1 : 0;
  },

  // Opens an address in a new browser window. The address reaches window.open as a string
  // value, never as script text, and only an http or https address is opened: the game checks
  // that before it calls, and the page checks again with the browser's own address parser.
  // A relative address (one of the game's documents, "docs/privacy.sk.html") is resolved
  // against the page's own address and must stay on the page's own site.
  yandrel_page_open_url: function (urlPtr) {
    var text = UTF8ToString(urlPtr);
    var address;
    try {
      address = new URL(text);
    } catch (error) {
      address = null;
      if (/^[A-Za-z0-9_-][A-Za-z0-9._\/-]*$/.test(text)) {
        try {
          address = new URL(text, window.location.href);
          if (address.origin !== new URL(window.location.href).origin) address = null;
        } catch (error2) {
          address = null;
        }
      }
    }
    if (!address || (address.protocol !== 'http:' && address.protocol !== 'https:')) {
      console.warn('Yandrel: refused to open an address that is not http or https');
      return 0;
    }
    window.open(address.href, '_blank', 'noopener');
    return 1;
  },

  // While the game keeps it (a level is on screen), the page holds one history entry of its
  // own: the browser's back, a phone's back gesture, takes that entry, which the game gets as
  // the back key, and the entry is pushed again while the game still keeps it. Outside levels
  // the entry is taken away, so back leaves the page as usual. Changes are reconciled once
  // the game's frame is over, so a level that ends as the next one starts moves nothing.
  yandrel_page_keep_back_entry__deps: ['$YandrelWeb'],
  yandrel_page_keep_back_entry: function (keep) {
    var state = YandrelWeb.backEntry;
    if (!state) {
      state = YandrelWeb.backEntry = { wanted: false, pushed: false, leaving: false, scheduled: false };
      var reconcile = function () {
        state.scheduled = false;
        if (state.leaving) return;
        if (state.wanted && !state.pushed) {
          history.pushState({ yandrelBackEntry: true }, '');
          state.pushed = true;
        } else if (!state.wanted && state.pushed) {
          state.leaving = true;
          history.back();
        }
      };
      state.schedule = function () {
        if (state.scheduled) return;
        state.scheduled = true;
        setTimeout(reconcile, 0);
      };
      window.addEventListener('popstate', function () {
        if (!state.pushed) return;
        state.pushed = false;
        if (state.leaving) {
          state.leaving = false;
        } else if (typeof _yandrel_web_back_key === 'function') {
          _yandrel_web_back_key();
        }
        state.schedule();
      });
    }
    state.wanted = !!keep;
    state.schedule();
  },

  // Browsers keep audio silent until the user touches the page; the first tap, click or key
  // resumes every audio context the game has made.
  yandrel_page_watch_gestures__deps: ['$YandrelWeb'],
  yandrel_page_watch_gestures: function () {
    var events = ['touchstart', 'touchend', 'mousedown', 'keydown'];
    var start = function () {
      if (YandrelWeb.audioStarted) return;
      YandrelWeb.audioStarted = true;
      events.forEach(function (e) { window.removeEventListener(e, start, true); });
      var contexts = (Module['audioContexts'] || []).slice();
      if (typeof AL !== 'undefined' && AL.contexts) {
        for (var id in AL.contexts) {
          if (AL.contexts[id] && AL.contexts[id].audioCtx) contexts.push(AL.contexts[id].audioCtx);
        }
      }
      Module['audioStarted'] = true;
      console.log('Yandrel: audio started by the first gesture');
      contexts.forEach(function (context) {
        var report = function () { console.log('Yandrel: audio ' + context.state); };
        if (context.state === 'suspended') context.resume().then(report, report);
        else report();
      });
    };
    events.forEach(function (e) { window.addEventListener(e, start, true); });
  },

  // What the game says (engine/audio/Speech.cpp) reaches a screen reader through a live
  // region of the page, made on first use, and, when spoken text is on (`speak`), the browser's
  // own voice for the language, if it has one. A text said again is said again: the region is
  // emptied first, except for a queued one (a focus move after the text it follows).
  yandrel_page_announce__deps: ['$YandrelWeb'],
  yandrel_page_announce: function (languagePtr, textPtr, speak, queued) {
    var language = UTF8ToString(languagePtr);
    var text = UTF8ToString(textPtr);
    var region = YandrelWeb.liveRegion;
    if (!region) {
      region = YandrelWeb.liveRegion = document.createElement('div');
      region.id = 'yandrel-said';
      region.setAttribute('role', 'status');
      region.setAttribute('aria-live', 'polite');
      region.setAttribute('aria-atomic', 'true');
      region.className = 'yandrel-offscreen';
      YandrelWeb.addStyle();
      document.body.appendChild(region);
    }
    region.setAttribute('lang', language);
    if (!queued) region.textContent = '';
    var line = document.createElement('p');
    line.textContent = text;
    region.appendChild(line);
    var synthesis = window.speechSynthesis;
    if (!speak || !synthesis || typeof SpeechSynthesisUtterance === 'undefined') return;
    var voice = (synthesis.getVoices() || []).find(function (v) {
      return (v.lang || '').toLowerCase().split(/[-_]/)[0] === language;
    });
    if (!voice) return;
    if (!queued) synthesis.cancel();
    var utterance = new SpeechSynthesisUtterance(text);
    utterance.voice = voice;
    utterance.lang = voice.lang;
    synthesis.speak(utterance);
  },

  yandrel_page_speech_stop: function () {
    if (window.speechSynthesis) window.speechSynthesis.cancel();
  },

  // The buttons a tap could press now (engine/ui/PageMirror.cpp), one line each: label, then
  // x, y, width and height in window pixels from the bottom-left. Each becomes a real button
  // of the document over the canvas (invisible, and letting pointers through to the canvas),
  // which a screen reader lists and the keyboard reaches; pressing it presses the game's.
  yandrel_page_mirror__deps: ['$YandrelWeb'],
  yandrel_page_mirror: function (listPtr) {
    var list = UTF8ToString(listPtr);
    var group = YandrelWeb.mirror;
    if (!group) {
      group = YandrelWeb.mirror = document.createElement('div');
      group.id = 'yandrel-controls';
      group.setAttribute('role', 'group');
      group.setAttribute('aria-label', 'Yandrel');
      group.className = 'yandrel-mirror';
      YandrelWeb.addStyle();
      document.body.appendChild(group);
    }
    var canvas = Module['canvas'];
    var box = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 1, height: 1 };
    var scale = canvas && canvas.width ? box.width / canvas.width : 1;
    var focused = document.activeElement && group.contains(document.activeElement) ?
      document.activeElement.getAttribute('aria-label') : null;
    group.textContent = '';
    list.split('\n').forEach(function (row, index) {
      if (!row) return;
      var cells = row.split('\t');
      var button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('aria-label', cells[0]);
      button.textContent = cells[0];
      var x = Number(cells[1]), y = Number(cells[2]), w = Number(cells[3]), h = Number(cells[4]);
      var height = canvas ? canvas.height : 0;
      button.style.left = (box.left + window.scrollX + x * scale) + 'px';
      button.style.top = (box.top + window.scrollY + (height - y - h) * scale) + 'px';
      button.style.width = (w * scale) + 'px';
      button.style.height = (h * scale) + 'px';
      var press = function (event) {
        event.preventDefault();
        _yandrel_web_press_button(index);
      };
      button.addEventListener('click', press);
      // The game's own key handler takes Enter and Space from the window (and keeps the
      // browser from clicking with them): the focused button takes them first.
      button.addEventListener('keydown', function (event) {
        if (event.key !== 'Enter' && event.key !== ' ') return;
        event.stopPropagation();
        press(event);
      });
      group.appendChild(button);
      if (focused !== null && cells[0] === focused) button.focus();
    });
  },

  // The first frame drawn: the loading screen gives way to the canvas.
  yandrel_page_started__deps: ['$YandrelWeb'],
  yandrel_page_started: function () {
    YandrelWeb.page('started')();
  },

  // The first frame with something in it (the first screen), from the start of the page.
  yandrel_page_first_frame: function () {
    var ms = performance.now();
    Module['firstFrameMs'] = ms;
    console.log('Yandrel: first frame after ' + ms.toFixed(0) + ' ms');
  },

  yandrel_page_ended__deps: ['$YandrelWeb'],
  yandrel_page_ended: function (exitCode, messagePtr) {
    var message = UTF8ToString(messagePtr);
    Module['exitCode'] = exitCode;
    console.log('yandrel: exit code ' + exitCode);
    YandrelWeb.page('ended')(exitCode, message);
  },
});
