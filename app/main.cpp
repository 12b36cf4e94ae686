/*
 * Builds the Qt application and returns RunAirwarden's result as the exit code.
 */
#include "app/program_run.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return RunAirwarden(application);
}
