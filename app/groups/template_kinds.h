#pragma once

#include <QStringList>

// The names of the template kinds of a loaded template library (a dlopen
// handle; its LibNumberMoldworks and LibMoldworkDesc exports), in index
// order. Every kind the library describes is listed; an index it gives no
// kind for is passed over. None without the library or its exports.
QStringList TemplateKindNames(void *templateLibrary);
