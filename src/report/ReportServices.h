#pragma once
// What the report layer and its preview ask of the rest of the station:
// translating its texts, choosing files and printers, and telling the
// operator of an error. The defaults show no window: texts stay untranslated,
// no file or printer is chosen (as if the operator cancelled) and an error
// goes to the warning log. The ui layer installs the station's services here
// (its language engine, message boxes and file and printer dialogs), and
// tests install scripted answers so that no dialog waits for a person.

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
