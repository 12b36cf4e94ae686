#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class CADODatabase;
class CListCtrlEx;
class QFileDialog;

namespace Ui {
class CUpFirmwareDlg;
}

// The "UP Firmware" dialog: one row per model of the devices to upgrade,
// with the firmware file chosen for it. A row starts with the file last
// used for its model (ModuleFWTable); a click on the row's Edit cell opens a
// file chooser. "OK" needs a file for every model, stores the choices in
// ModuleFWTable and closes; the caller then reads Files().
class CUpFirmwareDlg : public QDialog
{
    Q_OBJECT
public:
    // List columns.
    static constexpr int kModelColumn = 0;
    static constexpr int kFileColumn = 1;
    static constexpr int kEditColumn = 2;

    // `ftpMethod` 1 (the devices fetch from a remote FTP server) lets the
    // chooser take a path that does not exist on this workstation.
    CUpFirmwareDlg(CADODatabase *db, int ftpMethod, QWidget *parent = nullptr);
    ~CUpFirmwareDlg() override;

    // One row per model, in this order, each with its remembered file.
    void SetModels(const QStringList &models);
    // After Accepted: the file of each model.
    QMap<QString, QString> Files() const { return m_files; }

    CListCtrlEx *ModelList() const;
    // The chooser the Edit cell opens (made afresh each time).
    std::unique_ptr<QFileDialog> MakeChooser(const QString &current);

public slots:
    // "OK": every model needs a file; the choices are stored.
    void accept() override;

private:
    void OnEditClicked(int row, int column);
    QString RememberedFile(const QString &model) const;
    void RememberFile(const QString &model, const QString &path);

    std::unique_ptr<Ui::CUpFirmwareDlg> m_ui;
    CADODatabase *m_db;
    int m_ftpMethod;
    QMap<QString, QString> m_files;
};
