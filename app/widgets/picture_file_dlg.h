#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFileDialog;

// The open-file dialog of a background picture (JPEG, bitmap, GIF) with its
// fit below the file list: 0 the canvas grows to the picture, 1 the picture
// is stretched over the canvas. The main program's topology view and the
// topology editor share it; each names the two fits in its own words.
class CBackgroundFileDlg : public QDialog
{
    Q_OBJECT
public:
    // `fitTexts`: the two fits in that order; none gives the main program's.
    explicit CBackgroundFileDlg(QWidget *parent = nullptr, const QStringList &fitTexts = {});
    QString PathName() const;
    void SelectFile(const QString &path);
    int Fit() const;
    void SetFit(int fit);
    QStringList FitTexts() const;
    QStringList NameFilters() const;
    QFileDialog *Files() const { return m_files; }

private:
    QFileDialog *m_files;
    QComboBox *m_fit;
};
