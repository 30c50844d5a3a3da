/*
 * Switches a form's top bar between browsing and editing one settings row. The mode is stored
 * nowhere but in the buttons' tags: ShowBarMode writes them, and pressModify and pressClose read
 * them to decide what a press means. The bar changes captions, tags and visibility only; saving
 * the row or showing it again is left to the form, which acts on the returned value.
 */
#include "ui/SettingRowBar.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/StationTable.h"
#include "store/TPortalisDB.h"
#include "store/Translate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

QPushButton *MakeTagButton(QWidget *parent, const QString &name, const QString &caption, int tag)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setProperty("tag", tag);
    return button;
}

int TagOf(const QObject *object)
{
    // An object without the property gives 0, the same as a button in browse mode.
    return object->property("tag").toInt();
}

void SetTagButton(QPushButton *button, const char *caption, int tag)
{
    button->setText(Translate(QLatin1String(caption)));
    button->setProperty("tag", tag);
}

SettingRowBar::SettingRowBar(QWidget *owner, bool withUpload, const QString &panelName)
{
    panel = new QFrame(owner);
    panel->setObjectName(panelName);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto *buttons = new QHBoxLayout(panel);
    close = MakeTagButton(panel, QStringLiteral("bbnClose"), QStringLiteral("&Close"));
    close->setDefault(true);
    modify = MakeTagButton(panel, QStringLiteral("bbnMod"), QStringLiteral("&Modify"));
    report = MakeTagButton(panel, QStringLiteral("bbnRep"), QStringLiteral("&Report"));
    if (withUpload)
        upload = MakeTagButton(panel, QStringLiteral("bbnSend"), QStringLiteral("&Upload"));
    // Upload is null on a bar built without it and must be skipped; the list order is the order on
    // screen.
    for (QPushButton *button : { close, modify, report, upload })
        if (button)
            buttons->addWidget(button);
    buttons->addStretch(1);
}

void ShowBarMode(QWidget *form, const QString &caption, bool modifying, QPushButton *close, QPushButton *modify,
    QPushButton *report, QPushButton *upload)
{
    form->setWindowTitle(modifying ? caption + QStringLiteral(" - ") + Translate(QStringLiteral("Modify")) : caption);
    SetTagButton(close, modifying ? "&Cancel" : "&Close", modifying ? 2 : 0);
    SetTagButton(modify, modifying ? "&Save" : "&Modify", modifying ? 1 : 0);
    for (QPushButton *button : { report, upload })
        if (button)
            button->setVisible(!modifying);
}

void SettingRowBar::toModify(QWidget *form, const QString &caption) const
{
    ShowBarMode(form, caption, true, close, modify, report, upload);
}

void SettingRowBar::toBrowse(QWidget *form, const QString &caption) const
{
    ShowBarMode(form, caption, false, close, modify, report, upload);
}

SettingRowBar::ModifyPress SettingRowBar::pressModify(QWidget *form, const QString &caption, StationTable &param) const
{
    // Only tags 0 (Modify) and 1 (Save) are acted on.
    if (TagOf(modify) >= 2)
        return ModifyPress::Ignored;
    // Checked before the tag is told apart, so a Save is refused too when the row has gone since
    // editing began.
    if (SettingRowMissing(param)) {
        ShowError(QStringLiteral("No record found!"), form);
        return ModifyPress::Ignored;
    }
    // The bar stays in modify mode on Save; the form calls toBrowse once it is done.
    if (TagOf(modify) != 0)
        return ModifyPress::Save;
    toModify(form, caption);
    return ModifyPress::Modify;
}

bool SettingRowBar::pressClose(QWidget *form, const QString &caption) const
{
    if (TagOf(close) == 0) {
        form->close();
        return false;
    }
    toBrowse(form, caption);
    return true;
}

bool OpenSettingRow(TPortalisDB &db, QWidget *owner)
{
    // Opening the table and moving to its first row share one handler, so a failure of either is
    // reported the same way.
    try {
        if (!db.ParamTable.active())
            db.OpenParamTable();
        db.ParamTable.first();
    } catch (const DbfError &error) {
        ShowError(error.message(), owner);
        return false;
    }
    return true;
}

bool SettingRowMissing(StationTable &param)
{
    // The open state is tested first, so a closed table is never asked for its record count.
    return !param.active() || param.recordCount() == 0;
}

void PreviewSettingReport(const std::function<void()> &preview, QWidget *owner)
{
    try {
        // Only exceptions derived from std::exception are caught; others pass on to the caller.
        preview();
    } catch (const std::exception &e) {
        ShowMessageBox(ProductName(),
            { QStringLiteral("Error :") + u' ' + QString::fromLocal8Bit(e.what()),
                QStringLiteral("Report to System Support!") },
            1, owner);
    }
}
