// The TRV-4610's Admin page made on its own, over a simulated device in a
// device network: the layout the VLAN probe chooses, the checks of Apply
// and what the device was sent (the simulator's set record).

#include "common/controls/modal_seam.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/trv4610/pages/admin_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char kDevice[] = "10.77.1.1";
constexpr char kDevicePassword[] = "admin1234";

QString Trv(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

const QString kPassword = Trv(QStringLiteral("4.1.1.1.4.1"));
const QString kTelnet = Trv(QStringLiteral("4.4.1.0"));
const QString kSsh = Trv(QStringLiteral("4.4.2.0"));
const QString kPing = Trv(QStringLiteral("4.11.1.0"));
const QString kVlan = Trv(QStringLiteral("4.12"));
const QString kAddress1 = Trv(QStringLiteral("4.10.2.1.2.1"));
const QString kAddress2 = Trv(QStringLiteral("4.10.2.1.2.2"));

class AdminTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        trvtest::PreparePageModule();
        QString error;
        sim = trvtest::StartModuleDevice(kDevice, &error);
        ASSERT_TRUE(sim) << error.toStdString();
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            boxes << request.text;
            return int(QMessageBox::Ok);
        });
        page = new CAdminPage;
        page->SetStatusBar(host.statusBar());
        host.setCentralWidget(page);
        host.resize(620, 760);
        host.show();
    }

    void TearDown() override
    {
        ModalSeam::SetResponder(m_previous);
        host.setCentralWidget(nullptr);
        awtest::PumpFor(20);
        sim.reset();
    }

    bool Refresh()
    {
        if (!page->Refresh())
            return false;
        return awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    void ApplyClicked()
    {
        sim->ClearSets(QLatin1String(kDevice));
        boxes.clear();
        page->findChild<QPushButton *>(QStringLiteral("adminApply"))->click();
        awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    QStringList SetLines(const QString &prefix = QString())
    {
        QStringList lines;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kDevice)))
            if (set.oid.startsWith(prefix))
                lines << QStringLiteral("%1=%2").arg(set.oid, set.value);
        return lines;
    }
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        EXPECT_TRUE(sim->GetValue(QLatin1String(kDevice), oid, &type, &value));
        return value;
    }
    QLineEdit *Edit(const char *name) const { return page->findChild<QLineEdit *>(QLatin1String(name)); }
    CNotifyIPAddressCtrl *Address(const char *name) const
    {
        return page->findChild<CNotifyIPAddressCtrl *>(QLatin1String(name));
    }
    QCheckBox *Box(const char *name) const { return page->findChild<QCheckBox *>(QLatin1String(name)); }
    QString LabelOf(QWidget *field) const
    {
        auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout());
        auto *label = qobject_cast<QLabel *>(form->labelForField(field));
        return label ? label->text() : QString();
    }
    void Grab(const QString &name)
    {
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(host.grab().save(QDir(folder).filePath(name)));
    }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    QMainWindow host;
    CAdminPage *page = nullptr;
    QStringList boxes;

private:
    ModalSeam::Responder m_previous;
};

// A device with the VLAN objects keeps ranges: the labels of the range, the
// VID controls; the password fields start empty.
TEST_F(AdminTest, DeviceWithVlanObjectsGetsTheRangeLayout)
{
    ASSERT_TRUE(Refresh());
    EXPECT_TRUE(page->RangeMode());
    EXPECT_EQ(LabelOf(Address("adminIp1")), QStringLiteral("IP Range From"));
    EXPECT_EQ(LabelOf(Address("adminIp2")), QStringLiteral("To"));
    EXPECT_TRUE(Box("limitVid")->isVisible());
    EXPECT_TRUE(Box("pingControl")->isChecked());
    EXPECT_EQ(Edit("userName")->text(), QStringLiteral("admin"));
    for (const char *name : {"oldPassword", "newPassword", "confirmPassword"})
        EXPECT_TRUE(Edit(name)->text().isEmpty()) << name;
    Grab(QStringLiteral("trv4610_admin_range.png"));
}

// Older firmware without the VLAN objects: two single addresses, no VID
// controls; a second refresh moves nothing.
TEST_F(AdminTest, DeviceWithoutVlanObjectsGetsTheSingleLayoutAndRefreshesInPlace)
{
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {kVlan}));
    ASSERT_TRUE(Refresh());
    EXPECT_FALSE(page->RangeMode());
    EXPECT_EQ(LabelOf(Address("adminIp1")), QStringLiteral("Limit Administrator IP 1"));
    EXPECT_EQ(LabelOf(Address("adminIp2")), QStringLiteral("Limit Administrator IP 2"));
    EXPECT_FALSE(Box("limitVid")->isVisible());
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("vid"))->isVisible());
    const QRect before = page->findChild<QPushButton *>(QStringLiteral("adminApply"))->geometry();
    ASSERT_TRUE(Refresh());
    awtest::PumpFor(20);
    EXPECT_EQ(page->findChild<QPushButton *>(QStringLiteral("adminApply"))->geometry(), before);
    Grab(QStringLiteral("trv4610_admin_single.png"));
}

// The single addresses' checks, and what a passing Apply writes for them.
TEST_F(AdminTest, SingleAddressChecks)
{
    const struct
    {
        const char *ip1;
        const char *ip2;
        const char *message;  // empty: written
        const char *written1;
        const char *written2;
    } cases[] = {
        {"", "", "You at least must input one IP address!", nullptr, nullptr},
        {"192.168.1.5", "192.168.1.5", "Limit Administrator IP 1 is the same as Limit Administrator IP 2.",
         nullptr, nullptr},
        {"0.0.0.1", "", "Invalid IP address!", nullptr, nullptr},
        {"192.168.1.5", "255.255.255.255", "Invalid IP address!", nullptr, nullptr},
        {"", "192.168.1.9", "", "0.0.0.0", "192.168.1.9"},
        {"192.168.1.5", "", "", "192.168.1.5", "0.0.0.0"},
    };
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {kVlan}));
    for (const auto &c : cases) {
        ASSERT_TRUE(Refresh());
        Box("limitAdministratorIp")->click();
        if (!Box("limitAdministratorIp")->isChecked())
            Box("limitAdministratorIp")->click();
        Address("adminIp1")->SetAddress(QLatin1String(c.ip1));
        Address("adminIp2")->SetAddress(QLatin1String(c.ip2));
        ApplyClicked();
        if (*c.message) {
            EXPECT_EQ(boxes, QStringList{QLatin1String(c.message)}) << c.ip1 << " " << c.ip2;
            EXPECT_TRUE(SetLines().isEmpty()) << c.ip1 << " " << c.ip2;
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(DeviceValue(kAddress1), QLatin1String(c.written1));
            EXPECT_EQ(DeviceValue(kAddress2), QLatin1String(c.written2));
        }
    }
}

// Password rules: untouched fields write no password; a change needs the
// device's old password and a matching confirmation.
TEST_F(AdminTest, PasswordRules)
{
    const struct
    {
        const char *oldText;
        const char *newText;
        const char *confirm;
        const char *message;  // empty: accepted
        const char *stored;   // the device's password afterwards
    } cases[] = {
        {"", "", "", "", kDevicePassword},
        {"wrong", "fresh1", "fresh1", "Old password is wrong!Please input again", kDevicePassword},
        {kDevicePassword, "fresh1", "", "The Password is not match!Please enter again!", kDevicePassword},
        {kDevicePassword, "fresh1", "fresh2", "The Password is not match!Please enter again!", kDevicePassword},
        {kDevicePassword, "fresh1", "fresh1", "", "fresh1"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), kPassword, QLatin1Char('s'),
                                  QLatin1String(kDevicePassword)));
        ASSERT_TRUE(Refresh());
        Edit("oldPassword")->setText(QLatin1String(c.oldText));
        Edit("newPassword")->setText(QLatin1String(c.newText));
        Edit("confirmPassword")->setText(QLatin1String(c.confirm));
        ApplyClicked();
        if (*c.message)
            EXPECT_EQ(boxes, QStringList{QLatin1String(c.message)}) << c.newText;
        else
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(DeviceValue(kPassword), QLatin1String(c.stored)) << c.newText;
        if (!*c.newText || *c.message) {
            EXPECT_TRUE(SetLines(kPassword).isEmpty()) << c.newText;
        }
        if (*c.message) {
            EXPECT_TRUE(SetLines().isEmpty()) << c.newText;
        }
    }
}

// Choosing a protocol switches both off first (written twice), then the
// choice; None writes both off once.
TEST_F(AdminTest, ConsoleWrites)
{
    const struct
    {
        const char *radio;
        QStringList writes;
    } cases[] = {
        {"consoleTelnet", {kTelnet + "=0", kSsh + "=0", kTelnet + "=0", kSsh + "=0", kTelnet + "=1", kSsh + "=0"}},
        {"consoleSsh", {kTelnet + "=0", kSsh + "=0", kTelnet + "=0", kSsh + "=0", kTelnet + "=0", kSsh + "=1"}},
        {"consoleNone", {kTelnet + "=0", kSsh + "=0"}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(Refresh());
        page->findChild<QRadioButton *>(QLatin1String(c.radio))->click();
        ApplyClicked();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        QStringList console;
        for (const QString &line : SetLines())
            if (line.startsWith(kTelnet) || line.startsWith(kSsh))
                console << line;
        EXPECT_EQ(console, c.writes) << c.radio;
    }
}

// A device whose ping control cannot be read gets no ping write.
TEST_F(AdminTest, NoPingWriteWithoutPingControl)
{
    ASSERT_TRUE(Refresh());
    ApplyClicked();
    EXPECT_EQ(SetLines(kPing).size(), 1);
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {kPing}));
    ASSERT_TRUE(Refresh());
    EXPECT_FALSE(page->PingReadable());
    ApplyClicked();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(SetLines(kPing).isEmpty());
    EXPECT_FALSE(SetLines().isEmpty());
}

// The management VLAN (range layout): the VID's bounds, and a VLAN state
// that is off unticks the VID box with its message while the rest is written.
TEST_F(AdminTest, ManagementVlanChecks)
{
    const struct
    {
        bool vlanState;
        const char *vid;
        QStringList boxes;
        const char *status;  // managerVLANIDStatus afterwards
        const char *storedVid;
    } cases[] = {
        {true, "4094", {}, "1", "4094"},
        {true, "", {"Please input valid VID!"}, "0", "1"},
        {false, "7", {"Please enable Multi-SSID and VLAN first."}, "0", "7"},
    };
    const QString status = Trv(QStringLiteral("4.12.1.0"));
    const QString vidOid = Trv(QStringLiteral("4.12.2.0"));
    for (const auto &c : cases) {
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), status, QLatin1Char('i'), QStringLiteral("0")));
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), vidOid, QLatin1Char('i'), QStringLiteral("1")));
        page->SetVlanStateSource([&c] { return c.vlanState; });
        ASSERT_TRUE(Refresh());
        ASSERT_TRUE(page->RangeMode());
        Box("limitVid")->click();
        Edit("vid")->setText(QLatin1String(c.vid));
        ApplyClicked();
        EXPECT_EQ(boxes, c.boxes) << c.vid;
        EXPECT_EQ(DeviceValue(status), QLatin1String(c.status)) << c.vid;
        EXPECT_EQ(DeviceValue(vidOid), QLatin1String(c.storedVid)) << c.vid;
    }
}

} // namespace
