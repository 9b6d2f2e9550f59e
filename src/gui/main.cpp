/*
 * Starts the program by handing the command line to Run_Application.
 */
#include "gui/shell/application.h"

int main(int argc, char** argv) { return cfq::gui::Run_Application(argc, argv); }
