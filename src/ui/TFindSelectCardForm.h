#pragma once
// The "Card User List": the picker through which about twenty forms point at
// a card user (report card ranges, card update ranges, the SMS and car park
// forms, locate card). The caller sets the form's tag (0 every card user,
// 1 guard tour users, 2 SMS users), ListIndexName ("I_STAFFN" in any case
// lists and searches by name, anything else by card number) and ShowPhoto,
// shows it modally and on OK reads picked(). The list is a read-only view of
// the card user table of its own, so no filter or order it sets is left for
// the next user of the table. Installed as the PickCardUser hook by
// InstallCardUserPicker.

#include "dbase/DbfTable.h"
#include "ui/FormRegistry.h"
#include "ui/PromptDialog.h"

#include <QString>

#include <memory>

class PhotoView;
class QLabel;
class QLineEdit;
class TableGrid;

class TFindSelectCardForm : public PromptDialog
{
    Q_OBJECT
public:
    explicit TFindSelectCardForm(QWidget *owner = nullptr);
    ~TFindSelectCardForm() override;

    QString ListIndexName;
    bool ShowPhoto = false;

    TableGrid *dbgCardList() const { return m_grid; }
    QLineEdit *edtCardNo() const { return m_edtCardNo; }
    QLineEdit *edtStaffN() const { return m_edtStaffN; }
    QLabel *pnlTotRec() const { return m_pnlTotRec; }
    QLabel *pnlEnFlag() const { return m_pnlEnFlag; }
    QLabel *pnlSMSFlag() const { return m_pnlSMSFlag; }
    QWidget *pnlPhoto() const { return m_pnlPhoto; }
    PhotoView *imgPhoto() const { return m_imgPhoto; }
    DbfTable &cardList() { return *m_table; }

    // The row the list stands on; empty fields when it stands on none.
    PickedCardUser picked();

public slots:
    void edtCardNoChange();
    void edtStaffNChange();
    void dbgCardListDblClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool byName() const;
    void openList();
    void rowChanged();
    void ShowCardPhoto(const QString &cardNo);
    void findNearest(const QString &key);

    std::unique_ptr<DbfTable> m_table;
    TableGrid *m_grid;
    QLabel *m_lblCardNo;
    QLineEdit *m_edtCardNo;
    QLabel *m_lblStaffN;
    QLineEdit *m_edtStaffN;
    QLabel *m_pnlTotRec;
    QLabel *m_pnlEnFlag;
    QLabel *m_pnlSMSFlag;
    QWidget *m_pnlPhoto;
    PhotoView *m_imgPhoto;
};

// Makes PickCardUser show TFindSelectCardForm, with the photo when the caller asks.
void InstallCardUserPicker();
