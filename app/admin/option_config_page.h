#pragma once

#include "app/admin/option_page.h"

#include <memory>

namespace Ui {
class COptionConfigPage;
}

// The Module page: the models with a loaded plug-in, what each plug-in says
// of itself, and the firmware file of each model (ModuleFWTable), which the
// firmware upgrade offers. "Save" writes the database at once; the sheet's OK
// writes nothing for this page.
class COptionConfigPage : public COptionPage
{
    Q_OBJECT
public:
    // Longest firmware path the table keeps.
    static constexpr int kMaxPathLength = 200;

    explicit COptionConfigPage(const AdminContext &context, QWidget *parent = nullptr);
    ~COptionConfigPage() override;

    QString Caption() const override { return tr("Module"); }
    bool OnApply() override { return true; }


    void OnModelChanged();
    void OnBrowse();
    void OnSave();

protected:
    void OnInitDialog() override;

private:
    QString SelectedModel() const;
    void ShowModuleInformation(const QString &model);

    std::unique_ptr<Ui::COptionConfigPage> ui;
};

// "%d.%02d" of a plug-in's two version numbers.
QString ModuleVersionText(int major, int minor);
