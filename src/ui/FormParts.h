#pragma once
// Small pieces the station's windows share.

#include <Qt>

class QFrame;
class QLabel;
class QLineEdit;
class QString;
class QTabWidget;
class QWidget;

// The raised, centred text panel that the progress windows show their title
// and current item in (TopMsg, BottomMsg, BtmMsg).
QLabel *MakeMessagePanel(QWidget *parent, const char *objectName, int minimumHeight = 28);

// A label named name for buddy, with no parent until a layout takes it.
QLabel *MakeBuddyLabel(const char *name, const char *text, QWidget *buddy);

// The window kind of the windows the station gives a single border and no
// border icons (the progress windows and the download dialog, which close
// themselves): no title bar either, since a window manager puts icons of its
// own on every title bar it draws. The window draws its own border
// (BorderedBody).
Qt::WindowFlags NoBorderIcons(Qt::WindowFlags more = {});
// The single border such a window draws around its whole inside: the frame
// its controls are laid out in.
QFrame *BorderedBody(QWidget *window);

// Puts a window, frame and all, in the middle of the screen it is on, as the
// old forms' "centred on the desktop" did, and inside the screen.
void CenterOnScreen(QWidget *window);

// A page of controls taller or wider than a small screen holds: the controls
// are built on the widget this gives, which scrolls inside page, so that
// the page no longer sets its window's smallest size.
QWidget *ScrolledContent(QWidget *page);
// Where the screen has room, grows window until each of its scrolled pages
// (ScrolledContent, on whichever page of a page control) shows its controls
// whole; where it has not, a page scrolls, its controls never squeezed below
// their size, so that each is whole once scrolled to and the page's scroll
// bar tells there is more. Every prompt and form does this as it is shown,
// after its texts are translated.
void ShowScrolledPagesWhole(QWidget *window);

// The page control of a form over table rows: named name, bold tabs, and its
// first page "S&etup" (tbsSetup), given back in setupPage.
QTabWidget *MakeSetupPages(QWidget *parent, const QString &name, QWidget *&setupPage);

// An entry that holds digits only however text comes in: typed, pasted with
// the keys or through the context menu, or dropped. A text with anything else
// is refused whole, never kept in part.
void KeepDigitsOnly(QLineEdit *edit);

// A masked entry of digits: the mask set (a blank position shown as the
// mask's blank character, "_" in the station's masks), and text that comes
// in with anything but the digits 0 to 9 refused whole however it comes:
// typed, pasted with the keys, through the context menu or the selection,
// dropped or composed. The mask alone would take the digits and drop the
// rest without a word, moving the digits after it.
void SetDigitMask(QLineEdit *edit, const QString &mask);
// What a masked entry of digits stores: each position as it shows it, a
// blank one as "0".
QString DigitsAsShown(const QLineEdit *edit);

// The caption an operator knows an entry by: its accessible name when it has
// one, else the text of the label that is its buddy, else of the label before
// it in its layout, without '&' and a closing ':'; after the title of the
// group it is in; empty when it has none of these.
QString EntryCaption(const QWidget *entry);

// Gives the hour and the minute box of one time, which share the caption
// before them, the names an operator tells them apart by (their accessible
// names, which EntryCaption gives): "<caption> hour", "<caption> minute".
void NameTimeBoxes(const QString &caption, QWidget *hour, QWidget *minute);

// Refuses what an entry holds: the box "Invalid data entry!" with
// "<caption> : <shown>" (the caption EntryCaption gives), and the focus to
// the entry.
void RefuseEntry(QWidget *entry, const QString &shown, QWidget *owner);

// Whether every date, time and number box of form that the operator can
// change holds what it shows (one on a page not turned to counts, one hidden
// does not). A box left with a text it cannot take (a month 13, a day 0, a
// cleared number) keeps the last value it took, which a Save would store
// unseen: the first such box is refused with a box naming it and gets the
// focus, and this gives false. For the start of every Save.
bool EntriesHoldWhatTheyShow(QWidget *form);
