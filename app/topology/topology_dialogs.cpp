/*
 * Builds the topology's small dialogs by copying record values into child widgets, so later
 * changes to a record don't reach an open dialog. The user edits the widgets, and the getters read
 * them at the time of the call, which means results must be fetched before the dialog is
 * destroyed. The getters return the edited text after a cancel as well, so the dialog's result
 * code decides whether it counts. The canvas size dialog is the one that checks its input before
 * it closes.
 */
#include "app/topology/topology_dialogs.h"

#include "app/topology/topology_texts.h"
#include "common/controls/modal_seam.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Lays the rows out in the order given, which lets the device and station dialogs differ in
// nothing but their captions and row tables.
CTopInfoDialogBase::CTopInfoDialogBase(const QString &caption, const QString &heading,
                                       const QList<std::pair<QString, QString>> &rows, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(heading, this));
    auto *form = new QFormLayout;
    for (const auto &[label, value] : rows) {
        auto *edit = new QLineEdit(value, this);
        edit->setReadOnly(true);
        form->addRow(label, edit);
        // The dialog owns the edit as its parent, so the pointer kept here for Value() stays valid
        // as long as the dialog lives.
        m_rows.append({label, edit});
    }
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// Compares whole labels, colon included: "Device IP:" finds its row, "Device IP" finds none. An
// empty result can also be the value of a row that exists, and the first of two equal labels wins.
QString CTopInfoDialogBase::Value(const QString &label) const
{
    for (const auto &[name, edit] : m_rows) {
        if (name == label)
            return edit->text();
    }
    return {};
}

CDeviceInfoDlg::CDeviceInfoDlg(const CTopComponent &node, QWidget *parent)
    : CTopInfoDialogBase(QStringLiteral("Device Information:"), QStringLiteral("Device Information"),
                         {{QStringLiteral("Device Type:"), DialogDeviceTypeText(node.m_nType)},
                          {QStringLiteral("Online Status:"), DialogOnlineText(node.m_bActive)},
                          {QStringLiteral("Module Name:"), node.m_strModelName},
                          {QStringLiteral("Device MAC:"), node.m_strMac},
                          {QStringLiteral("Device IP:"), node.m_strIp},
                          {QStringLiteral("Device NetMask:"), node.m_strNetMask},
                          {QStringLiteral("Firmware Version:"), node.m_strFirmware},
                          {QStringLiteral("Access Name:"), node.m_strAccessName}},
                         parent)
{
}

CStationInfoDlg::CStationInfoDlg(const CTopStation &station, QWidget *parent)
    : CTopInfoDialogBase(QStringLiteral("Station Information:"), QStringLiteral("Station Information"),
                         {{QStringLiteral("Connect AP IP:"), station.m_strApIp},
                          {QStringLiteral("Station MAC:"), station.m_strMac},
                          {QStringLiteral("Station Band:"), station.m_strBand},
                          {QStringLiteral("Authentication:"), station.m_strAuthentication},
                          {QStringLiteral("Station PSM:"), station.m_strPowerSave},
                          {QStringLiteral("Station SSID:"), station.m_strSsid},
                          {QStringLiteral("Station Name:"), station.m_strName},
                          {QStringLiteral("Station Signal:"), QString::number(station.m_nSignal)},
                          {QStringLiteral("Online Status:"), DialogOnlineText(station.m_bActive)}},
                         parent)
{
}

// ---------------------------------------------------------------------------

CTopViewInfoDlg::CTopViewInfoDlg(const CTopView &topology, QWidget *parent)
    : QDialog(parent),
      m_title(new QLineEdit(topology.m_strTitle, this)),
      m_toolTip(new QLineEdit(topology.m_strDescription, this)),
      m_canvasSize(QStringLiteral("%1 * %2").arg(topology.m_canvas.m_nWidth).arg(topology.m_canvas.m_nHeight)),
      m_picture(topology.m_image.m_strPath.isEmpty() ? QStringLiteral("No background picture!") : topology.m_image.m_strPath)
{
    // The initialiser list has already fixed both texts. The size is width first, so 1024 wide and
    // 768 high gives "1024 * 768". An empty picture path is replaced by the notice, so
    // PictureText() must not be used as a path without checking.
    setWindowTitle(QStringLiteral("TopView Information"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Current Canvas Size:"), new QLabel(m_canvasSize, this));
    form->addRow(QStringLiteral("Background Picture Path:"), new QLabel(m_picture, this));
    // Counts the device nodes; the stations hanging under them are not included.
    form->addRow(QStringLiteral("Device Number In View:"),
                 new QLabel(QString::number(topology.m_components.size()), this));
    form->addRow(QStringLiteral("Current View Title:"), m_title);
    form->addRow(QStringLiteral("Current View ToolTipText:"), m_toolTip);
    auto *buttons = new QDialogButtonBox(this);
    // The custom captions keep the standard roles, which is what makes the box emit accepted and
    // rejected for them. As the default button, Apply also answers the Enter key.
    buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Returns the text as typed, neither trimmed nor checked, so it can be empty.
QString CTopViewInfoDlg::Title() const
{
    return m_title->text();
}

QString CTopViewInfoDlg::ToolTip() const
{
    return m_toolTip->text();
}

// ---------------------------------------------------------------------------

CCanvasSettingDlg::CCanvasSettingDlg(int width, int height, int minWidth, int minHeight, QWidget *parent)
    : QDialog(parent),
      m_width(new QLineEdit(this)),
      m_height(new QLineEdit(this)),
      m_minWidth(minWidth),
      m_minHeight(minHeight)
{
    setWindowTitle(QStringLiteral("Canvas Setting"));
    // Keeps letters and a minus sign from being typed. It doesn't replace the checks in accept():
    // an empty field is a permitted intermediate state, and the bounds of the canvas are narrower
    // than this range. Both fields share the one validator, which the dialog owns.
    auto *digits = new QIntValidator(0, std::numeric_limits<int>::max(), this);
    m_width->setValidator(digits);
    m_height->setValidator(digits);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Canvas Width:"), m_width);
    form->addRow(QStringLiteral("Canvas Height:"), m_height);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    SetValues(width, height);
}

// Sets the fields without testing the numbers; a value out of bounds is refused when the user
// presses OK.
void CCanvasSettingDlg::SetValues(int width, int height)
{
    m_width->setText(QString::number(width));
    m_height->setText(QString::number(height));
}

// Text that isn't a number, such as an empty field, gives 0. Once accept() has let the dialog
// close, the text is known to parse and to lie within the bounds.
int CCanvasSettingDlg::Width() const
{
    return m_width->text().toInt();
}

int CCanvasSettingDlg::Height() const
{
    return m_height->text().toInt();
}

// OK is connected to this override. A refusal returns without calling QDialog::accept(), so the
// dialog stays open with the typed values in place.
void CCanvasSettingDlg::accept()
{
    // The flags tell an empty or overflowing field from a typed 0, as toInt() returns 0 for each
    // of them.
    bool heightOk = false, widthOk = false;
    const int height = m_height->text().toInt(&heightOk);
    const int width = m_width->text().toInt(&widthOk);
    QLineEdit *refused = nullptr;
    QString message;
    // Records the first failure and then ignores later calls, so the user sees one message at a
    // time. With a minimum of 800 by 600 and 700 by 500 typed, the height is reported first, and
    // the width only on the next try.
    const auto check = [&](QLineEdit *edit, bool ok, int value, int least, const char *side) {
        if (refused)
            return;
        // Both bounds are inclusive. An unreadable number gets the same message as one that is too
        // small. Chained arg() calls fill the lowest place marker left, so side, value and limit
        // must stay in this order.
        if (!ok || value < least)
            message = QString::fromLatin1(kCanvasTooSmallText);
        else if (value > kMaxCanvasSide)
            message = QString::fromLatin1(kCanvasTooLargeText)
                          .arg(QLatin1String(side))
                          .arg(value)
                          .arg(kMaxCanvasSide);
        else
            return;
        refused = edit;
    };
    check(m_height, heightOk, height, m_minHeight, "height");
    check(m_width, widthOk, width, m_minWidth, "width");
    if (refused) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning, message);
        // Puts the cursor in the field that failed, once the message has been dealt with.
        refused->setFocus();
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------------------

CTopSetRectDlg::CTopSetRectDlg(int weight, int minimum, QWidget *parent)
    : QWidget(parent), m_weight(new QSpinBox(this))
{
    // The range has to be set before the value, because the spin box clamps a value to the range
    // in force: with a minimum of 1, a weight of 15 shows as 10 and a weight of 0 as 1.
    m_weight->setRange(minimum, 10);
    m_weight->setValue(weight);
    auto *outline = new QGroupBox(QStringLiteral("Outline"), this);
    auto *row = new QHBoxLayout(outline);
    row->addWidget(new QLabel(QStringLiteral("Weight:"), outline));
    row->addWidget(m_weight);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(outline);
    layout->addStretch(1);
}

int CTopSetRectDlg::Weight() const
{
    return m_weight->value();
}

// Clamped to the same range, so Weight() can return a different number from the one passed in.
void CTopSetRectDlg::SetWeight(int weight)
{
    m_weight->setValue(weight);
}

CShapePropertiesDlg::CShapePropertiesDlg(int weight, int minimum, QWidget *parent)
    : QDialog(parent), m_page(new CTopSetRectDlg(weight, minimum))
{
    setWindowTitle(QStringLiteral("Shape Properties"));
    auto *pages = new QTabWidget(this);
    // The page was made without a parent; adding it hands it to the tab widget, and through that
    // to the dialog, which destroys it.
    pages->addTab(m_page, QStringLiteral("General"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
}
