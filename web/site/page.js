// The page that hosts the game: checks for WebGL2, shows the loading screen while the wasm and
// the packed content download, turns page parameters into the game's command line, fetches a
// play-through script named by ?script=, and shows the game's closing and error messages.
//
// Page parameters: ?script=playthroughs/startup.yscript runs that script beside the build;
// every other ?name=value becomes "--name value" (?device=handheld, ?log-level=debug,
// ?trace-events, ?seed=1, ...); ?pack=NAME loads a content pack (see below).
(function () {
  'use strict';

  const loading = document.getElementById('loading');
  const barFill = document.getElementById('bar-fill');
  const bar = loading.querySelector('.bar');
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');

  const progress = { wasm: [0, 0], data: [0, 0] };

  // One bar for both downloads; `text` replaces the percentage once they are done.
  function showProgress(text) {
    const done = progress.wasm[0] + progress.data[0];
    const total = progress.wasm[1] + progress.data[1];
    const share = total > 0 ? Math.min(1, done / total) : 0;
    barFill.style.width = (share * 100).toFixed(1) + '%';
    bar.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    status.textContent = text || 'Downloading the game… ' + Math.round(share * 100) + '%';
  }

  function showNotice(kind, title, text, detail, button) {
    document.getElementById('notice-title').textContent = title;
    document.getElementById('notice-text').textContent = text;
    document.getElementById('notice-detail').textContent = detail || '';
    const again = document.getElementById('notice-button');
    again.classList.toggle('hidden', !button);
    again.onclick = () => location.reload();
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
  const params = new URLSearchParams(location.search);
  const args = [];
  for (const [name, value] of params) {
    if (name === 'script') continue;
    if (!/^[a-z][a-z0-9-]*$/.test(name)) {
      console.warn('yandrel: page parameter "' + name + '" ignored');
      continue;
    }
    args.push('--' + name);
    if (value !== '') args.push(value);
  }

  // A script is a file beside the build; it is fetched now and put into the game's file
  // system under the same name before main() runs.
  const scriptName = params.get('script');
  let script = null;
  if (scriptName !== null) {
    if (!/^[A-Za-z0-9_./-]+$/.test(scriptName) || scriptName.includes('..') || scriptName.startsWith('/')) {
      fail('Bad script name', 'The script "' + scriptName + '" must be a path beside the game.');
      console.log('yandrel: exit code 2');
      return;
    }
    script = fetch(scriptName, { cache: 'no-store' }).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.text();
    });
    script.catch(() => {});  // reported in preRun, where the game waits for it
    args.push('--script', '/' + scriptName);
  }

  // The settings of the analytics and the app activation are a file beside the page
  // (analytics-settings.json, shipped empty: docs/ANALYTICS.md); the game reads it from its
  // file system, where it is put before main() runs. Without it both stay off.
  const reportingSettings = fetch('analytics-settings.json', { cache: 'no-store' })
    .then((response) => (response.ok ? response.text() : null))
    .catch(() => null);

  // Content packs (?pack=NAME, repeatable) are loaded from packs/NAME.js and packs/NAME.data
  // before the game starts: another story or test content, chosen with ?content=/packs/NAME.
  const packs = params.getAll('pack');
  if (packs.some((name) => !/^[a-z0-9-]+$/.test(name))) {
    fail('Bad content pack', 'Content pack names are lower-case letters, digits and dashes.');
    console.log('yandrel: exit code 2');
    return;
  }
  for (let i = args.indexOf('--pack'); i >= 0; i = args.indexOf('--pack')) args.splice(i, 2);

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
    const reader = response.body.getReader();
    const bytes = new Uint8Array(length);
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > bytes.length) throw new Error(url + ': longer than announced');
      bytes.set(value, at);
      at += value.length;
      progress[slot][0] = at;
      showProgress();
    }
    return bytes.subarray(0, at);
  }

  const Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    pageFunctions: ['open'],
    locateFile: (file) => (packs.includes(file.replace(/\.data$/, '')) ? 'packs/' + file : file),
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
    // Once nothing is missing the game starts by reading the saved game from the browser.
    monitorRunDependencies(left) {
      if (left === 0) showProgress('Loading your saved game…');
    },

    preRun: [function () {
      Module.addRunDependency('analytics-settings');
      reportingSettings.then((text) => {
        if (text !== null) {
          try { Module.FS.mkdir('/page'); } catch (error) { /* already there */ }
          Module.FS.writeFile('/page/analytics-settings.json', text);
        }
        Module.removeRunDependency('analytics-settings');
      });
    }, function () {
      if (!script) return;
      Module.addRunDependency('script');
      script.then((text) => {
        const parts = scriptName.split('/');
        let folder = '';
        for (const part of parts.slice(0, -1)) {
          folder += '/' + part;
          try { Module.FS.mkdir(folder); } catch (error) { /* already there */ }
        }
        Module.FS.writeFile('/' + scriptName, text);
        Module.removeRunDependency('script');
      }).catch((error) => {
        fail('The script could not be loaded', scriptName + ': ' + (error.message || error));
        console.log('yandrel: exit code 1');
      });
    }],

    onAbort(what) {
      fail('The game stopped', 'Something went wrong inside the game (' + what + ').');
    },

    // Called by the web backend (engine/platform/web/yandrel_web.js).
    yandrelPage: {
      started() {
        showProgress('Ready');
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

  showProgress();
  // Packs first: each adds its files to the game's file system before main() runs.
  const scripts = packs.map((name) => 'packs/' + name + '.js').concat(['yandrel.js']);
  (function loadNext() {
    const loader = document.createElement('script');
    loader.src = scripts.shift();
    loader.onload = () => { if (scripts.length) loadNext(); };
    loader.onerror = () => fail('The game could not be loaded', loader.src + ' did not arrive. Check the connection and reload.');
    document.body.appendChild(loader);
  })();
})();
