/*
 * Supplies the fallback answers and one shared pointer that current() reads on every call, so
 * setCurrent acts from the next call on. The installed object must outlive its installation: only
 * its address is kept.
 */
#include "report/ReportServices.h"

#include <QDebug>

namespace {
ReportServices *g_installed = nullptr;
} // namespace

QString ReportServices::translate(const QString &text)
{
    return text;
}

QString ReportServices::chooseSaveFile(QWidget *, const QString &)
{
    return QString();
}

QString ReportServices::chooseOpenFile(QWidget *)
{
    return QString();
}

bool ReportServices::choosePrinter(QWidget *, QPrinter *)
{
    return false;
}

void ReportServices::showError(QWidget *, const QString &message)
{
    // translate is virtual, so a subclass that overrides only translate still gets this prefix
    // translated.
    qWarning().noquote() << translate(QStringLiteral("Error :")) << message;
}

ReportServices &ReportServices::current()
{
    static ReportServices defaults;
    return g_installed ? *g_installed : defaults;
}

void ReportServices::setCurrent(ReportServices *services)
{
    g_installed = services;
}
