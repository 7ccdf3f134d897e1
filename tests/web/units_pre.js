// The tests under node see the settings they are run with that the game reads.
Module['preRun'] = [function() {
  for (const name of ['GEMDRAW_DATA', 'TZ']) {
    if (process.env[name]) ENV[name] = process.env[name];
  }
}];
