/*
 * Runs the real program against simulated access points and takes the guide's pictures of its
 * windows. Run prepares a temporary data folder, starts the simulator and writes the profile and
 * the database, and only then starts the program, whose callback walks through the views and
 * quits. The tables at the top are joined by index: radios, groups and stations name a device by
 * its place in kTourDevices, and m_devices keeps that order. A dialog's answer is registered with
 * m_stand before the command that opens it. A failed preparation ends the run; a failure in one
 * view goes to the album and the tour continues with the next.
 */
#include "program_tour.h"

#include "picture_kit.h"

#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/groups/left_tree_view.h"
#include "app/inventory/device_table_view.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_commands.h"
#include "app/inventory/up_firmware_dlg.h"
#include "app/monitoring/event_view.h"
#include "app/monitoring/general_form.h"
#include "app/program_run.h"
#include "app/reports/association_report.h"
#include "app/reports/syslog_report.h"
#include "app/topology/tool_tab_sdi_view.h"
#include "app/widgets/list_ctrl_ex.h"
#include "common/controls/settings_page.h"
#include "common/password_hash.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/app_paths.h"
#include "platform/message_window.h"
#include "platform/profile.h"
#include "tests/apsim/simulator_process.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>
#include <QTreeView>
#include <QTreeWidget>
#include <QUdpSocket>

#include <algorithm>
#include <memory>

namespace GuidePictures {

namespace {

// The simulated access points of the pictures: every model the program
// serves, named and placed as in a small office. The last one is switched
// off and known as silent (as an earlier poll left it), so the lists show a
// device that does not answer.
struct TourDevice
{
    // Besides naming the model to the simulator, its "TRV" prefix decides in StartSimulator which
    // devices have their client table cleared.
    const char *model;
    // The key by which StartSimulator matches a simulated device to its row, so it must be unique.
    // A loopback address also lets SendSysLogMessages send from it on this machine.
    const char *ip;
    // Goes into the simulator's device line without quotes, unlike the location, so the names here
    // hold no spaces.
    const char *name;
    const char *location;
};
// The order is part of the data: the tables below, the numbers written in the tour's methods and
// the database's device IDs (index + 1) rely on it. A row inserted in the middle shifts them all.
constexpr TourDevice kTourDevices[] = {
    {"TRV-4610", "127.1.0.1", "AP-Lobby", "Main lobby"},
    {"TRV-4610", "127.1.0.2", "AP-Reception", "Reception"},
    {"TRV-9150", "127.1.0.3", "AP-Cafeteria", "Cafeteria"},
    {"TRV-6830", "127.1.0.4", "AP-Meeting-1", "Meeting room 1"},
    {"TRV-6830", "127.1.0.5", "AP-Meeting-2", "Meeting room 2"},
    {"TRV-6840", "127.1.0.6", "AP-Store", "Store room"},
    {"TRX-5720", "127.1.0.7", "AP-Warehouse-1", "Warehouse"},
    {"TRX-5720", "127.1.0.8", "AP-Warehouse-2", "Warehouse"},
};
// AP-Warehouse-2 at 127.1.0.8. The index is used twice, to switch the device off in the simulator
// and to write it as inactive in the inventory, so both agree.
constexpr int kSilentDevice = 7;
// The device whose window is shown (a TRV-4610).
constexpr int kWindowDevice = 0;

// The radios' channels and names: radio 1 of a dual-band device is its
// 802.11a radio, radio 2 its 802.11g one; a one-radio device has radio 1.
struct TourRadio
{
    int device;
    int radio;
    int channel;
    const char *ssid;   // null: the device's own (the TRX-5720 names its SSIDs elsewhere)
};
// Device 7 has no row, as it is switched off before the radios are set. DeviceWindow waits for
// "Office-5G" on the Wireless page of device 0, so a new name here has to be changed there too.
constexpr TourRadio kTourRadios[] = {
    {0, 1, 36, "Office-5G"}, {0, 2, 1, "Office"},  {1, 1, 40, "Office-5G"}, {1, 2, 6, "Office"},
    {2, 1, 44, "Office-5G"}, {2, 2, 11, "Office"}, {3, 1, 48, "Office-5G"}, {3, 2, 1, "Office"},
    {4, 1, 36, "Office-5G"}, {4, 2, 6, "Office"},  {5, 1, 11, "Store"},     {6, 1, 6, nullptr},
};

// Groups of the inventory: category (bigGroupTable ID), name, description,
// members (indexes into kTourDevices).
struct TourGroup
{
    // Stored in the cFlag column of GroupTable.
    int category;
    const char *name;
    const char *description;
    QList<int> members;
};
// Built at the first call and kept, since the QList members rule out a constexpr table like the
// others. A device may be in several groups (3 and 4 are in two) or in none (2).
const QList<TourGroup> &TourGroups()
{
    // The position gives the GroupID: Head office 1, Warehouse 2, Sales 3. Head office has to stay
    // first, because Devices() chooses it by name but takes the expected row count, 4, from the
    // first entry.
    static const QList<TourGroup> groups = {
        {2, "Head office", "Ground and first floor", {0, 1, 3, 4}},
        {2, "Warehouse", "Store and loading bays", {5, 6, 7}},
        {3, "Sales", "Sales floor", {3, 4}},
    };
    return groups;
}

// Stations the access points report (a TRV-family device's client table),
// and one more of the TRX-5720.
struct TourStation
{
    int device;
    const char *mac;
    const char *band;
    int rssi;
};
// The TRX-5720 that reports one station besides.
constexpr int kTrxStationDevice = 6;
// Has to equal the number of "entries ... clients add" commands in StartSimulator, because the
// dashboard's expected total includes it.
constexpr int kTrxStations = 1;
// Eight rows, which with the one of the TRX-5720 make the 9 stations the dashboard waits for.
// Device 0 has three of them, the number the association report waits for.
constexpr TourStation kTourStations[] = {
    {0, "00A0C9A10001", "802.11g", -42}, {0, "00A0C9A10002", "802.11g", -57}, {0, "00A0C9A10003", "802.11a", -61},
    {1, "00A0C9A10004", "802.11g", -48}, {3, "00A0C9A10005", "802.11g", -52}, {3, "00A0C9A10006", "802.11a", -66},
    {4, "00A0C9A10007", "802.11g", -70}, {5, "00A0C9A10008", "802.11b", -63},
};

QString Text(const char *text)
{
    return QString::fromLatin1(text);
}

// Finds the open device window by its object name. Hidden windows are passed over, so one that is
// closed but not yet deleted counts as gone; DeviceWindow relies on that to see that it has
// closed.
QMainWindow *PluginWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
            return qobject_cast<QMainWindow *>(widget);
    }
    return nullptr;
}

// Whether a field or label of the shown page of `window` shows `text`.
bool ShowsText(QWidget *window, const QString &text)
{
    // findChildren goes through the whole widget tree, the pages behind the shown one included, so
    // visibility is what limits the search to the shown page. The whole text has to match, not a
    // part of it.
    for (auto *label : window->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    for (auto *edit : window->findChildren<QLineEdit *>()) {
        if (edit->isVisible() && edit->text() == text)
            return true;
    }
    // Only the chosen entry counts; a text that is merely among the box's other entries is not
    // shown.
    for (auto *box : window->findChildren<QComboBox *>()) {
        if (box->isVisible() && box->currentText() == text)
            return true;
    }
    return false;
}

// Whether the page the device window shows still reads from the device or
// writes to it.
bool PageBusy(QWidget *window)
{
    // A current page that is not a CSettingsPage does not decide, and with no such page the answer
    // is false. A wait for "not busy" therefore passes at once there, so it proves nothing about
    // the values on the page.
    for (auto *stack : window->findChildren<QStackedWidget *>(QStringLiteral("pageStack"))) {
        if (auto *page = qobject_cast<CSettingsPage *>(stack->currentWidget()))
            return page->IsBusy();
    }
    return false;
}

// Gives 0 for a null view or one without a model, so a wait can ask before the view is filled.
// Counts top-level rows only, not the children in a tree.
int Rows(const QAbstractItemView *view)
{
    return view && view->model() ? view->model()->rowCount() : 0;
}

// One run of the tour and what it needs: the folders, the simulator, the devices and the answers
// to dialogs. StartSimulator fills m_devices, which WriteInventory and the views' methods read by
// index, so it has to come first.
class ProgramTour
{
public:
    ProgramTour(QApplication &application, QString programFolder, Album &album)
        : m_application(application), m_programFolder(std::move(programFolder)), m_album(album)
    {
    }

    int Run();

private:
    bool StartSimulator();
    bool WriteProfile();
    bool WriteInventory();
    void Tour();
    void TakeLogin(QDialog *dialog);

    // Tour checks this once for null; the methods it calls use it without asking again.
    CMainFrame *Frame() const { return CAirwardenApp::Instance()->MainFrame(); }
    CLeftTreeView *Tree() const { return qobject_cast<CLeftTreeView *>(Frame()->Workspace()); }
    bool Choose(const QString &item);
    void Command(int id);

    void Dashboard();
    void Devices();
    void DeviceWindow();
    void DeviceDialogs();
    void Events();
    void Reports();
    void Topology();
    void Templates();
    void Administration();

    bool ClickPage(QMainWindow *window, const QString &folder, const QString &page);
    void SendSysLogMessages();

    QApplication &m_application;
    QString m_programFolder;
    Album &m_album;
    // The program's data folder, deleted with the tour unless Run is told to keep it.
    QTemporaryDir m_home;
    // Holds the tour's own files, the simulator's device list and the firmware file, apart from
    // the program's data.
    QTemporaryDir m_files;
    // Declared after m_files, so on an early return it is destroyed before the folder that holds
    // its device file.
    std::unique_ptr<apsim::SimulatorProcess> m_sim;
    // In the order of kTourDevices, so an index from the tables is valid here too.
    QList<apsim::SimulatedDevice> m_devices;
    Stand m_stand;
};

// Returns 1 when the preparation fails, otherwise the program's exit code. Failures seen during
// the tour are only in the album, so a 0 does not say that the pictures came out.
int ProgramTour::Run()
{
    if (!m_home.isValid() || !m_files.isValid()) {
        m_album.Fail(QStringLiteral("no temporary folder"));
        return 1;
    }
    // AW_GUIDE_PICTURES_KEEP keeps the program's data folder (its log, its
    // database) for a look at what went wrong.
    if (qEnvironmentVariableIsSet("AW_GUIDE_PICTURES_KEEP")) {
        m_home.setAutoRemove(false);
        std::fprintf(stderr, "aw_guide_pictures: the data folder is %s\n", qPrintable(m_home.path()));
    }
    // Set before the profile and the database are written, so that they and the program started
    // later use the same folder. The environment holds bytes, hence the file system's encoding.
    qputenv("AIRWARDEN_HOME", QFile::encodeName(m_home.path()));
    AppPaths::SetProgramFolder(m_programFolder);
    // The order counts, as WriteInventory reads the devices StartSimulator found. A step that
    // fails has already told the album why.
    if (!StartSimulator() || !WriteProfile() || !WriteInventory())
        return 1;
    // The log-in as the administrator types it.
    m_stand.Expect(QStringLiteral("LogIn"), [this](QDialog *dialog) {
        TakeLogin(dialog);
        // TakeLogin ends in accept() or reject(), so the dialog itself holds the answer to pass
        // on.
        return dialog->result();
    });
    // Tells a program that ended early with code 0, for example at the log-in, from one that was
    // really toured.
    bool toured = false;
    // Returns only when the program has ended, so the callback can refer to the local flag. The
    // quit at its end is what lets the program finish after the last picture.
    const int code = RunAirwarden(m_application, [this, &toured] {
        Tour();
        toured = true;
        QApplication::quit();
    });
    if (code != 0 || !toured)
        m_album.Fail(QStringLiteral("the program ended with code %1 before its windows were seen").arg(code));
    // A message box or a dialog nobody asked for is something gone wrong
    // that the pictures would not show.
    for (const QString &message : m_stand.Messages())
        m_album.Fail(QStringLiteral("the program said: %1").arg(message));
    // Kept apart from the messages: these are dialogs that no Expect call had announced.
    for (const QString &title : m_stand.Unexpected())
        m_album.Fail(QStringLiteral("a dialog came unasked: %1").arg(title));
    // The methods do not check that their dialog came after a command, so a missing one is noticed
    // only here.
    if (!m_stand.AllCame())
        m_album.Fail(QStringLiteral("dialogs that never came: %1").arg(m_stand.Missing().join(QStringLiteral(", "))));
    // Stopped after the program has ended, so that its polls do not lose their devices in the
    // middle of the tour.
    m_sim.reset();
    AppPaths::SetProgramFolder(QString());
    return code;
}

// Writes the device list, starts the simulator on it, collects the devices and then sets their
// state by commands. The first refused command ends it with false, since the waits of the tour
// count on exact stations and names.
bool ProgramTour::StartSimulator()
{
    QStringList lines;
    for (const TourDevice &device : kTourDevices) {
        lines << QStringLiteral("model=%1 ip=%2 name=%3 location=\"%4\"")
                     .arg(Text(device.model), Text(device.ip), Text(device.name), Text(device.location));
    }
    const QString deviceFile = m_files.filePath(QStringLiteral("devices.txt"));
    QFile file(deviceFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(u'\n').toUtf8() + '\n') < 0) {
        m_album.Fail(QStringLiteral("the device list cannot be written"));
        return false;
    }
    // Closing writes out what QFile still buffers; the simulator is to read the complete list when
    // it starts.
    file.close();
    // The devices on the usual SNMP port, which the network namespace the
    // picture maker runs in leaves free.
    apsim::SimulatorOptions options;
    options.deviceFile = deviceFile;
    options.snmpPort = 161;
    m_sim = std::make_unique<apsim::SimulatorProcess>(options);
    if (!m_sim->Start()) {
        m_album.Fail(QStringLiteral("the simulator did not start: %1").arg(m_sim->LastError()));
        return false;
    }
    // The devices in the order of kTourDevices, whatever order the
    // simulator lists them in.
    const QList<apsim::SimulatedDevice> listed = m_sim->Devices();
    // The address is the link between the two lists. A device that is not found ends the start,
    // because a gap would make the indexes after it point to the wrong device.
    for (const TourDevice &device : kTourDevices) {
        const auto found = std::find_if(listed.cbegin(), listed.cend(),
                                        [&](const apsim::SimulatedDevice &d) { return d.Ip() == Text(device.ip); });
        if (found == listed.cend()) {
            m_album.Fail(QStringLiteral("the simulator has no device %1").arg(Text(device.ip)));
            return false;
        }
        m_devices << *found;
    }
    // Sends one command and reports a refusal with the line and the simulator's reply, so the
    // callers below only have to return false.
    const auto command = [this](const QString &line) {
        QString reply;
        if (m_sim->Command(line, &reply))
            return true;
        m_album.Fail(QStringLiteral("the simulator refused \"%1\": %2").arg(line, reply));
        return false;
    };
    // The device is down but was still taken into m_devices above, so the inventory gets all
    // eight.
    if (!command(QStringLiteral("down %1").arg(Text(kTourDevices[kSilentDevice].ip))))
        return false;
    for (const TourRadio &radio : kTourRadios) {
        QString line = QStringLiteral("radio %1 %2 channel=%3")
                           .arg(Text(kTourDevices[radio.device].ip))
                           .arg(radio.radio)
                           .arg(radio.channel);
        if (radio.ssid)
            line += QStringLiteral(" ssid=") + Text(radio.ssid);
        if (!command(line))
            return false;
    }
    // The TRV-family devices report the stations given here, no others.
    for (const TourDevice &device : kTourDevices) {
        // Has to come before the stations are added below. A station left in a table would spoil
        // the exact count the dashboard is checked against.
        if (QLatin1String(device.model).startsWith(QLatin1String("TRV"))
            && !command(QStringLiteral("clients %1 clear").arg(Text(device.ip))))
            return false;
    }
    for (const TourStation &station : kTourStations) {
        if (!command(QStringLiteral("clients %1 add mac=%2 band=%3 rssi=%4")
                         .arg(Text(kTourDevices[station.device].ip), Text(station.mac), Text(station.band))
                         .arg(station.rssi)))
            return false;
    }
    // The TRX-5720 keeps its stations in a list of its own.
    if (!command(QStringLiteral("entries %1 clients clear").arg(Text(kTourDevices[kTrxStationDevice].ip)))
        || !command(QStringLiteral("entries %1 clients add mac=00A0C9A10009 band=3 rssi=58")
                        .arg(Text(kTourDevices[kTrxStationDevice].ip))))
        return false;
    return true;
}

// Has to run before the program starts and reads its options. It reports no failure; the bool lets
// it stand in Run's chain of steps.
bool ProgramTour::WriteProfile()
{
    Profile profile(QString{});
    // No default user: the program asks for the log-in. The devices are
    // polled every half minute.
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("PollingMethod"), 1);
    profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("PollingInterval"), 30);
    return true;
}

// Fills the database directly, in the order devices, groups, users, before the program opens it.
// Anything thrown on the way is caught here and becomes a failure in the album, so Run only sees
// false.
bool ProgramTour::WriteInventory()
{
    try {
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        // The data folder is new, so the tables have to be made before the first INSERT.
        EnsureEmbeddedSchema(db);
        const QString created = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QList<int> ids;
        for (int i = 0; i < m_devices.size(); ++i) {
            const apsim::SimulatedDevice &device = m_devices.at(i);
            // Goes into the Type column: 1 for a device in at least one group, 0 for one in none.
            // Of the eight only device 2, AP-Cafeteria, gets 0.
            bool grouped = false;
            for (const TourGroup &group : TourGroups())
                grouped = grouped || group.members.contains(i);
            db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, DeviceName, MacAddress, IPAddress, NetMask, "
                                      "Location, FirmwareVer, AccessName, IsActive, Type, IsNoSubNet) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {device.Value(QStringLiteral("model-name")), device.Value(QStringLiteral("name")),
                        device.Mac().toUpper().remove(u':'), device.Ip(), QStringLiteral("255.0.0.0"),
                        device.Value(QStringLiteral("location")), device.Value(QStringLiteral("firmware")),
                        QStringLiteral("admin"), i == kSilentDevice ? 0 : 1, grouped ? 1 : 0, 0});
            // The INSERT names no ID, so this counts on an empty table that numbers its rows from
            // 1 in the order they come: device 0 gets 1, device 7 gets 8.
            ids << i + 1;
        }
        int groupId = 0;
        for (const TourGroup &group : TourGroups()) {
            // Group IDs are given out here instead of by the database, starting at 1.
            ++groupId;
            db.Execute(QStringLiteral("INSERT INTO GroupTable (GroupID, GroupName, Description, CreateDate, CreateBy, cFlag) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {groupId, Text(group.name), Text(group.description), created, QStringLiteral("admin"),
                        group.category});
            db.Execute(QStringLiteral("INSERT INTO UserToGroupTable (GroupID, UserID) VALUES (?, 0)"), {groupId});
            // Turns table indexes into device IDs: Warehouse with members 5, 6 and 7 gives the
            // pairs (6, 2), (7, 2) and (8, 2). A device in two groups gets two rows, as device 3
            // does with (4, 1) and (4, 3).
            for (int member : group.members)
                db.Execute(QStringLiteral("INSERT INTO DeviceToGroupTable (DeviceID, GroupID) VALUES (?, ?)"),
                           {ids.at(member), groupId});
        }
        // Two users besides the administrator: a manager and a guest.
        const struct {
            const char *name;
            // Written to the Privilege column: 1 for the manager, 2 for the guest.
            int level;
            const char *note;
        } users[] = {{"jmartin", 1, "Network team"}, {"helpdesk", 2, "Looks, changes nothing"}};
        for (const auto &user : users) {
            // Only the hash of the password is stored. The tour logs in as the administrator, so
            // these two users are just there to be listed.
            db.Execute(QStringLiteral("INSERT INTO UserTable (UserName, Password, Privilege, CreateDate, Resume) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {Text(user.name), HashPassword(QStringLiteral("guide-%1").arg(Text(user.name)), 1000), user.level,
                        created, Text(user.note)});
        }
        // Closed here, before the program opens the same database.
        db.Close();
    } catch (const std::exception &e) {
        // what() gives bytes in the local encoding, hence fromLocal8Bit.
        m_album.Fail(QStringLiteral("the inventory cannot be written: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    } catch (...) {
        // Something thrown that is not a std::exception has no text to pass on.
        m_album.Fail(QStringLiteral("the inventory cannot be written"));
        return false;
    }
    return true;
}

// Fills in the log-in, takes its picture and accepts it. Without the two fields it rejects the
// dialog, so that the program is not left waiting for a log-in nobody can type.
void ProgramTour::TakeLogin(QDialog *dialog)
{
    auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("userNameEdit"));
    auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("passwordEdit"));
    if (!user || !password) {
        m_album.Fail(QStringLiteral("the log-in dialog has no name or password field"));
        dialog->reject();
        return;
    }
    dialog->show();
    // Typed key by key instead of set, so the fields react as they do to a user.
    QTest::keyClicks(user, QStringLiteral("admin"));
    QTest::keyClicks(password, QStringLiteral("airwarden"));
    TakeDialog(m_album, dialog, QStringLiteral("login"));
    // Comes after the picture, because accept() normally closes the dialog. The hide() that
    // follows takes it off the screen in any case.
    dialog->accept();
    dialog->hide();
}

// Selects an item of the workspace tree by its text, which brings up the view that belongs to it;
// callers then read CurrentView(). False means that the album already has the reason.
bool ProgramTour::Choose(const QString &item)
{
    CLeftTreeView *tree = Tree();
    if (!tree) {
        m_album.Fail(QStringLiteral("no workspace tree"));
        return false;
    }
    // Searches all levels for the whole text, blanks included: the channel report is asked for as
    // "Channel " with its trailing blank. When several items match, the first one is taken.
    const QList<QTreeWidgetItem *> found =
        tree->Tree()->findItems(item, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) {
        m_album.Fail(QStringLiteral("no item \"%1\" in the workspace tree").arg(item));
        return false;
    }
    found.first()->setExpanded(true);
    // Qt signals a change only if the item was not current before. Choosing the current item again
    // does nothing, which is why Dashboard goes to Group before it returns to General.
    tree->Tree()->setCurrentItem(found.first());
    tree->Tree()->scrollToItem(found.first());
    Settle();
    return true;
}

// Expect has to be called before this, as a dialog may open and be answered while the call is
// still running. Triggering a disabled action does nothing and gives no error; the dialog that
// stays away is then reported at the end of Run.
void ProgramTour::Command(int id)
{
    // A menu or toolbar command as the user chooses it; a command of the
    // views' own menus as those menus send it to the main window.
    if (QAction *action = Frame()->Action(id))
        action->trigger();
    else
        MessageWindows::SendMessage(Frame()->FrameWindow(), WM_COMMAND, quintptr(id));
}

// The order matters at the start: Dashboard needs the view the program opens with, and Devices
// leaves the full device list current for DeviceWindow and DeviceDialogs, which choose no view
// themselves. The later methods choose their own or need none.
void ProgramTour::Tour()
{
    CMainFrame *frame = Frame();
    if (!frame) {
        m_album.Fail(QStringLiteral("the main window did not open"));
        return;
    }
    // A window of a size that shows well on a page, not the screen's.
    frame->showNormal();
    // Comes after showNormal(), as a maximized window would not keep the size.
    frame->resize(1180, 780);
    Settle();
    Dashboard();
    Devices();
    DeviceWindow();
    DeviceDialogs();
    Events();
    Reports();
    Topology();
    Templates();
    Administration();
}

void ProgramTour::Dashboard()
{
    CMainFrame *frame = Frame();
    // Nothing has been chosen in the tree yet, so this is the view the program opened with.
    auto *form = qobject_cast<CGeneralForm *>(frame->CurrentView());
    if (!form) {
        m_album.Fail(QStringLiteral("the dashboard is not the first view"));
        return;
    }
    // The program's first client poll and the dashboard's own, both at the
    // start, read each device twice at once, and the two reads of one device
    // spoil each other; the dashboard's next showing reads each device once.
    const int stations = int(std::size(kTourStations)) + kTrxStations;
    // Lets the first poll bring in something before the count is judged. A timeout is not reported
    // here, as the loop below tries again anyway.
    WaitFor([&] { return form->StationModel()->rowCount() > 0; });
    // At most three rounds, each waiting up to 5 seconds, and none if all 9 stations are there
    // already.
    for (int attempt = 0; attempt < 3 && form->StationModel()->rowCount() < stations; ++attempt) {
        Choose(QStringLiteral("Group"));
        Choose(QStringLiteral("General"));
        WaitFor([&] { return form->StationModel()->rowCount() >= stations; }, 5000);
    }
    // Compares for equality, so too many stations are reported as well as too few. The picture is
    // taken either way, to show what was there.
    if (form->StationModel()->rowCount() != stations)
        m_album.Fail(QStringLiteral("the dashboard lists %1 stations").arg(form->StationModel()->rowCount()));
    m_album.Take(frame, QStringLiteral("main-window"));
}

void ProgramTour::Devices()
{
    CMainFrame *frame = Frame();
    if (!Choose(QStringLiteral("Group")))
        return;
    auto *view = qobject_cast<CGroupView *>(frame->CurrentView());
    // Expects all eight rows, the silent device among them, since the list comes from the
    // inventory and not from the devices' answers.
    if (!view || !WaitFor([&] { return view->RowCount() == m_devices.size(); })) {
        m_album.Fail(QStringLiteral("the device view does not list the devices"));
        return;
    }
    m_album.Take(frame, QStringLiteral("device-view"));

    // One group of one category.
    if (Choose(QStringLiteral("Head office"))) {
        // Waits for the list to shrink from 8 rows to the group's 4. This relies on a group being
        // shown in the same CGroupView as the full list.
        WaitFor([&] { return view->RowCount() == TourGroups().first().members.size(); });
        m_album.Take(frame, QStringLiteral("device-group"));
    }
    // Goes back to the full list, because the next two methods look up devices in it that may be
    // outside the group.
    Choose(QStringLiteral("Group"));
    WaitFor([&] { return view->RowCount() == m_devices.size(); });
}

// Opens a folder of the device window's page bar and clicks a page in it as a user would. True
// means only that the click was made; the caller waits for the page's values.
bool ProgramTour::ClickPage(QMainWindow *window, const QString &folder, const QString &page)
{
    auto *bar = window->findChild<QToolBox *>(QStringLiteral("navigationBar"));
    if (!bar) {
        m_album.Fail(QStringLiteral("the device window has no page bar"));
        return false;
    }
    for (int i = 0; i < bar->count(); ++i) {
        // Removes the mark of the shortcut key, so that "&Basic" compares equal to "Basic".
        if (bar->itemText(i).remove(u'&') != folder)
            continue;
        bar->setCurrentIndex(i);
        auto *list = qobject_cast<QListWidget *>(bar->widget(i));
        const QList<QListWidgetItem *> items = list ? list->findItems(page, Qt::MatchExactly) : QList<QListWidgetItem *>{};
        // No such page, or several with the same name, leads to the failure message below instead
        // of a click on a doubtful one.
        if (items.size() != 1)
            break;
        // The list is laid out anew when its folder opens, so the item's place is measured only
        // after that.
        Settle();
        // An item view takes its mouse events on the viewport, and visualItemRect() is in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        return true;
    }
    m_album.Fail(QStringLiteral("the device window has no page %1 / %2").arg(folder, page));
    return false;
}

void ProgramTour::DeviceWindow()
{
    CMainFrame *frame = Frame();
    auto *view = qobject_cast<CGroupView *>(frame->CurrentView());
    if (!view)
        return;
    const apsim::SimulatedDevice &device = m_devices.at(kWindowDevice);
    // Looked up by address, as the order of the rows on the screen need not be that of
    // kTourDevices.
    const int row = view->FindRowByIp(device.Ip());
    view->ReportList()->selectRow(row);
    Settle();
    // Works on the selected row, so the selection has to be made and settled before.
    Command(DeviceCmd::UpdateConfig);
    QMainWindow *window = nullptr;
    // The first wait stores the window it finds, and the second runs only if there is one. The
    // firmware version on the page is the sign that values have arrived from the device and not
    // just that the window is drawn.
    if (!WaitFor([&] { return (window = PluginWindow()) != nullptr; })
        || !WaitFor([&] { return ShowsText(window, device.Value(QStringLiteral("firmware"))) && !PageBusy(window); })) {
        m_album.Fail(QStringLiteral("the device window did not open on its values"));
        return;
    }
    m_album.Take(window, QStringLiteral("device-window"));

    // A settings page: the radios' names and security.
    if (ClickPage(window, QStringLiteral("Basic"), QStringLiteral("Wireless"))
        && WaitFor([&] { return ShowsText(window, QStringLiteral("Office-5G")); })
        && WaitFor([&] { return !PageBusy(window); }))
        m_album.Take(window, QStringLiteral("device-settings"));
    else
        m_album.Fail(QStringLiteral("the Wireless page did not show its values"));

    // The configuration file of the device.
    if (ClickPage(window, QStringLiteral("Tools"), QStringLiteral("Configuration File"))) {
        Settle();
        m_album.Take(window, QStringLiteral("device-config-file"));
    }
    // The window refuses to close while a page still talks to the device.
    WaitFor([&] { return !PageBusy(window) && QApplication::overrideCursor() == nullptr; });
    // close() returns false when the window refuses, so it is tried again until it succeeds or the
    // time is up. The second wait is for the window to be really gone.
    if (!WaitFor([&] { return window->close() || PluginWindow() == nullptr; })
        || !WaitFor([] { return PluginWindow() == nullptr; })) {
        m_album.Fail(QStringLiteral("the device window did not close"));
        return;
    }
    // The following steps work in the main window, so they wait until it takes input again.
    WaitFor([&] { return frame->isEnabled(); });
}

void ProgramTour::DeviceDialogs()
{
    CMainFrame *frame = Frame();
    auto *view = qobject_cast<CGroupView *>(frame->CurrentView());
    if (!view)
        return;
    // Firmware for every device of two models: the dialog asks for a file
    // per model.
    view->ReportList()->clearSelection();
    QItemSelectionModel *selection = view->ReportList()->selectionModel();
    // Devices 0 and 1 are TRV-4610s, 3 and 4 TRV-6830s, which gives the two models.
    for (int i : {0, 1, 3, 4}) {
        const int row = view->FindRowByIp(m_devices.at(i).Ip());
        // Select adds the row to those already selected, while selectRow() would replace them.
        selection->select(view->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    Settle();
    const QString firmware = m_files.filePath(QStringLiteral("trv-firmware-v3.30r0002.bin"));
    {
        QFile file(firmware);
        // The path entered in the dialog is to name a file that exists; its content is never sent.
        if (file.open(QIODevice::WriteOnly))
            file.write("v3.30r0002\n");
    }
    // The handler runs only when the dialog comes, so it keeps its own copy of the path.
    m_stand.Expect(QStringLiteral("UP Firmware"), [this, firmware](QDialog *dialog) {
        // Only the first model's line gets a file; the other stays as the dialog shows it.
        if (auto *upgrade = qobject_cast<CUpFirmwareDlg *>(dialog))
            upgrade->ModelList()->SetItemText(0, CUpFirmwareDlg::kFileColumn, firmware);
        // Wide enough for the file's whole path.
        dialog->resize(640, dialog->sizeHint().height());
        TakeDialog(m_album, dialog, QStringLiteral("upgrade-firmware"));
        dialog->hide();
        // Rejected, so the upgrade is not started and the devices keep the firmware written to the
        // inventory.
        return int(QDialog::Rejected);
    });
    Command(DeviceCmd::UpgradeFirmware);
    Settle();

    // The device's location, read from it.
    view->ReportList()->clearSelection();
    // Device 3 is AP-Meeting-1. The selection is cleared first, as four rows are still selected
    // from the firmware dialog.
    view->ReportList()->selectRow(view->FindRowByIp(m_devices.at(3).Ip()));
    Settle();
    m_stand.Expect(QStringLiteral("Properties"), [this](QDialog *dialog) {
        TakeDialog(m_album, dialog, QStringLiteral("device-properties"));
        dialog->hide();
        return int(QDialog::Rejected);
    });
    Command(DeviceCmd::Properties);
    Settle();
}

void ProgramTour::Events()
{
    CMainFrame *frame = Frame();
    // Traps from three access points: a restart, a lost and a found link.
    if (!WaitFor([&] { return frame->IsTrapStarted(); }))
        m_album.Fail(QStringLiteral("the program does not receive traps"));
    const QString manager = QStringLiteral("127.0.0.1:162");
    // Sent only after the wait for the receiver: a trap is not acknowledged or repeated, so one
    // sent too early would be lost.
    m_sim->SendTrap(m_devices.at(3).Ip(), QStringLiteral("v2c"), manager, QStringLiteral("coldStart"));
    // The three strings are an OID, its type and its value: the ifIndex of interface 2 as the
    // integer 2, which says which link went down. The linkUp below names the same interface.
    m_sim->SendTrap(m_devices.at(1).Ip(), QStringLiteral("v1"), manager, QStringLiteral("linkDown"),
                    {QStringLiteral("1.3.6.1.2.1.2.2.1.1.2"), QStringLiteral("i"), QStringLiteral("2")});
    m_sim->SendTrap(m_devices.at(1).Ip(), QStringLiteral("v1"), manager, QStringLiteral("linkUp"),
                    {QStringLiteral("1.3.6.1.2.1.2.2.1.1.2"), QStringLiteral("i"), QStringLiteral("2")});
    m_sim->SendTrap(m_devices.at(5).Ip(), QStringLiteral("v2c"), manager, QStringLiteral("authenticationFailure"));
    if (!Choose(QStringLiteral("Fault Manage")))
        return;
    auto *view = qobject_cast<CEventView *>(frame->CurrentView());
    // Four traps were sent, so at least four rows are expected; other events may be listed as
    // well. In the message, -1 stands for a view of another kind.
    if (!view || !WaitFor([&] { return Rows(view->List()) >= 4; }))
        m_album.Fail(QStringLiteral("the event view lists %1 events").arg(view ? Rows(view->List()) : -1));
    m_album.Take(frame, QStringLiteral("events"));

    // The handlers here and below take the picture and reject the dialog, so that no setting is
    // changed by the tour.
    m_stand.Expect(QStringLiteral("Notice Settings"), [this](QDialog *dialog) {
        TakeDialog(m_album, dialog, QStringLiteral("notice-settings"));
        dialog->hide();
        return int(QDialog::Rejected);
    });
    Command(Cmd::EventNoticeSet);
    Settle();
}

// Sends six messages as plain UDP datagrams, with no answer to wait for. Reports() sees from the
// number of rows whether they arrived.
void ProgramTour::SendSysLogMessages()
{
    // As the access points send them: from their own addresses to the
    // program's system-log port.
    const struct {
        int device;
        // The number in angle brackets is the syslog priority, facility * 8 + severity: 30 is 3 *
        // 8 + 6, an informational message of a daemon, 29 a notice, 28 a warning and 27 an error.
        // %1 takes the time stamp.
        const char *text;
    } messages[] = {
        {0, "<30>%1 AP-Lobby hostapd: wlan1: STA 00:a0:c9:a1:00:01 associated"},
        {0, "<30>%1 AP-Lobby hostapd: wlan1: STA 00:a0:c9:a1:00:02 associated"},
        {3, "<28>%1 AP-Meeting-1 kernel: wlan0: channel 36 busy, moving to channel 44"},
        {1, "<27>%1 AP-Reception hostapd: wlan1: STA 00:a0:c9:a1:00:0f failed to authenticate"},
        {4, "<30>%1 AP-Meeting-2 ntpd: time set from 192.168.1.1"},
        {5, "<29>%1 AP-Store config: settings saved by admin"},
    };
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("MMM dd HH:mm:ss"));
    // Read from the program's own profile with 514, the usual syslog port, as the default, so the
    // messages go to a port set there too.
    const int port = Profile(QString{}).GetProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("SyslogPort"), 514);
    for (const auto &message : messages) {
        // A new socket for each message, because the address it is bound to becomes the sender's
        // and tells the access points apart. Port 0 lets the system pick a free one.
        QUdpSocket socket;
        if (!socket.bind(QHostAddress(m_devices.at(message.device).Ip()), 0)) {
            m_album.Fail(QStringLiteral("no socket for the system-log messages"));
            return;
        }
        socket.writeDatagram(QString::fromLatin1(message.text).arg(stamp).toUtf8(), QHostAddress::LocalHost,
                             quint16(port));
    }
}

void ProgramTour::Reports()
{
    CMainFrame *frame = Frame();
    // The stations the polls found, listed by date.
    if (Choose(QStringLiteral("Association"))) {
        auto *report = qobject_cast<CReportAssociateForm *>(frame->CurrentView());
        if (report) {
            // The stations the first access point reports now, as a click on
            // its line asks them.
            CListCtrlEx *aps = report->AccessPointList();
            QTreeWidgetItem *line = nullptr;
            // Fetches the line anew at each try, since the list may still be empty when the view
            // appears.
            WaitFor([&] {
                line = aps->topLevelItemCount() > 0 ? aps->topLevelItem(0) : nullptr;
                return line != nullptr;
            });
            if (line) {
                QTest::mouseClick(aps->viewport(), Qt::LeftButton, {}, aps->visualItemRect(line).center());
                // Three is the number of stations kTourStations gives AP-Lobby, so the first line
                // has to be that device.
                if (!WaitFor([&] { return report->StationList()->topLevelItemCount() >= 3; }))
                    m_album.Fail(QStringLiteral("the association report lists no station"));
            } else {
                m_album.Fail(QStringLiteral("the association report lists no access point"));
            }
            m_album.Take(frame, QStringLiteral("report-association"));
        }
    }
    // Sent before the report is chosen, so the messages may already be there when it opens; the
    // wait below covers those still on their way.
    SendSysLogMessages();
    if (Choose(QStringLiteral("SysLog"))) {
        auto *report = qobject_cast<CReportSysLogView *>(frame->CurrentView());
        // One row for each of the six messages sent above, or more if the program logged others.
        if (!report || !WaitFor([&] { return Rows(report->List()) >= 6; }))
            m_album.Fail(QStringLiteral("the system-log report lists %1 messages").arg(report ? Rows(report->List()) : -1));
        m_album.Take(frame, QStringLiteral("report-syslog"));
    }
    // The channels the radios use, from the basic-configuration poll of the
    // start.
    if (Choose(QStringLiteral("Channel ")))
        m_album.Take(frame, QStringLiteral("report-channel"));
}

void ProgramTour::Topology()
{
    CMainFrame *frame = Frame();
    if (!Choose(QStringLiteral("Topology")))
        return;
    auto *view = qobject_cast<CToolTabSDIView *>(frame->CurrentView());
    // The view can be there before its canvas, so the canvas is waited for separately.
    if (!view || !WaitFor([&] { return view->CurrentCanvas() != nullptr; })) {
        m_album.Fail(QStringLiteral("the topology view shows no canvas"));
        return;
    }
    m_album.Take(frame, QStringLiteral("topology"));
}

// Imports a template, pictures the list and then opens the template's editor from the list's menu.
// Each part needs the one before it, so the method returns at the first that fails.
void ProgramTour::Templates()
{
    CMainFrame *frame = Frame();
    if (!Choose(QStringLiteral("Template")))
        return;
    // The sample template, imported as a user imports a file.
    const QString sample = QDir(QStringLiteral(AW_GUIDE_SOURCE_DIR)).filePath(QStringLiteral("templates/samples/branch-office.mtpl"));
    // This dialog is recognized by its class instead of its title. Accepted lets the import go on,
    // unlike the other dialogs of the tour's views, which are rejected.
    m_stand.Expect(QStringLiteral("the template file dialog"),
                   [](const QDialog *dialog) { return qobject_cast<const QFileDialog *>(dialog) != nullptr; },
                   [sample](QDialog *dialog) {
                       auto *files = qobject_cast<QFileDialog *>(dialog);
                       files->selectFile(sample);
                       return int(QDialog::Accepted);
                   });
    Command(Cmd::ConfigImport);
    Settle();
    QTreeView *list = nullptr;
    // The view may hold several trees; only one that is visible and has rows counts. Without the
    // rows the picture could be taken before the import is listed.
    WaitFor([&] {
        for (auto *tree : frame->CurrentView()->findChildren<QTreeView *>()) {
            if (tree->isVisible() && Rows(tree) > 0)
                list = tree;
        }
        return list != nullptr;
    });
    if (!list) {
        m_album.Fail(QStringLiteral("the template manager lists no template"));
        return;
    }
    m_album.Take(frame, QStringLiteral("templates"));

    // Its settings, as Edit in the list's menu opens them.
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Row 0 is the first template listed. It is made the current one as well as selected, so that
    // either way of asking for the chosen row finds it.
    list->setCurrentIndex(list->model()->index(0, 0));
    Settle();
    m_stand.Expect(QStringLiteral("Update"), [this](QDialog *dialog) {
        dialog->resize(dialog->sizeHint());
        TakeDialog(m_album, dialog, QStringLiteral("template-editor"));
        dialog->hide();
        return int(QDialog::Rejected);
    });
    // Emits the signal a right click would cause, with the middle of the row as its position.
    emit list->customContextMenuRequested(list->visualRect(list->model()->index(0, 0)).center());
    QMenu *menu = nullptr;
    // Reached only when the signal's handler has returned, so the menu has to open without
    // blocking.
    WaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }, 5000);
    if (!menu) {
        m_album.Fail(QStringLiteral("the template list has no menu"));
        return;
    }
    for (QAction *action : menu->actions()) {
        if (action->text().remove(u'&') == QLatin1String("Edit")) {
            // Closed before the action is triggered, so that the open menu neither holds the mouse
            // nor covers the editor. If there is no Edit entry, the loop ends quietly and Run
            // reports the "Update" dialog as missing.
            menu->close();
            action->trigger();
            break;
        }
    }
    Settle();
}

// Takes the two dialogs one after the other, each announced just before its command. They are
// opened from the main window's commands, so it does not matter which view is current.
void ProgramTour::Administration()
{
    m_stand.Expect(QStringLiteral("User Management"), [this](QDialog *dialog) {
        TakeDialog(m_album, dialog, QStringLiteral("users"));
        dialog->hide();
        return int(QDialog::Rejected);
    });
    Command(Cmd::UserManagement);
    Settle();
    m_stand.Expect(QStringLiteral("Options"), [this](QDialog *dialog) {
        TakeDialog(m_album, dialog, QStringLiteral("options"));
        dialog->hide();
        return int(QDialog::Rejected);
    });
    Command(Cmd::Options);
    Settle();
}

} // namespace

// The tour lives only for this call, so the simulator and the temporary folders are gone when it
// returns. The result is that of Run; the caller has to look at the album for failed pictures.
int TakeProgramPictures(QApplication &application, const QString &programFolder, Album &album)
{
    ProgramTour tour(application, programFolder, album);
    return tour.Run();
}

} // namespace GuidePictures
