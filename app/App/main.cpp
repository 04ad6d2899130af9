/*
 * Passes the command line straight to the application's own entry point.
 */
#include "app/App/VornKavoMain.hpp"

int main(int argc, char** argv) { return vorn::VornKavoMain::main(argc, argv); }
