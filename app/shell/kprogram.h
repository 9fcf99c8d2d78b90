#pragma once

#include <functional>

class core;

// The program from its command line to the end of its event loop. `started`
// runs once the final initialisation has shown the window and loaded the
// plug-ins (benchmarks look at the window there); the program passes none.
int runProgram(int argc, char* argv[], const std::function<void(core*)>& started = {});
