// Starting other programs from an argument vector (never through a shell, so no text of a file
// name or page can change what runs) and finding programs on the search path.
#pragma once
#include <string>
#include <vector>

namespace host {

// Runs the program argv[0] (searched on PATH when it holds no "/") with the arguments and waits
// for it to end. 0 when it ran (whatever it returned), else the system's error number.
int runProgramAndWait(const std::vector<std::string>& argv);

// Starts the program without waiting; false when it could not be started. Programs that have
// ended since are reaped at each call and by reapStartedPrograms().
bool startProgram(const std::vector<std::string>& argv);
void reapStartedPrograms();

// The full path of an executable `name` on PATH; "" when there is none.
std::string findProgramOnPath(const std::string& name);

} // namespace host
