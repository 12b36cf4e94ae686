#pragma once

#include "common/controls/modal_seam.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace controlstest {

// The process's widget application (offscreen under ctest).
QApplication &App();

// Answers every message box with OK and keeps its text.
class MessageBoxes
{
public:
    MessageBoxes();
    ~MessageBoxes();
    QStringList texts;
};

// A test with the plug-ins' SNMP session running on this thread, a fresh
// data folder, and message boxes answered.
class PluginSessionTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    awtest::TempHome home;
    MessageBoxes boxes;
};

} // namespace controlstest
