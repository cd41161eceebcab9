// Runs inside the page's module before the game starts: its arguments, the settings the page's
// own address gives, the save folder kept in IndexedDB, and the automation bridge.
Module['arguments'] = ['--assets', '/assets', '--data-dir', '/save'];
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  // The subset font ships in the preloaded package; the world clock reads this server's Date.
  ENV['TAPMARCH_FONT'] = '/assets/Fonts/tapmarch.ttf';
  ENV['TAPMARCH_NTP_SERVER_URL'] = new URL('.', location.href).href;
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  // The saves of earlier visits are in memory before the game reads anything.
  addRunDependency('tapmarch-saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('tapmarch: the saved game could not be read from the browser storage', error);
    if (!FS.analyzePath('/save/AssetBundles/Version.xml').exists) tapmarchPrefetchBundles();
    removeRunDependency('tapmarch-saves');
  });
}]);

// A first start (no bundles stored yet): the bundles the version check is about to copy one by one
// are fetched now, all at once, while the module starts. The game takes each from here instead of
// waiting a round trip for it (platform/web/HttpClient.cpp); one not here yet it fetches itself.
Module['tapmarchPrefetched'] = {};
function tapmarchPrefetchBundles() {
  fetch('assets/AssetBundles/Version.xml').then(function (answer) { return answer.ok ? answer.text() : ''; }).then(function (text) {
    var patches = new DOMParser().parseFromString(text, 'application/xml').getElementsByTagName('Patches');
    Array.prototype.forEach.call(patches, function (patch) {
      var name = patch.getAttribute('Name');
      fetch('assets/AssetBundles/' + encodeURIComponent(name)).then(function (answer) {
        return answer.ok ? answer.arrayBuffer() : null;
      }).then(function (bytes) {
        if (bytes) Module['tapmarchPrefetched']['/assets/AssetBundles/' + name] = new Uint8Array(bytes);
      }).catch(function () {});
    });
  }).catch(function () {});
}

// One copy to IndexedDB at a time; a request during one starts another when it ends, so the
// last commit always reaches the storage. A copy reads the files after it has listed them, so a
// temporary file the game removed meanwhile fails it: it is tried again (a few times in a row).
var tapmarchSyncing = false;
var tapmarchSyncAgain = false;
var tapmarchSyncFailures = 0;
Module['tapmarchSyncStorage'] = function () {
  if (tapmarchSyncing) {
    tapmarchSyncAgain = true;
    return;
  }
  tapmarchSyncing = true;
  FS.syncfs(false, function (error) {
    tapmarchSyncing = false;
    if (error) {
      tapmarchSyncFailures++;
      if (tapmarchSyncFailures <= 3) tapmarchSyncAgain = true;
      else console.error('tapmarch: saving to the browser storage failed', error);
    } else {
      tapmarchSyncFailures = 0;
    }
    if (tapmarchSyncAgain) {
      tapmarchSyncAgain = false;
      setTimeout(Module['tapmarchSyncStorage'], 0);
    }
  });
};
// True while a commit is still on its way to IndexedDB.
Module['tapmarchStorageBusy'] = function () { return tapmarchSyncing || tapmarchSyncAgain; };

// The automation channel of docs/automation.md: a command object (or its JSON) in, the answer out.
window['tapmarch'] = function (command) {
  var line = typeof command === 'string' ? command : JSON.stringify(command);
  return JSON.parse(Module['ccall']('tapmarch_automation', 'string', ['string'], [line]));
};

// Sound may start only on a user's gesture, and a touch's start is none (its end is): SDL's own
// resume listens to touchstart, so the page resumes it on the gestures that count.
['touchend', 'mouseup', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context && context.state === 'suspended') context.resume();
  }, true);
});

// A hidden page gets no animation frames, so the game hears of it at once and saves then.
document.addEventListener('visibilitychange', function () {
  if (Module['calledRun']) Module['ccall']('tapmarch_page_visible', null, ['number'], [document.hidden ? 0 : 1]);
});
