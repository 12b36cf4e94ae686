#pragma once

#include "app/topology/top_records.h"
#include "app/widgets/picture_file_dlg.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

// The topology's small dialogs. The caller fills the members before the
// dialog runs (through ModalSeam::Exec) and reads them afterwards; none of
// them changes a record itself.

// A read-only list of labelled values under a heading, with OK.
class CTopInfoDialogBase : public QDialog
{
    Q_OBJECT
public:
    // The value shown beside `label`, or an empty text.
    QString Value(const QString &label) const;

protected:
    CTopInfoDialogBase(const QString &caption, const QString &heading,
                       const QList<std::pair<QString, QString>> &rows, QWidget *parent);

private:
    QList<std::pair<QString, QLineEdit *>> m_rows;
};

// Opened by a double-click on an access point.
class CDeviceInfoDlg : public CTopInfoDialogBase
{
    Q_OBJECT
public:
    CDeviceInfoDlg(const CTopComponent &node, QWidget *parent = nullptr);
};

// Opened by a double-click on a station.
class CStationInfoDlg : public CTopInfoDialogBase
{
    Q_OBJECT
public:
    CStationInfoDlg(const CTopStation &station, QWidget *parent = nullptr);
};

// The information of a topology with its editable title and tool tip.
class CTopViewInfoDlg : public QDialog
{
    Q_OBJECT
public:
    CTopViewInfoDlg(const CTopView &topology, QWidget *parent = nullptr);
    QString Title() const;
    QString ToolTip() const;
    QString CanvasSizeText() const { return m_canvasSize; }
    QString PictureText() const { return m_picture; }

private:
    QLineEdit *m_title;
    QLineEdit *m_toolTip;
    QString m_canvasSize;
    QString m_picture;
};

// The canvas size, refused below the given minimum and beyond the largest
// canvas (kMaxCanvasSide).
class CCanvasSettingDlg : public QDialog
{
    Q_OBJECT
public:
    CCanvasSettingDlg(int width, int height, int minWidth, int minHeight, QWidget *parent = nullptr);
    int Width() const;
    int Height() const;
    void SetValues(int width, int height);
    void accept() override;

private:
    QLineEdit *m_width;
    QLineEdit *m_height;
    int m_minWidth;
    int m_minHeight;
};

// The "General" page of the "Shape Properties" sheet: the outline's weight
// (pen width) from `minimum` to 10.
class CTopSetRectDlg : public QWidget
{
    Q_OBJECT
public:
    CTopSetRectDlg(int weight, int minimum, QWidget *parent = nullptr);
    int Weight() const;
    void SetWeight(int weight);
    QSpinBox *WeightBox() const { return m_weight; }

private:
    QSpinBox *m_weight;
};

// The "Shape Properties" sheet: one page, CTopSetRectDlg.
class CShapePropertiesDlg : public QDialog
{
    Q_OBJECT
public:
    CShapePropertiesDlg(int weight, int minimum, QWidget *parent = nullptr);
    CTopSetRectDlg *Page() const { return m_page; }
    int Weight() const { return m_page->Weight(); }

private:
    CTopSetRectDlg *m_page;
};

inline constexpr char kCanvasTooSmallText[] =
    "New canvas settings should not be smaller than the size of the original size!";
// The canvas's %1 ("width" or "height"), %2 the value typed, %3 the largest.
inline constexpr char kCanvasTooLargeText[] = "The canvas %1 %2 is larger than the largest canvas, %3 pixels!";
// A picture that would grow the canvas beyond the largest; %1 the largest.
inline constexpr char kPictureTooLargeText[] =
    "The picture is larger than the largest canvas, %1 pixels a side: choose to fit the picture to the canvas.";
