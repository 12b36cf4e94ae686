#pragma once

#include "app/widgets/picture_file_dlg.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The editor's dialogs. The caller presets the public fields, runs the
// dialog (through ModalSeam::Exec) and reads the fields after OK; the
// fields are exchanged with the controls when the dialog starts and when
// OK reads them.

// A new device under the current one: its address, its parent's address and
// its type. "增  加" (add) marks the dialog as added when both addresses, as
// last exchanged, are set, and keeps it open; Esc and the close box do the
// same. "返  回" (return) is OK.
class CNewComponentDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CNewComponentDlg(QWidget *parent = nullptr);

    int added = 0;
    QString localIp;
    QString parentIp;
    int deviceType = -1;   // 0 Host PC ... 4 Other Device; -1 none chosen

    void accept() override;
    void reject() override;   // the add button's

    QLineEdit *LocalIpEdit() const { return m_localIp; }
    QLineEdit *ParentIpEdit() const { return m_parentIp; }
    QRadioButton *TypeButton(int type) const;
    QPushButton *AddButton() const { return m_add; }
    QPushButton *ReturnButton() const { return m_return; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ExchangeToControls();
    QLineEdit *m_localIp;
    QLineEdit *m_parentIp;
    QButtonGroup *m_types;
    QPushButton *m_add;
    QPushButton *m_return;
};

// The canvas height and width; a value that is no integer keeps the dialog
// open with the message kNotAnIntegerText.
class CCanvasSizeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CCanvasSizeDlg(QWidget *parent = nullptr);

    int height = 0;
    int width = 0;

    void accept() override;
    QLineEdit *HeightEdit() const { return m_height; }
    QLineEdit *WidthEdit() const { return m_width; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_height;
    QLineEdit *m_width;
};

// A device's description and address, shown by a double-click.
class CComponentInfoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CComponentInfoDlg(QWidget *parent = nullptr);

    QString description;
    QString address;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPlainTextEdit *m_description;
    QLineEdit *m_address;
};

// A page's title and tool tip (edited), its canvas size, device count and
// background picture (shown). "Apply" is OK.
class CTopPageInfoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTopPageInfoDlg(QWidget *parent = nullptr);

    QString tooltip;
    QString pageLabel;
    QString canvasSize;
    QString deviceCount;
    QString picturePath;

    void accept() override;
    QLineEdit *ToolTipEdit() const { return m_tooltip; }
    QLineEdit *LabelEdit() const { return m_label; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_tooltip;
    QLineEdit *m_label;
    QLabel *m_canvasSize;
    QLabel *m_deviceCount;
    QLabel *m_picturePath;
};

// The choice between an automatic search and an import; it exchanges no
// data.
class CSearchModeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CSearchModeDlg(QWidget *parent = nullptr);
};

// The program's name and version.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};

// The background picture's open-file dialog in the editor's words: its
// filters (JPEG files, bitmap files, animation files, all files) and its
// two fits, 0 "调整画布以适应图片" (the canvas fits the picture), 1
// "调整图片以适应画布" (the picture fits the canvas); it opens with fit 0.
class CPictureFileDialog : public CBackgroundFileDlg
{
    Q_OBJECT
public:
    explicit CPictureFileDialog(QWidget *parent = nullptr);
};

inline constexpr char kNotAnIntegerText[] = "Please enter an integer.";

// The editor's files keep texts in GBK: a typed text with a character GBK
// cannot hold is refused where it is typed, with a message naming the
// field, the text and the character, so the document always stays
// saveable. True when refused.
bool MapwrightTextRefused(QWidget *parent, const QString &field, const QString &text);
