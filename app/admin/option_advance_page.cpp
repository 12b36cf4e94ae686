/*
 * Edits the advanced options and writes them to the profile. OnInitDialog fills the controls from
 * the context's options first and connects signals afterwards; OnApply checks the input before it
 * writes anything. The time allowances are handled by position through parallel lists instead of
 * by name. OnTest tries the FTP login on a worker thread and returns at once, and m_testRunning
 * keeps a second try from starting until the answer has come back to the page.
 */
#include "app/admin/option_advance_page.h"

#include "ui_option_advance_page.h"

#include "app/admin/admin_texts.h"
#include "app/admin/ftp_login_test.h"
#include "common/controls/address_checks.h"
#include "common/controls/modal_seam.h"
#include "common/text_cipher.h"
#include "platform/profile.h"

#include <QThread>

#include <memory>

namespace {

constexpr int kFtpPortMin = 0, kFtpPortMax = 65535;

} // namespace

// The rows must stay in the order of TimeEdits() and of `held` in OnInitDialog, as the three are
// matched by index. Index 1, for example, is RebootTime in each of them, and OnApply also takes
// seconds[1] for DefRebootTime. A new allowance goes to the same position in all three.
const QList<COptionAdvancePage::TimeField> &COptionAdvancePage::TimeFields()
{
    static const QList<TimeField> fields = {
        {"VoraSetTimeout", 0, 100, 5},
        {"RebootTime", 0, 100, 50},
        {"ConfigFlashUpdateTime", 0, 100, 60},
        {"FactoryResetTime", 0, 100, 60},
        {"FWDownloadTime", 1, 100, 60},
        {"FWFlashUpdateTime", 0, 100, 80},
        {"TimingTolerance", 0, 100, 5},
    };
    return fields;
}

COptionAdvancePage::COptionAdvancePage(const AdminContext &context, QWidget *parent)
    : COptionPage(context, parent), ui(std::make_unique<Ui::COptionAdvancePage>())
{
    ui->setupUi(this);
    for (QLineEdit *edit : TimeEdits())
        MakeNumberField(edit);
    MakeNumberField(ui->ftpPortEdit);
}

COptionAdvancePage::~COptionAdvancePage() = default;

QList<QLineEdit *> COptionAdvancePage::TimeEdits() const
{
    return {ui->voraSetTimeoutEdit, ui->rebootTimeEdit, ui->configFlashEdit, ui->factoryResetEdit,
            ui->fwDownloadEdit, ui->fwFlashEdit, ui->toleranceEdit};
}

void COptionAdvancePage::OnInitDialog()
{
    const AppOptions &o = m_context.options;
    // Has to hold as many values as TimeEdits() has edits, since the loop below indexes it by
    // edit.
    const int held[] = {o.voraSetTimeout, o.rebootTime, o.configFlashUpdateTime, o.factoryResetTime,
                        o.fwDownloadTime, o.fwFlashUpdateTime, o.timingTolerance};
    const QList<QLineEdit *> edits = TimeEdits();
    // The options hold hundredths of a second and the page shows whole seconds: 5000 appears as
    // 50, and a remainder is cut off. OnApply writes the seconds without the factor.
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(QString::number(held[i] / 100));
    ui->ftpUserEdit->setText(o.ftpUserName);
    ui->ftpPasswordEdit->setText(o.ftpPassword);
    ui->ftpPortEdit->setText(QString::number(o.ftpPort));
    (o.ftpMethod == 0 ? ui->localFtpRadio : ui->remoteFtpRadio)->setChecked(true);
    ui->remoteAddressEdit->SetAddress(o.remoteFtpIpAddress);
    // The language is read from the profile itself, not from the options in the context; a missing
    // entry counts as 0 and leaves the box unchecked.
    const int language = Profile::Application().GetProfileInt(
        QLatin1String(OptionKey::AdvanceSystem), QLatin1String(OptionKey::Language), 0);
    ui->englishCheck->setChecked(language != 0);
    UpdateRemoteControls();

    // textEdited fires for typing but not for setText, so filling the fields in code neither marks
    // the page as changed nor enables the Default button.
    QList<QLineEdit *> edited = edits;
    edited << ui->ftpUserEdit << ui->ftpPasswordEdit << ui->ftpPortEdit;
    for (QLineEdit *edit : edited)
        connect(edit, &QLineEdit::textEdited, this, [this] {
            ui->defaultButton->setEnabled(true);
            SetModified();
        });
    // Connected only after SetAddress above, so that filling in the stored address cannot mark the
    // page as changed.
    connect(ui->remoteAddressEdit, &CNotifyIPAddressCtrl::Changed, this, [this] { SetModified(); });
    connect(ui->englishCheck, &QCheckBox::clicked, this, [this] { SetModified(); });
    for (QRadioButton *radio : {ui->localFtpRadio, ui->remoteFtpRadio})
        connect(radio, &QRadioButton::clicked, this, [this] {
            UpdateRemoteControls();
            SetModified();
        });
    connect(ui->defaultButton, &QPushButton::clicked, this, &COptionAdvancePage::OnDefault);
    connect(ui->testButton, &QPushButton::clicked, this, &COptionAdvancePage::OnTest);
}

void COptionAdvancePage::UpdateRemoteControls()
{
    const bool remote = ui->remoteFtpRadio->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{ui->remoteAddressEdit, ui->ftpUserEdit,
                                                       ui->ftpPasswordEdit, ui->ftpPortEdit})
        w->setEnabled(remote);
    // Reads both the radio button and the running flag, so it has to be called after either one
    // changes.
    ui->testButton->setEnabled(remote && !m_testRunning);
}

void COptionAdvancePage::OnDefault()
{
    // Only the time allowances go back to their defaults; the FTP settings and the language stay
    // as they are.
    const QList<QLineEdit *> edits = TimeEdits();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(QString::number(TimeFields().at(i).defaultSeconds));
    // Stays disabled until the user types in a time or FTP field again. SetModified is called by
    // hand because setText emits no textEdited.
    ui->defaultButton->setEnabled(false);
    SetModified();
}

void COptionAdvancePage::OnTest()
{
    if (m_testRunning)
        return;
    const QString address = ui->remoteAddressEdit->Address();
    if (!IsValidIpAddress(address)) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::BadIpAddress));
        return;
    }
    int port = 0;
    if (!TakeInt(ui->ftpPortEdit, kFtpPortMin, kFtpPortMax, &port))
        return;
    // The try may take the connection time-out: it runs on a thread of its
    // own, and the page stays responsive meanwhile.
    const QString user = ui->ftpUserEdit->text(), password = ui->ftpPasswordEdit->text();
    // Shared by the worker and the finished handler, so the result stays valid whichever ends
    // last, even if the page is destroyed during the try.
    auto result = std::make_shared<FtpLoginResult>();
    // Captures copies, because OnTest returns while the thread still runs. The worker touches no
    // widget.
    QThread *worker = QThread::create([=] { *result = TestFtpLogin(address, port, user, password); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With the page as context object the handler runs in the page's thread, after the result is
    // written, and is dropped if the page is gone.
    connect(worker, &QThread::finished, this, [this, result] {
        // Cleared before UpdateRemoteControls, which would otherwise leave the Test button
        // disabled. The radio is read again there, since the user may have switched to the local
        // server meanwhile.
        m_testRunning = false;
        unsetCursor();
        UpdateRemoteControls();
        if (result->ok)
            ModalSeam::Information(this, AdminText(AdminTextId::TestSuccess));
        else
            ModalSeam::Error(this, result->error.isEmpty() ? AdminText(AdminTextId::TestFailure) : result->error);
        emit TestFinished();
    });
    // Set before the thread starts and before the controls are updated, so that the Test button is
    // disabled for the whole try.
    m_testRunning = true;
    setCursor(Qt::WaitCursor);
    UpdateRemoteControls();
    worker->start();
}

bool COptionAdvancePage::OnApply()
{
    const QList<QLineEdit *> edits = TimeEdits();
    // Values are collected first and written only after the port and address checks too, so a
    // rejected field leaves the profile unchanged.
    QList<int> seconds;
    for (int i = 0; i < edits.size(); ++i) {
        const TimeField &field = TimeFields().at(i);
        int value = 0;
        if (!TakeInt(edits[i], field.min, field.max, &value))
            return false;
        seconds << value;
    }
    int port = 0;
    if (!TakeInt(ui->ftpPortEdit, kFtpPortMin, kFtpPortMax, &port))
        return false;
    const bool remote = ui->remoteFtpRadio->isChecked();
    const QString address = ui->remoteAddressEdit->Address();
    // Only the remote choice needs a valid address; with the local server an incomplete one does
    // not block applying and is written as it stands.
    if (remote && !IsValidIpAddress(address)) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, AdminText(AdminTextId::BadIpAddress));
        ui->remoteAddressEdit->setFocus();
        return false;
    }

    const char *section = OptionKey::AdvanceSystem;
    ProfileWriter w;
    for (int i = 0; i < seconds.size(); ++i)
        w.Int(section, QLatin1String(TimeFields().at(i).value), seconds[i]);
    // Kept beside RebootTime for older readers of the profile; this program reads RebootTime.
    w.Int(section, QStringLiteral("DefRebootTime"), seconds[1]);
    w.Text(section, QStringLiteral("FtpUserName"), ui->ftpUserEdit->text());
    // The password goes into the profile encrypted, so a reader has to decrypt it with the same
    // key table.
    w.Text(section, QStringLiteral("FtpPassword"), EncryptString(ui->ftpPasswordEdit->text(), SuiteCipherKeyTable()));
    w.Int(section, QStringLiteral("FtpMethod"), remote ? 1 : 0);
    w.Int(section, QStringLiteral("FtpPort"), port);
    w.Int(section, QLatin1String(OptionKey::Language), ui->englishCheck->isChecked() ? 1 : 0);
    w.Text(section, QStringLiteral("RemoteFtpIpAddress"), address);
    return w.Finish(this);
}
