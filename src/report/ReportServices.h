#pragma once
// What the report layer asks of the rest of the station: translating its
// texts, choosing files and printers, and telling the operator of an error.
// The defaults use Qt's dialogs and leave texts untranslated; the store layer
// installs its language engine and message boxes here, and tests install
// scripted answers so that no dialog waits for a person.

#include <QString>

class QPrinter;
class QWidget;

class ReportServices
{
public:
    virtual ~ReportServices() = default;

    virtual QString translate(const QString &text);
    // A PDF file to save to (suggested: a file name); empty when cancelled.
    virtual QString chooseSaveFile(QWidget *owner, const QString &suggested);
    // A saved PDF report to open; empty when cancelled.
    virtual QString chooseOpenFile(QWidget *owner);
    // Lets the operator choose and set up the printer; false when cancelled.
    virtual bool choosePrinter(QWidget *owner, QPrinter *printer);
    virtual void showError(QWidget *owner, const QString &message);

    // The installed services; the defaults unless others were installed.
    static ReportServices &current();
    // Installs services (not owned); nullptr goes back to the defaults.
    static void setCurrent(ReportServices *services);
};
