#pragma once

// The game's parts that the frame reaches only through its own interfaces:
// the screen of every model number (`ModelTable`) and the ranking made at the
// start of a game (`GameStart::setRankingLoad`). `installGameParts` puts them
// in place; call it before the controller opens its first screen
// (`AppDelegate` does). Calling it again installs the same parts; rows a test
// put in with `ModelTable::setTestRow` still win.
void installGameParts();
