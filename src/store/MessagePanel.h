#pragma once
// The raised, centred text panel that the station's progress windows show
// their title and current item in (TopMsg, BottomMsg, BtmMsg).

class QLabel;
class QWidget;

QLabel *MakeMessagePanel(QWidget *parent, const char *objectName, int minimumHeight = 28);
