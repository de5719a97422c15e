#pragma once

namespace quorvex {

// The interactive application in the terminal: takes over the terminal, launches the
// application (on the main menu, or as the launch arguments ask) with the terminal's event loop
// as its main loop, and runs it until the user quits. Answers the process's exit status: 2 for
// unsound launch arguments, 1 when there is no terminal to run in.
int runTerminalApplication(int argc, char** argv);

} // namespace quorvex
