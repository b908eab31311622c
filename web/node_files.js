// Under node the game's files (the .wasm and the packed assets) are found
// beside this script, from whatever folder it is started.
if (typeof process === 'object' && typeof __dirname === 'string' && typeof window === 'undefined') {
  var Module = typeof Module !== 'undefined' ? Module : {};
  Module.locateFile = Module.locateFile || function (path) { return require('path').join(__dirname, path); };
}
