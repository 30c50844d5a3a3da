#pragma once
// The card look-ups of the main window. ShowCardInfo opens the quick setting
// of a card on file ("TfrmQInfoCard", for the card) and offers to add one
// that is not ("TfrmCardUser" in its add mode, for the card number padded to
// ten digits). LocateCardHolder is "(F9) Locate Card Holder": a card chosen
// in the card user picker and where it was last used, from the card holder
// table of the communication object. Both open the forms of other places
// only through the opener registry and the card user picker.

#include <QString>

class QWidget;
class Station;

// The item opener keys.
inline const QString kQuickCardForm = QStringLiteral("TfrmQInfoCard");
inline const QString kCardUserForm = QStringLiteral("TfrmCardUser");

void ShowCardInfo(Station &station, QWidget *owner, const QString &card);

// showPhoto: whether the picker shows photos (the Online Photo button is
// visible). Nothing while a picker this opened is still open.
void LocateCardHolder(Station &station, QWidget *owner, bool showPhoto);
