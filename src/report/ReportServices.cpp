#include "report/ReportServices.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {
ReportServices *g_installed = nullptr;

QString pdfFilter(ReportServices &s)
{
    return s.translate(QStringLiteral("PDF Files")) + QStringLiteral(" (*.pdf)");
}
} // namespace

QString ReportServices::translate(const QString &text)
{
    return text;
}

QString ReportServices::chooseSaveFile(QWidget *owner, const QString &suggested)
{
    return QFileDialog::getSaveFileName(owner, translate(QStringLiteral("Save Report")), suggested, pdfFilter(*this));
}

QString ReportServices::chooseOpenFile(QWidget *owner)
{
    return QFileDialog::getOpenFileName(
        owner, translate(QStringLiteral("Load Saved Report")), QString(), pdfFilter(*this));
}

bool ReportServices::choosePrinter(QWidget *owner, QPrinter *printer)
{
    QPrintDialog dialog(printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

void ReportServices::showError(QWidget *owner, const QString &message)
{
    QMessageBox::critical(
        owner, QGuiApplication::applicationDisplayName(), translate(QStringLiteral("Error :")) + u'\n' + message);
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
