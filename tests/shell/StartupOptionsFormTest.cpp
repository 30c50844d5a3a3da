// The start-up options dialog: its controls as shown, the speed it refuses,
// and what the operator chose.

#include "ShellTestSupport.h"

#include "ScriptedMessageService.h"
#include "shell/TfrmStartupOp.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

// Two passes: a form that is never shown is checked for its initial controls, then Ask runs the
// dialog modally while a handler plays the operator.
TEST(StartupOptionsFormTest, ShowsItsControlsAndRefusesASpeedThatIsNoNumber)
{
    ModalSafetyNet safetyNet;
    // Stands in for the message boxes during the whole test, so the refusals can be counted at the
    // end.
    ScriptedMessageService boxes;
    TfrmStartupOp form;
    EXPECT_EQ(form.windowTitle(), "Portalis");
    EXPECT_EQ(form.rdgComm0()->items(),
        QStringList(
            { "Not Installed", "Serial Com. Port 1", "Serial Com. Port 2", "Serial Com. Port 3", "Serial Com. Port 4",
                "Serial Com. Port 5", "Serial Com. Port 6", "Serial Com. Port 7", "Serial Com. Port 8" }));
    QStringList rates;
    for (int i = 0; i < form.cmbBaud()->count(); ++i)
        rates << form.cmbBaud()->itemText(i);
    EXPECT_EQ(rates, QStringList({ "2400", "4800", "9600", "14400", "19200", "38400", "56000", "128000", "256000" }));
    for (QCheckBox *box : { form.chbBFCheck(), form.chbReindex(), form.chbBackup() })
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();

    TfrmStartupOp::Choice choice;
    // Registered before Ask, which does not return until the dialog closes; the handler's clicks
    // are what end it.
    onNextModal<TfrmStartupOp>([](TfrmStartupOp &shown) {
        // The port passed to Ask is the item index itself: 0 is "Not Installed", so 5 selects
        // "Serial Com. Port 5".
        EXPECT_EQ(shown.rdgComm0()->itemIndex(), 5);
        EXPECT_EQ(shown.cmbBaud()->currentText(), "9600");
        for (const QString &refused : { QStringLiteral("fast"), QStringLiteral(""), QStringLiteral("-9600") }) {
            shown.cmbBaud()->setCurrentText(refused);
            shown.findChild<QPushButton *>("bbnOK")->click();
            // A refused speed must leave the dialog open, which also lets the next entry be tried
            // in it.
            EXPECT_TRUE(shown.isVisible()) << refused.toStdString();
        }
        shown.rdgComm0()->setItemIndex(2);
        // The blanks around the number are deliberate: the entry must be accepted and come back as
        // 38400.
        shown.cmbBaud()->setCurrentText(QStringLiteral(" 38400 "));
        shown.chbReindex()->setChecked(true);
        shown.chbBackup()->setChecked(true);
        shown.findChild<QPushButton *>("bbnOK")->click();
    });
    ASSERT_TRUE(TfrmStartupOp::Ask(nullptr, 5, choice));
    // One error for each refused entry, and none for the final OK.
    EXPECT_EQ(boxes.errors(), QStringList({ "Invalid data entry!", "Invalid data entry!", "Invalid data entry!" }));
    EXPECT_EQ(choice.commPort, 2);
    EXPECT_EQ(choice.commBaud, 38400);
    EXPECT_FALSE(choice.validate);
    EXPECT_TRUE(choice.reindex);
    EXPECT_TRUE(choice.backup);
}

} // namespace
