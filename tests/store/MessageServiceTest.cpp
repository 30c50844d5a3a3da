// The message service with no window to show a box in: the text goes to the
// warning log and a question gets the answer of a box left alone. A service
// installed for a while puts back the one it replaced.

#include "store/MessageService.h"
#include "store/SystemSound.h"

#include "ScriptedMessageService.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList g_warnings;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

} // namespace

TEST(MessageService, WithNoServiceBoxesGoToTheWarningLogAndQuestionsAnswerCancel)
{
    ASSERT_EQ(MessageService::setCurrent(nullptr), nullptr);
    g_warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(collect);

    ShowError(QStringLiteral("Table Pack Error: 10253."));
    const int answer = AskYesNo(ProductName(), { QStringLiteral("Reindex Database Now?"), QString() }, 3);
    MessageBeep();
    PlaySystemSound(QStringLiteral("SystemExclamation"));

    qInstallMessageHandler(before);
    EXPECT_EQ(answer, mrCancel);
    ASSERT_EQ(g_warnings.size(), 2);
    EXPECT_TRUE(g_warnings[0].contains(QStringLiteral("Error :"))) << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[0].contains(QStringLiteral("Table Pack Error: 10253."))) << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[1].contains(QStringLiteral("Reindex Database Now?"))) << g_warnings[1].toStdString();
}

TEST(MessageService, ATemporaryServicePutsBackTheOneItReplaced)
{
    ScriptedMessageService outer;
    {
        ScriptedMessageService inner;
        ShowInfo(QStringLiteral("Process completed!"));
        EXPECT_EQ(inner.boxes().size(), 1u);
    }
    EXPECT_EQ(&MessageService::current(), &outer);
    ShowInfo(QStringLiteral("Process completed!"));
    EXPECT_EQ(outer.boxes().size(), 1u);
}
