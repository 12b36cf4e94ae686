#pragma once

#include <functional>

class QApplication;

// Each area of the program registers its views, commands and toolbar
// (app/core/frame_areas.h); before the main frame is made.
void RegisterProgramAreas();

// The whole program on its application object: its options (--unattended,
// --quit-when-shown), the areas registered with the frame, start-up, the
// event loop, the end a termination signal asks for, and the shut-down in
// its order. Returns the exit code. `whenShown`, when given, runs once in
// the event loop after the main window has been shown (the suite's
// integration tests drive the program from there).
int RunAirwarden(QApplication &application, const std::function<void()> &whenShown = {});
