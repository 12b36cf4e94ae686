#pragma once

#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/message_window.h"
#include "templates/template_record.h"
#include "tests/support/test_support.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace moldworktest {

// The widget application, offscreen (once per process).
void EnsureGuiApp();

// A fresh data folder with the embedded database and its schema, handed to
// the library's module state as the host would.
class TemplateHome
{
public:
    explicit TemplateHome(int userLevel = 0);
    ~TemplateHome();
    CADODatabase db;

private:
    awtest::TempHome m_home;
};

// Writes the configuration file into the templates folder and the
// template's rows.
TemplateRecord AddTemplate(CADODatabase *db, const QString &name, const QStringList &configLines,
                           const std::function<void(TemplateRecord &)> &change = {});

// The main frame as the library's log lines reach it: the hidden window
// "Airwarden" and its parent, which keeps every line.
class MessageBar
{
public:
    MessageBar();
    QList<QPair<int, QString>> lines;
    QStringList Texts() const;
    // Waits until a line contains `text`.
    bool WaitFor(const QString &text, int ms = 10000);

private:
    MessageWindow m_frame;
    MessageWindow m_hidden;
};

// Answers every message box and dialog: records it and gives what
// `answer` returns (Ok when none given). Restores the previous responder.
class Answers
{
public:
    explicit Answers(std::function<int(const ModalSeam::Request &)> answer = {});
    ~Answers();
    QList<ModalSeam::Request> asked;
    QStringList Texts() const;

private:
    ModalSeam::Responder m_previous;
};

// Adds a device (and its membership in a group of a category) to the inventory.
int AddDevice(CADODatabase *db, const QString &ip, const QString &model);
int AddGroup(CADODatabase *db, const QString &category, const QString &group);
void PutInGroup(CADODatabase *db, int deviceId, int groupId);

} // namespace moldworktest
