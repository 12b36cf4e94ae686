#pragma once

// The TRX-5720 window opened through the plug-in's exports against one
// simulated device in the test's own device network (10.77.1.1), and what
// the page tests ask of it: pages by title, fields by name, the status
// pane, the wait dialog, the simulator's set record and pictures.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/settings_page.h"
#include "platform/ftp_server.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trx5720/tests/trx5720_test_support.h"
#include "tests/support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolBox>

namespace trxtest {

constexpr char kDevice[] = "10.77.1.1";
// Status, Basic and Home folders of the bar.
constexpr int kHomeFolder = 0;
constexpr int kBasicFolder = 1;
constexpr int kStatusFolder = 4;

class Trx5720Pages : public DeviceTest
{
protected:
    explicit Trx5720Pages(Build build = Build::Shipped) : DeviceTest(1, build) {}

    void ConfigureSimulator() override { options.firstAddress = QLatin1String(kDevice); }
    void SetUp() override
    {
        DeviceTest::SetUp();
        SetSnmp(Device());
    }
    void TearDown() override
    {
        if (sim) {
            sim->SetReplyDelay(Device(), 0);
            sim->Up(Device());
        }
        if (frame)
            WaitFor([this] { return !AnyBusy(); }, 20000);
        Api().exit();
        awtest::DrainEvents();
        DeviceTest::TearDown();
    }
    static QString Device() { return QLatin1String(kDevice); }

    // Opens the window over the host (lending it `server`, if any); with
    // `settle`, waits for its first reads.
    bool Open(bool settle = true, CFTPServer *server = nullptr)
    {
        if (Api().init("", 0, 0, server) != 0 || Api().setAsIndividual() != 0 || Api().show() != 0)
            return false;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
                frame = qobject_cast<QMainWindow *>(widget);
        }
        return frame && (!settle || WaitFor([this] { return !AnyBusy(); }, 20000));
    }

    bool AnyBusy() const
    {
        for (CSettingsPage *page : frame->findChildren<CSettingsPage *>()) {
            if (page->IsBusy())
                return true;
        }
        return false;
    }
    bool Settle(int ms = 20000) { return WaitFor([this] { return !AnyBusy(); }, ms); }

    CSettingsPage *Page(const QString &title) const { return frame->findChild<CSettingsPage *>(title); }
    template <class T = QWidget> T *Field(const QString &page, const char *name) const
    {
        return Page(page)->findChild<T *>(QLatin1String(name));
    }
    QString Text(const QString &page, const char *name) const { return Field<QLabel>(page, name)->text(); }
    QString Status() const { return frame->statusBar()->currentMessage(); }

    // Clicks the bar item of that text in the folder, as the mouse would.
    bool Choose(int folder, const QString &item)
    {
        auto *bar = frame->findChild<QToolBox *>();
        bar->setCurrentIndex(folder);
        auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
        QApplication::processEvents();
        const QList<QListWidgetItem *> items = list ? list->findItems(item, Qt::MatchExactly) : QList<QListWidgetItem *>();
        if (items.isEmpty())
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        return true;
    }
    void Click(const QString &page, const char *button) { Field<QPushButton>(page, button)->click(); }

    QDialog *WaitDialog() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("waitDialog") && widget->isVisible())
                return qobject_cast<QDialog *>(widget);
        }
        return nullptr;
    }
    // The sets the device took, as "OID=VALUE" each, by request.
    QList<QStringList> SetRequests()
    {
        QList<QStringList> requests;
        int last = 0;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (requests.isEmpty() || set.request != last)
                requests.append(QStringList());
            last = set.request;
            requests.last() << set.oid + u'=' + set.value;
        }
        return requests;
    }
    // Invokes a no-argument accessor of the window's joined values.
    template <class T> T Joined(const char *method) const
    {
        T value{};
        QObject *sources = frame->findChild<QObject *>(QStringLiteral("pageSources"));
        EXPECT_NE(sources, nullptr);
        if (sources) {
            EXPECT_TRUE(QMetaObject::invokeMethod(sources, method,
                                                  QReturnArgument<T>(QMetaType::fromType<T>().name(), value)));
        }
        return value;
    }

    // What `page` shows: the text or choice of each label, edit, list box
    // and check box the user can see, in the page's order.
    static QStringList Shown(QWidget *page)
    {
        QStringList shown;
        for (QWidget *widget : page->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(page))
                continue;
            const QString name = widget->objectName() + u'=';
            if (auto *label = qobject_cast<QLabel *>(widget))
                shown << name + label->text();
            else if (auto *edit = qobject_cast<QLineEdit *>(widget))
                shown << name + edit->text();
            else if (auto *combo = qobject_cast<QComboBox *>(widget))
                shown << name + combo->currentText();
            else if (auto *box = qobject_cast<QAbstractButton *>(widget); box && box->isCheckable())
                shown << name + (box->isChecked() ? u'1' : u'0');
        }
        return shown;
    }

    // A list whose columns fit it: no scroll bar sideways, the header to
    // the list's edge, every heading whole, and the values of each column
    // but the last (which takes the room the others leave) whole.
    static void ExpectColumnsFit(QTableView *list)
    {
        QHeaderView *header = list->horizontalHeader();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible())
            << "columns " << header->length() << " in " << list->viewport()->width();
        EXPECT_EQ(header->length(), list->viewport()->width());
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const std::string heading = list->model()->headerData(column, Qt::Horizontal).toString().toStdString();
            EXPECT_LE(header->sectionSizeHint(column), header->sectionSize(column))
                << "column " << column << " \"" << heading << "\": heading cut";
            if (column < header->count() - 1) {
                EXPECT_LE(static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(column),
                          header->sectionSize(column))
                    << "column " << column << " \"" << heading << "\": values cut";
            }
        }
    }

    void Grab(QWidget *widget, const QString &name)
    {
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        // The picture shows the page as the user sees it: laid out again
        // up to the window after the last change (each level's request is
        // posted by the one below it).
        constexpr int kLayoutLevels = 4;
        for (int level = 0; level < kLayoutLevels; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(widget->grab().save(folder + u'/' + name));
    }

    QPointer<QMainWindow> frame;
    shelltest::AnsweredBoxes boxes;
};

} // namespace trxtest
