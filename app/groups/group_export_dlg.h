#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QFileDialog;

namespace Ui {
class CGroupExportDlg;
}

// The "Export" dialog of the group export: where the file goes ("Browser"
// opens a save-file chooser) and which of its two parts are written.
class CGroupExportDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CGroupExportDlg(QWidget *parent = nullptr);
    ~CGroupExportDlg() override;

    // After Accepted.
    QString Path() const;
    bool ExportSystemGroups() const;
    bool ExportCustomGroups() const;

    // The choosers of the group files: XML files, "normal.xml" proposed.
    // The save chooser ("Browser") asks before overwriting; the open chooser
    // (the import) takes only an existing file.
    static std::unique_ptr<QFileDialog> MakeSaveChooser(QWidget *parent);
    static std::unique_ptr<QFileDialog> MakeOpenChooser(QWidget *parent);

public slots:
    // "Ok": refused while no file is chosen.
    void accept() override;

private:
    void OnBrowse();

    std::unique_ptr<Ui::CGroupExportDlg> ui;
};
