(function () {
  'use strict';
  function text(v) { return typeof v === 'string' ? v.trim() : ''; }
  function host(v) { try { return new URL(text(v)).host; } catch (e) { return ''; } }
  function show(which, on) {
    var parts = document.querySelectorAll('[data-when="' + which + '"]');
    for (var i = 0; i < parts.length; i++) parts[i].hidden = !on;
  }
  function fill(settings, known) {
    var s = settings && typeof settings === 'object' ? settings : {};
    var a = s.analytics || {}, f = s.activation || {}, c = s.controller || {};
    var analytics = a.configured === true || (text(a.token) !== '' && text(a.url) !== '');
    var activation = f.configured === true ||
      (text(f.app_id) !== '' && text(f.app_access_token) !== '' && text(f.url) !== '');
    var values = {
      'analytics.receiver': text(a.receiver) || host(a.url),
      'analytics.address': host(a.url),
      'activation.receiver': text(f.receiver) || host(f.url),
      'activation.address': host(f.url),
      'controller.name': text(c.name),
      'controller.contact': text(c.contact)
    };
    var fields = document.querySelectorAll('[data-fill]');
    for (var i = 0; i < fields.length; i++) {
      var value = values[fields[i].getAttribute('data-fill')];
      if (value) fields[i].textContent = value;
    }
    show('unknown', !known);
    show('analytics', analytics || !known);
    show('no-analytics', known && !analytics);
    show('activation', activation || !known);
    show('no-activation', known && !activation);
    show('sends', analytics || activation || !known);
    show('sends-nothing', known && !analytics && !activation);
    show('controller', values['controller.name'] !== '');
    show('no-controller', values['controller.name'] === '');
    document.documentElement.setAttribute('data-settings', known ? 'read' : 'unknown');
  }
  if (location.protocol === 'http:' || location.protocol === 'https:') {
    fetch('../analytics-settings.json', { cache: 'no-store' }).then(function (response) {
      if (response.status === 404) return {};
      if (!response.ok) throw new Error('no settings');
      return response.json();
    }).then(function (s) { fill(s, true); }, function () { fill({}, false); });
  } else {
    var script = document.createElement('script');
    script.src = 'deployment.js';
    script.onload = function () { fill(window.yandrelDeployment, true); };
    script.onerror = function () { fill({}, true); };
    document.head.appendChild(script);
  }
})();
