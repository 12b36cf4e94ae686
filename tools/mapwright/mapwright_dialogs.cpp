/*
 * Builds the editor's modal dialogs in code and moves data between their public fields and their
 * controls. In the dialogs that carry data, showEvent copies the fields into the controls and
 * accept copies them back, so the fields must be preset before the dialog is shown, and leaving it
 * by Cancel keeps them as they were. Two of the accept methods check the input first and return
 * early on a refusal; QDialog::accept is then not reached and the dialog stays open. The
 * new-device dialog differs: its reject sets a flag instead of closing. MapwrightTextRefused stops
 * texts that GBK cannot hold before they reach a field.
 */
#include "tools/mapwright/mapwright_dialogs.h"

#include "common/controls/modal_seam.h"
#include "platform/binary_archive.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The new-device dialog's face: 9-point "新宋体" (NSimSun), or the nearest
// font with Chinese characters.
constexpr int kNewComponentPointSize = 9;

QFont NewComponentFont()
{
    QFont font(QStringLiteral("NSimSun"), kNewComponentPointSize);
    // Qt tries the families in this order and takes the first the system has, so the list must end
    // with the fallback.
    font.setFamilies({QStringLiteral("NSimSun"), QStringLiteral("新宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    return font;
}

// The role decides what a button does, not its text: an "Apply" button passed in here still ends
// in accept. The slots are virtual, so a dialog's own accept, with its checks, runs on the click.
QDialogButtonBox *OkCancelButtons(QDialog *dialog, const QString &okText)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(okText, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Whole text an int: optional blanks, sign, digits.
bool ParseDialogInt(const QString &text, int *value)
{
    bool ok = false;
    // toInt wants the whole text to be a number that fits an int: " 640 " gives 640, while an
    // empty text, "640px" and "99999999999" fail and leave *value untouched.
    const int parsed = text.trimmed().toInt(&ok);
    if (ok)
        *value = parsed;
    return ok;
}

const QString kGbkRefusedText = QStringLiteral(
    "The %1 \"%2\" holds the character \"%3\", which a Mapwright file cannot store (its texts are GBK). "
    "Please type it without that character.");

} // namespace

// The whole text is tried first, so the usual good text costs one conversion. Only after a failure
// does the loop convert character by character to find the first one to name in the message.
bool MapwrightTextRefused(QWidget *parent, const QString &field, const QString &text)
{
    if (ToGbk(text))
        return false;
    QString refused;
    for (qsizetype i = 0; i < text.size() && refused.isEmpty(); ++i) {
        // A character outside the basic plane takes two QChars and must be tested as a pair, since
        // half of one can never be encoded. With "A😀", i = 0 tests one unit and i = 1 tests two;
        // the added length - 1 and the loop's ++i then move i to 3, past the end.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!ToGbk(character))
            refused = character;
        i += length - 1;
    }
    // The three-argument arg fills all places in one pass, so a "%3" typed by the user is shown as
    // typed and not replaced.
    ModalSeam::Message(parent, ModalSeam::Icon::Warning, kGbkRefusedText.arg(field, text, refused));
    return true;
}

// ---------------------------------------------------------------------------

CNewComponentDlg::CNewComponentDlg(QWidget *parent)
    : QDialog(parent),
      m_localIp(new QLineEdit(this)),
      m_parentIp(new QLineEdit(this)),
      m_types(new QButtonGroup(this)),
      m_add(new QPushButton(QStringLiteral("增  加"), this)),
      m_return(new QPushButton(QStringLiteral("返  回"), this))
{
    setWindowTitle(QStringLiteral("New Component Information"));
    setFont(NewComponentFont());
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Local IP:"), m_localIp);
    fields->addRow(QStringLiteral("Parent IP:"), m_parentIp);
    auto *group = new QGroupBox(QStringLiteral("Device Type"), this);
    auto *column = new QVBoxLayout(group);
    const char *const typeNames[] = {"Host PC", "Router", "Wireless AP", "Switch", "Other Device"};
    for (int type = 0; type < 5; ++type) {
        auto *button = new QRadioButton(QLatin1String(typeNames[type]), group);
        // The button's id is its index in typeNames and becomes deviceType as it is, so the order
        // of the names fixes the meaning of the stored numbers.
        m_types->addButton(button, type);
        column->addWidget(button);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_return);
    m_return->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // The roles are crossed on purpose: add goes to reject, which keeps the dialog open, and
    // return goes to accept, the one path here that stores the controls and ends the dialog.
    connect(m_add, &QPushButton::clicked, this, &CNewComponentDlg::reject);
    connect(m_return, &QPushButton::clicked, this, &CNewComponentDlg::accept);
}

QRadioButton *CNewComponentDlg::TypeButton(int type) const
{
    // Null for a type outside 0 to 4: the group has no such button, and qobject_cast passes null
    // through.
    return qobject_cast<QRadioButton *>(m_types->button(type));
}

void CNewComponentDlg::showEvent(QShowEvent *event)
{
    ExchangeToControls();
    QDialog::showEvent(event);
}

void CNewComponentDlg::ExchangeToControls()
{
    m_localIp->setText(localIp);
    m_parentIp->setText(parentIp);
    // The ids run from 0 to 4, so the preset -1 finds no button and takes the else branch.
    if (QAbstractButton *button = m_types->button(deviceType)) {
        button->setChecked(true);
    } else {
        // No type chosen: no radio button checked.
        m_types->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is off
        // just for this loop and must come back on afterwards.
        for (QAbstractButton *b : m_types->buttons())
            b->setChecked(false);
        m_types->setExclusive(true);
    }
}

void CNewComponentDlg::accept()
{
    localIp = m_localIp->text();
    parentIp = m_parentIp->text();
    // checkedId is -1 when no button is checked, the same value deviceType uses for no choice.
    deviceType = m_types->checkedId();
    QDialog::accept();
}

// The add button: the values of the last exchange decide, and the dialog
// stays open.
void CNewComponentDlg::reject()
{
    // This tests the fields and not the edits, so text typed since the last exchange does not
    // count. QDialog::reject is not called, which is what keeps the dialog open.
    if (!localIp.isEmpty() && !parentIp.isEmpty())
        added = 1;
}

void CNewComponentDlg::closeEvent(QCloseEvent *event)
{
    reject();
    // An accepted close event would hide the window; ignoring it makes the close box act like the
    // add button.
    event->ignore();
}

// ---------------------------------------------------------------------------

CCanvasSizeDlg::CCanvasSizeDlg(QWidget *parent)
    : QDialog(parent), m_height(new QLineEdit(this)), m_width(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("CanVas Setting"));
    // The height takes digits only, as its field allows; the width any text,
    // checked on OK.
    m_height->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_height));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Canvas Height:"), m_height);
    fields->addRow(QStringLiteral("Canvas Width:"), m_width);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(OkCancelButtons(this, QStringLiteral("OK")));
}

void CCanvasSizeDlg::showEvent(QShowEvent *event)
{
    m_height->setText(QString::number(height));
    m_width->setText(QString::number(width));
    QDialog::showEvent(event);
}

void CCanvasSizeDlg::accept()
{
    int newHeight = 0;
    int newWidth = 0;
    // Both numbers go into locals first, so a good height with a bad width changes neither field.
    // The height is checked first and the first failure ends the loop, with that edit selected for
    // retyping. The height's validator lets an empty text through, so this check is needed for
    // both.
    for (auto [edit, value] : {std::pair{m_height, &newHeight}, std::pair{m_width, &newWidth}}) {
        if (!ParseDialogInt(edit->text(), value)) {
            ModalSeam::Message(this, ModalSeam::Icon::Warning, QString::fromLatin1(kNotAnIntegerText));
            edit->setFocus();
            edit->selectAll();
            return;
        }
    }
    height = newHeight;
    width = newWidth;
    QDialog::accept();
}

// ---------------------------------------------------------------------------

CComponentInfoDlg::CComponentInfoDlg(QWidget *parent)
    : QDialog(parent), m_description(new QPlainTextEdit(this)), m_address(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Device Information:"));
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Device description"), this));
    layout->addWidget(m_description);
    auto *address = new QFormLayout;
    address->addRow(QStringLiteral("Device IP："), m_address);
    layout->addLayout(address);
    // There is no Cancel button; Esc or the close box leaves without storing, through the
    // inherited reject.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void CComponentInfoDlg::showEvent(QShowEvent *event)
{
    m_description->setPlainText(description);
    m_address->setText(address);
    QDialog::showEvent(event);
}

void CComponentInfoDlg::accept()
{
    // The edit gives line breaks back as single newlines, whatever kind the preset description
    // had.
    description = m_description->toPlainText();
    address = m_address->text();
    QDialog::accept();
}

// ---------------------------------------------------------------------------

CTopPageInfoDlg::CTopPageInfoDlg(QWidget *parent)
    : QDialog(parent),
      m_tooltip(new QLineEdit(this)),
      m_label(new QLineEdit(this)),
      m_canvasSize(new QLabel(this)),
      m_deviceCount(new QLabel(this)),
      m_picturePath(new QLabel(this))
{
    setWindowTitle(QStringLiteral("TopView Information"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Current View ToolTipText:"), m_tooltip);
    fields->addRow(QStringLiteral("Current View Title:"), m_label);
    fields->addRow(QStringLiteral("Current Canvas Size:"), m_canvasSize);
    fields->addRow(QStringLiteral("Device Number In View:"), m_deviceCount);
    fields->addRow(QStringLiteral("Background Picture Path:"), m_picturePath);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(OkCancelButtons(this, QStringLiteral("Apply")));
}

void CTopPageInfoDlg::showEvent(QShowEvent *event)
{
    m_tooltip->setText(tooltip);
    m_label->setText(pageLabel);
    m_canvasSize->setText(canvasSize);
    m_deviceCount->setText(deviceCount);
    m_picturePath->setText(picturePath);
    QDialog::showEvent(event);
}

void CTopPageInfoDlg::accept()
{
    // Both texts are checked before either is stored, so a refused title does not leave a new tool
    // tip behind. The second of each pair is the name the message gives the field.
    for (auto [edit, field] : {std::pair{m_tooltip, QStringLiteral("tool tip")}, std::pair{m_label, QStringLiteral("title")}}) {
        if (MapwrightTextRefused(this, field, edit->text())) {
            edit->setFocus();
            return;
        }
    }
    tooltip = m_tooltip->text();
    pageLabel = m_label->text();
    QDialog::accept();
}

// ---------------------------------------------------------------------------

CSearchModeDlg::CSearchModeDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose Config Or Import"));
    auto *group = new QGroupBox(QStringLiteral("Please Select The Mode Of Data Search"), this);
    auto *column = new QVBoxLayout(group);
    // Radio buttons with the same parent exclude each other by default in Qt, so this one and the
    // import button below need no QButtonGroup. Neither starts checked.
    auto *automatic = new QRadioButton(QStringLiteral("Auto Mode Data Search"), group);
    column->addWidget(automatic);
    auto *range = new QFormLayout;
    range->addRow(QStringLiteral("Start IP:"), new QLineEdit(group));
    range->addRow(QStringLiteral("End IP:"), new QLineEdit(group));
    column->addLayout(range);
    column->addWidget(new QRadioButton(QStringLiteral("Import  Data From AWDD2 Platform"), group));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(OkCancelButtons(this, QStringLiteral("OK")));
}

// ---------------------------------------------------------------------------

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Mapwright"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mapwright Version 1.0"), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// ---------------------------------------------------------------------------

CPictureFileDialog::CPictureFileDialog(QWidget *parent)
    : CBackgroundFileDlg(parent, {{QStringLiteral("JPEG文件 (*.jpg)"), QStringLiteral("位图文件 (*.bmp)"),
                                   QStringLiteral("动画文件 (*.gif)"), QStringLiteral("所有文件 (*.*)")},
                                  {QStringLiteral("调整画布以适应图片"), QStringLiteral("调整图片以适应画布")}})
{
    // The number is the place in the second list above, so the order of the two fit texts must
    // stay as it is.
    SetFit(0);
}
