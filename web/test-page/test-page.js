// The test entry page's half (build-web/site-test/test-page.js, served at /test/ beside the
// site, never part of it): the browser tests and authors start the real build with any of the
// game's options and with play-through scripts and content packs. The page itself
// (site-test/index.html) is the site's index.html with its base one folder up, so that every
// file of the build comes from the site; what is the test page's own is under test/.
//
// Page parameters: ?script=playthroughs/startup.yscript runs that script (fetched from the test
// folder, so fixtures/NAME.yscript is a browser test's own); every other ?name=value becomes
// "--name value" (?device=handheld, ?log-level=debug, ?trace-events, ?seed=1, ...); ?pack=NAME
// (repeatable) loads test/packs/NAME.js and .data before the game starts, another story or
// test content, chosen with ?content=/packs/NAME.
(function () {
  'use strict';

  const HERE = 'test/';

  window.YandrelTestPage = {
    // { args, loaders, locateFile, preRun(Module) } for page.js, or null after fail() when a
    // parameter cannot be used.
    setup(params, fail) {
      const args = [];
      for (const [name, value] of params) {
        if (name === 'script' || name === 'pack') continue;
        if (!/^[a-z][a-z0-9-]*$/.test(name)) {
          console.warn('yandrel: page parameter "' + name + '" ignored');
          continue;
        }
        args.push('--' + name);
        if (value !== '') args.push(value);
      }

      // A script is fetched now and put into the game's file system under its own name
      // before main() runs.
      const scriptName = params.get('script');
      let script = null;
      if (scriptName !== null) {
        if (!/^[A-Za-z0-9_./-]+$/.test(scriptName) || scriptName.includes('..') || scriptName.startsWith('/')) {
          fail('Bad script name', 'The script "' + scriptName + '" must be a path in the test folder.');
          console.log('yandrel: exit code 2');
          return null;
        }
        script = fetch(HERE + scriptName, { cache: 'no-store' }).then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.text();
        });
        script.catch(() => {});  // reported in preRun, where the game waits for it
        args.push('--script', '/' + scriptName);
      }

      const packs = params.getAll('pack');
      if (packs.some((name) => !/^[a-z0-9-]+$/.test(name))) {
        fail('Bad content pack', 'Content pack names are lower-case letters, digits and dashes.');
        console.log('yandrel: exit code 2');
        return null;
      }

      return {
        args,
        loaders: packs.map((name) => HERE + 'packs/' + name + '.js'),
        locateFile: (file) => (packs.includes(file.replace(/\.data$/, '')) ? HERE + 'packs/' + file : file),
        preRun(Module) {
          if (!script) return;
          Module.addRunDependency('script');
          script.then((text) => {
            let folder = '';
            for (const part of scriptName.split('/').slice(0, -1)) {
              folder += '/' + part;
              try { Module.FS.mkdir(folder); } catch (error) { /* already there */ }
            }
            Module.FS.writeFile('/' + scriptName, text);
            Module.removeRunDependency('script');
          }).catch((error) => {
            fail('The script could not be loaded', scriptName + ': ' + (error.message || error));
            console.log('yandrel: exit code 1');
          });
        },
      };
    },
  };
})();
