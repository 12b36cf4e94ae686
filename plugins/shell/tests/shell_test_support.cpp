#include "plugins/shell/tests/shell_test_support.h"

#include "common/nv_exception.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace shelltest {

QApplication &App()
{
    static int argc = 1;
    static char name[] = "plugin_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return *qobject_cast<QApplication *>(QCoreApplication::instance());
}

namespace {

class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { App(); }
};
const auto *g_environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

int FakeDeviceList::AddRow(const QString &ip, const QString &model, const QString &mac,
                           const QString &mask, bool selected)
{
    Row row;
    row.cells[0] = ip;
    row.cells[1] = model;
    row.cells[2] = mac;
    row.cells[3] = mask;
    row.selected = selected;
    rows.append(row);
    return int(rows.size()) - 1;
}

QString FakeDeviceList::ItemText(int row, int column) const
{
    return row >= 0 && row < rows.size() ? rows[row].cells.value(column) : QString();
}

void FakeDeviceList::SetItemText(int row, int column, const QString &text)
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].cells.size())
        return;
    rows[row].cells[column] = text;
    if (column == 7)
        rows[row].statuses << text;
}

bool FakeDeviceList::IsRowSelected(int row) const
{
    return row >= 0 && row < rows.size() && rows[row].selected;
}

Failure FailureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const CNVException &e) {
        return {e.GetCode(), e.GetErrorText()};
    }
    return {};
}

} // namespace shelltest
