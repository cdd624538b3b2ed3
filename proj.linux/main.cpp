/*
 * Hands the command line to DesktopApp::run and returns its exit code.
 */
#include "DesktopApp.h"

int main(int argc, char** argv) { return DesktopApp::run(argc, argv); }
