#pragma once

#include <QApplication>

// The chart tests paint widgets: one QApplication for the test program.
inline void EnsureGui()
{
    static int argc = 1;
    static char name[] = "graph_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}
