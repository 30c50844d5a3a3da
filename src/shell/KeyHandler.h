#pragma once
// The function keys of the whole program, in every window and every modal
// dialog: installed on the application as an event filter. A key is acted on
// only while someone is logged in; any other key or event passes on.
//   F1  the help viewer
//   F3  the floor plan's text switch
//   F8  the alarm acknowledgement
//   F9  the locate card holder command, only while its button is enabled;
//       otherwise the key goes on to the focused control.

#include <QObject>

#include <functional>

class KeyHandler : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<bool()> loggedIn;
        std::function<void()> help;
        std::function<void()> textSwitch;
        std::function<void()> acknowledge;
        std::function<bool()> findCardEnabled;
        std::function<void()> findCard;
    };

    // Installs itself on the application; taken off when destroyed.
    explicit KeyHandler(Hooks hooks, QObject *parent = nullptr);
    ~KeyHandler() override;

    Hooks &hooks() { return m_hooks; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool act(int key);

    Hooks m_hooks;
};
