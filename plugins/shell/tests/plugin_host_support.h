#pragma once

#include "app/core/plugin_exports.h"
#include "plugins/shell/plugin_contract.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a test needs to be a bare host of a model plug-in: the library
// loaded with dlopen and its exports bound by name (the loader's resolver), and callbacks that copy
// every result they are handed.
namespace plughost {

// The library and its exports as the main program's loader resolves them.
struct PluginApi : PluginExports
{
    void *module = nullptr;
};

// Loads the plug-in file (RTLD_NOW | RTLD_LOCAL) and binds every export it
// has; a missing one stays null and `missing` names it. The caller makes the
// application object and the data folder first.
PluginApi LoadPlugin(const QString &path, QString *error);

// One result a callback received, copied. Texts the plug-in left null are
// listed in `nullTexts` ("message", "agent", "text", "model").
struct Result
{
    int command = -1;
    int status = -1;
    QString message;
    QString agent;
    QString text;
    QString model;
    QStringList nullTexts;
    int count = -1;
    bool rowsNull = false;
    QList<QStringList> rows;   // every word of a row as text, by the row's layout; "<null>" for a null text
    void *user = nullptr;
};

// The callbacks below append to the Results their user pointer names; the
// command callback's user pointer is a CommandUser (several polls in one
// round each carry their own).
struct Results
{
    QList<Result> received;
};
struct CommandUser
{
    Results *results = nullptr;
    int tag = 0;
};
void ClientCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);
void CounterCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);
void BasicCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);
void CommandCallback(int command, PlugResultHeader *header, int count, PlugResultItem **rows, void *user);

// The address as PlugSetSnmpParameter takes it (network byte order).
uint32_t NetworkAddress(const QString &dotted);

} // namespace plughost
