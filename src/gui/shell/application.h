#pragma once

namespace cfq::gui {

// Start-up of the configurator: state, catalog, main window, event loop.
int Run_Application(int argc, char** argv);

}  // namespace cfq::gui
