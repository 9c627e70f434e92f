#pragma once
// velk's command-line options, which work without a display and before any window: --help and
// --restore FILE (restores the candidate's files from a backup when velk itself cannot start).

namespace app {

// Whether the arguments ask for a command-line action rather than the drill's windows.
bool isCommandLineRun(int argc, char **argv);

// Runs it with a QCoreApplication and returns the program's exit status.
int runCommandLine(int &argc, char **argv);

// The text of --help.
const char *commandLineHelp();

} // namespace app
