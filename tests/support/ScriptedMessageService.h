#pragma once
// A message service for tests: records every box (title, both lines as the
// caller gave them, kind) and answers Yes/No boxes from a script. While it
// lives it is the installed service; the one it replaced comes back when it
// goes. An unscripted question fails the test and answers Cancel, as a box
// left alone would.

#include "store/MessageService.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class ScriptedMessageService : public MessageService
{
public:
    struct Box
    {
        bool question = false;
        QString title;
        TMsgBoxRec lines;
        quint8 kind = 0;
        QString text() const { return (lines.Line1 + u'\n' + lines.Line2).trimmed(); }
    };

    ScriptedMessageService();
    ~ScriptedMessageService() override;

    // Queues answers (mrYes, mrNo, mrCancel) for the coming questions.
    void answer(int result) { m_answers.push_back(result); }
    void answers(std::initializer_list<int> results) { m_answers.insert(m_answers.end(), results); }

    const std::vector<Box> &boxes() const { return m_boxes; }
    // Line2 of every error box (kind 1), in order: the messages the operator saw.
    QStringList errors() const;
    void clear() { m_boxes.clear(); }

    void showMessageBox(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) override;
    int askYesNo(const QString &title, const TMsgBoxRec &lines, quint8 kind, QWidget *owner) override;
    // Beeps are counted, never sounded.
    void messageBeep() override { ++m_beeps; }
    int beeps() const { return m_beeps; }

    // Called with every box as it is recorded, while the caller waits for it.
    std::function<void(const Box &)> onBox;

private:
    MessageService *m_previous;
    std::vector<Box> m_boxes;
    std::deque<int> m_answers;
    int m_beeps = 0;
};
