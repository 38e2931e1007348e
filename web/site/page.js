// The page that hosts the game: checks for WebGL2, shows the loading screen (in the saved
// profile's language) while the wasm and the packed content download, turns the page
// parameters a player may give into the game's command line, shows the game's closing and
// error messages, offers the session's recording as a bug report (F8, or the link on the
// closing and error screens), and installs the service worker for offline play.
//
// Page parameters: only ?device=desktop or ?device=handheld (for a screen whose input the
// browser misjudges: a laptop with a touch screen, a tablet with a mouse), as "--device KIND".
// Anything else is ignored with a warning, since a link must never drive a player's game on
// their own storage. The test page (web/test-page/, built into build-web/site-test, never
// part of the site) sets window.YandrelTestPage before this file runs; it takes every
// parameter as an option and adds play-through scripts and content packs.
(function () {
  'use strict';

  const loading = document.getElementById('loading');
  const barFill = document.getElementById('bar-fill');
  const bar = loading.querySelector('.bar');
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');

  const tagline = loading.querySelector('.tagline');

  const progress = { wasm: [0, 0], data: [0, 0] };

  // The loading screen in the language of the saved profile (profile.js reads it before the
  // game starts); without one it has no words at all, only the bar and its percentage. It says
  // "saved game" only when the profile holds one.
  const loadingTexts = {
    sk: {
      tagline: 'príbeh, ktorý sa odvíja rozhodnutie za rozhodnutím',
      downloading: (percent) => 'Sťahuje sa hra… ' + percent + ' %',
      savedGame: 'Načítava sa tvoja uložená hra…',
      starting: 'Hra sa spúšťa…',
      ready: 'Hotovo',
    },
    cs: {
      tagline: 'příběh, který se odvíjí rozhodnutí za rozhodnutím',
      downloading: (percent) => 'Stahuje se hra… ' + percent + ' %',
      savedGame: 'Načítá se tvoje uložená hra…',
      starting: 'Hra se spouští…',
      ready: 'Hotovo',
    },
    en: {
      tagline: 'a story told one decision at a time',
      downloading: (percent) => 'Downloading the game… ' + percent + '%',
      savedGame: 'Loading your saved game…',
      starting: 'Starting the game…',
      ready: 'Ready',
    },
  };
  const neutralTexts = { tagline: '', downloading: (percent) => percent + '%', savedGame: '', starting: '', ready: '' };
  let texts = neutralTexts;
  let savedGame = false;
  // The step the status line shows once the downloads are done: 'starting', then 'ready'.
  let step = null;
  // The game has shown its first frame (and so has a recording to offer as a bug report).
  let gameStarted = false;

  function useProfile(profile) {
    const language = profile && profile.language;
    texts = loadingTexts[language] || neutralTexts;
    savedGame = !!(profile && profile.savedGame);
    if (texts !== neutralTexts) document.documentElement.lang = language;
    tagline.textContent = texts.tagline;
    showProgress();
    loading.classList.remove('unread');
  }

  // One bar for both downloads; then the step's text replaces the percentage.
  function showProgress() {
    const done = progress.wasm[0] + progress.data[0];
    const total = progress.wasm[1] + progress.data[1];
    const share = step ? 1 : total > 0 ? Math.min(1, done / total) : 0;
    barFill.style.width = (share * 100).toFixed(1) + '%';
    bar.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    if (step === 'starting') status.textContent = savedGame ? texts.savedGame : texts.starting;
    else if (step === 'ready') status.textContent = texts.ready;
    else status.textContent = texts.downloading(Math.round(share * 100));
  }

  function showNotice(kind, title, text, detail, button) {
    document.getElementById('notice-title').textContent = title;
    document.getElementById('notice-text').textContent = text;
    document.getElementById('notice-detail').textContent = detail || '';
    const again = document.getElementById('notice-button');
    again.classList.toggle('hidden', !button);
    again.onclick = () => location.reload();
    // Once the game has run, what it recorded is there to save, however it ended.
    const report = document.getElementById('notice-report');
    report.classList.toggle('hidden', !gameStarted);
    report.onclick = saveReport;
    notice.classList.toggle('error', kind === 'error');
    notice.classList.remove('hidden');
    loading.classList.add('hidden');
  }

  // The game's log lines begin with their level ("[warning] Audio: ..."); each goes to the
  // console method of that level, so that only errors are shown as errors and debug lines stay
  // under the console's verbose level. Other lines on the error stream (a failed script check,
  // a bad page parameter, the runtime's own reports) are errors.
  const consoleMethodOfLevel = { error: 'error', warning: 'warn', info: 'info', debug: 'debug' };
  function printErr(text) {
    const level = /^\[(error|warning|info|debug)\] /.exec(text);
    console[level ? consoleMethodOfLevel[level[1]] : 'error'](text);
  }

  function fail(title, text) {
    console.error('yandrel: ' + title + ': ' + text);
    showNotice('error', title, text, '', true);
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (error) {
      return false;
    }
  }

  if (!hasWebGL2()) {
    showNotice('error', 'WebGL2 is missing',
      'Yandrel draws with WebGL2, which this browser does not offer or has switched off. ' +
      'Try a current Chrome, Firefox, Safari or Edge, or turn on hardware acceleration.', '', false);
    console.error('yandrel: this browser has no WebGL2; the game was not loaded');
    return;
  }

  // ---- page parameters -> command line
  const PLAYER_OPTIONS = { device: /^(desktop|handheld)$/ };
  function playerSetup(params) {
    const args = [];
    for (const [name, value] of params) {
      if (Object.prototype.hasOwnProperty.call(PLAYER_OPTIONS, name) && PLAYER_OPTIONS[name].test(value)) {
        args.push('--' + name, value);
      } else {
        console.warn('yandrel: page parameter "' + name + '" ignored');
      }
    }
    return { args, loaders: [], locateFile: (file) => file, preRun() {} };
  }
  const testPage = window.YandrelTestPage || null;
  const setup = (testPage ? testPage.setup : playerSetup)(new URLSearchParams(location.search), fail);
  if (!setup) return;

  // The settings of the analytics and the app activation are a file beside the page
  // (analytics-settings.json, shipped empty: docs/ANALYTICS.md); the game reads it from its
  // file system, where it is put before main() runs. Without it both stay off.
  const reportingSettings = fetch('analytics-settings.json', { cache: 'no-store' })
    .then((response) => (response.ok ? response.text() : null))
    .catch(() => null);

  // ---- the profile, read while the game downloads, so that the loading screen speaks from
  // its first word; a storage that does not answer in time leaves it without words.
  let profileRead = false;
  const profile = Promise.race([
    window.YandrelProfile ? window.YandrelProfile.load() : null,
    new Promise((resolve) => setTimeout(resolve, 1500, null)),
  ]).then(useProfile, () => useProfile(null)).then(() => { profileRead = true; });

  // ---- the wasm, fetched here so that the bar shows its progress too
  async function fetchWithProgress(url, slot) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const length = Number(response.headers.get('Content-Length')) || 0;
    progress[slot][1] = length;
    if (!response.body || !length) {
      const bytes = await response.arrayBuffer();
      progress[slot] = [bytes.byteLength, bytes.byteLength];
      return bytes;
    }
    // A server that compresses announces the compressed length, so the bytes that arrive
    // (decompressed) may be more: the bar then counts up to its end and waits there.
    const reader = response.body.getReader();
    const chunks = [];
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      at += value.length;
      progress[slot][0] = Math.min(at, length);
      showProgress();
    }
    const bytes = new Uint8Array(at);
    let offset = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, offset);
      offset += chunk.length;
    }
    return bytes;
  }

  const Module = {
    canvas: document.getElementById('canvas'),
    arguments: setup.args,
    locateFile: setup.locateFile,
    print: (text) => console.log(text),
    printErr,

    instantiateWasm(imports, receive) {
      fetchWithProgress('yandrel.wasm', 'wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((error) => fail('The game could not be loaded', String(error.message || error)));
      return {};
    },

    // Emscripten reports the packed content as "Downloading data... (done/total)"; its other
    // messages ("Running...") say less than ours.
    setStatus(text) {
      const match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (match) {
        progress.data = [Number(match[1]), Number(match[2])];
        showProgress();
      }
    },
    // Once nothing is missing the game starts (and reads its profile from the browser).
    monitorRunDependencies(left) {
      if (left === 0) {
        step = 'starting';
        showProgress();
      }
    },

    preRun: [function () {
      // The game starts (and opens its storage) only once the page has read the profile.
      if (!profileRead) {
        Module.addRunDependency('profile');
        profile.then(() => Module.removeRunDependency('profile'));
      }
      Module.addRunDependency('analytics-settings');
      reportingSettings.then((text) => {
        if (text !== null) {
          try { Module.FS.mkdir('/page'); } catch (error) { /* already there */ }
          Module.FS.writeFile('/page/analytics-settings.json', text);
        }
        Module.removeRunDependency('analytics-settings');
      });
    }, function () {
      setup.preRun(Module);
    }],

    onAbort(what) {
      fail('The game stopped', 'Something went wrong inside the game (' + what + ').');
    },

    // Called by the web backend (engine/platform/web/yandrel_web.js).
    yandrelPage: {
      started() {
        gameStarted = true;
        step = 'ready';
        showProgress();
        installForOffline();
        loading.classList.add('fading');
        setTimeout(() => loading.classList.add('hidden'), 450);
      },
      ended(exitCode, message) {
        if (exitCode === 0) {
          showNotice('info', 'Thank you for playing', 'The game has ended. You can close this tab now.', '', true);
        } else {
          showNotice('error', 'The game has stopped', message || 'The game stopped with an error.',
            'Exit code ' + exitCode, true);
        }
      },
      failed(title, text) {
        showNotice('error', title, text, '', true);
      },
    },
  };
  window.Module = Module;

  // ---- bug reports: the game keeps this session's recording and log in memory (a replay of
  // it shows what went wrong); F8, or the link on the closing and error screens, downloads
  // them as one file. No control lies over the canvas, so none covers a button of the game.
  function saveReport() {
    let bytes = null;
    try {
      if (Module._yandrel_web_write_report && Module._yandrel_web_write_report() >= 0) {
        bytes = Module.FS.readFile('/run-recording/report.yscript');
      }
    } catch (error) {
      console.warn('Yandrel: the bug report could not be made: ' + (error.message || error));
    }
    if (!bytes) {
      console.warn('Yandrel: there is no recording of this session to save');
      return;
    }
    const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'yandrel-report-' + stamp + '.yscript';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    console.log('Yandrel: the bug report is saved as ' + link.download);
  }
  // Before the game's own key handling, which would keep the key from the page.
  window.addEventListener('keydown', (event) => {
    if (event.key !== 'F8') return;
    event.preventDefault();
    event.stopPropagation();
    if (gameStarted) saveReport();
  }, true);

  // ---- offline play: the service worker (sw.js) keeps this build in a cache of its own.
  // It is installed once the game runs, so that it never competes with the first download.
  // A page that came from one build's cache while the site has a newer one sees the new
  // worker take over: before the game has started the page reloads, so that every file of
  // this load is of one build; once it runs, the new build waits for the next load.
  const worker = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
  if (worker && worker.controller) {
    worker.addEventListener('controllerchange', () => {
      if (!gameStarted) location.reload();
      else console.log('Yandrel: a new version of the game is ready; it starts on the next load');
    });
  }
  function installForOffline() {
    if (!worker) return;
    const cachedBuild = !!worker.controller;
    worker.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
      // This load came from the cache: the site may have a new build by now (offline, the
      // question fails and the cached build plays on).
      if (cachedBuild) registration.update().catch(() => console.log('Yandrel: could not look for a new version now'));
      // The packs of the levels and comics not kept yet, in the background (sw.js).
      worker.ready.then((ready) => { if (ready.active) ready.active.postMessage('fetch-packs'); });
    }, (error) => console.warn('Yandrel: the game cannot be kept for offline play: ' + (error.message || error)));
  }

  // The test page's loaders (content packs) first: each adds its files to the game's file
  // system before main() runs.
  const scripts = setup.loaders.concat(['yandrel.js']);
  function loadNext() {
    const loader = document.createElement('script');
    loader.src = scripts.shift();
    loader.onload = () => { if (scripts.length) loadNext(); };
    loader.onerror = () => fail('The game could not be loaded', loader.src + ' did not arrive. Check the connection and reload.');
    document.body.appendChild(loader);
  }

  showProgress();
  loadNext();
})();
