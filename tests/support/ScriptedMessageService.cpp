/*
 * Both box calls record what they were given and run the onBox hook; questions then take the
 * oldest queued answer, and answers left over at destruction fail the test.
 */
#include "ScriptedMessageService.h"

#include <gtest/gtest.h>

ScriptedMessageService::ScriptedMessageService()
    : m_previous(MessageService::setCurrent(this))
{ }

ScriptedMessageService::~ScriptedMessageService()
{
    // Puts back the service saved at construction, so nested instances must be destroyed in
    // reverse order.
    MessageService::setCurrent(m_previous);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted answer(s) were not asked for";
}

QStringList ScriptedMessageService::errors() const
{
    QStringList out;
    for (const Box &b : m_boxes)
        if (!b.question && b.kind == 1)
            out << b.lines.Line2;
    return out;
}

void ScriptedMessageService::showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *)
{
    m_boxes.push_back(Box { false, title, lines, kind });
    if (onBox)
        onBox(m_boxes.back());
}

int ScriptedMessageService::askYesNo(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *)
{
    m_boxes.push_back(Box { true, title, lines, kind });
    // Runs before the queue is checked, so the hook can still queue the answer to this very
    // question.
    if (onBox)
        onBox(m_boxes.back());
    if (m_answers.empty()) {
        ADD_FAILURE() << "unscripted question: " << (lines.Line1 + u' ' + lines.Line2).toStdString();
        // ADD_FAILURE does not leave the function, and front() on an empty deque is undefined.
        return mrCancel;
    }
    const int r = m_answers.front();
    m_answers.pop_front();
    return r;
}
