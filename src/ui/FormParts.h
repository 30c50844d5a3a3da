#pragma once
// Small pieces the station's windows share.

class QLabel;
class QString;
class QTabWidget;
class QWidget;

// The raised, centred text panel that the progress windows show their title
// and current item in (TopMsg, BottomMsg, BtmMsg).
QLabel *MakeMessagePanel(QWidget *parent, const char *objectName, int minimumHeight = 28);

// A label named name for buddy, with no parent until a layout takes it.
QLabel *MakeBuddyLabel(const char *name, const char *text, QWidget *buddy);

// Puts a window in the middle of the screen it is on, as the old forms'
// "centred on the desktop" did.
void CenterOnScreen(QWidget *window);

// The page control of a form over table rows: named name, bold tabs, and its
// first page "S&etup" (tbsSetup), given back in setupPage.
QTabWidget *MakeSetupPages(QWidget *parent, const QString &name, QWidget *&setupPage);
