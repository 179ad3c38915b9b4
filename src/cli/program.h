#pragma once

namespace trivert {

// The whole program, as main() hands it over: with no argument the dialogue
// on the native platform (which ends the process itself), else the command
// line answered on the batch platform, which never touches the terminal.
// Returns the exit status.
int run_program(int argc, char** argv);

}  // namespace trivert
