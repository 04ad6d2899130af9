// Preloaded into the application by bench/exit-handlers.py: its end through _Exit runs the exit
// handlers of the process's libraries first, as a return from main would, so the benchmark can set
// the two side by side.
#include <stdlib.h>

void _Exit(int status) { exit(status); }
