#pragma once
// The controls of the card user form, built in code as a designer file would
// build them: the list tabs above the grid with their totals, and the pages
// Setup, Detail (with the photo panel), Personal Information and Finger
// Print, each control named after its component. The pages show a
// CardUserEntry and give back what is typed; the form keeps the wiring
// between the controls.

#include <QList>

#include <functional>

class QComboBox;
class QDateEdit;
class QImage;
class QLabel;
class QLineEdit;
class QObject;
class PhotoView;
class QPushButton;
class QSpinBox;
class QString;
class QTabWidget;
class QWidget;
struct CardUserEntry;

class CardUserPages
{
public:
    // Makes a date picker as the form's prompts have it.
    using DatePicker = std::function<QDateEdit *(const char *name)>;

    // The list tabs (All Cards, Active, Inactive, Non-Expired, Expired), each with its total.
    void buildListTabs(QWidget *form);
    // Setup's rows on setupPage, the other pages added to pageControl;
    // owner keeps the edits' validators.
    void buildPages(QWidget *setupPage, QTabWidget *pageControl, const DatePicker &datePicker, QObject *owner);

    // Every control the operator edits (key aside), in the order of the pages.
    QList<QWidget *> detailControls() const;
    void show(const CardUserEntry &entry) const;
    // A user defined field whose edit is hidden gives nothing.
    CardUserEntry entry() const;
    // A blank caption hides its field's edit and keeps the label's own text.
    void setUserCaptions(const QString &first, const QString &second) const;
    // A null photo empties the picture.
    void showPhoto(const QImage &photo) const;

    QTabWidget *pgcCardList = nullptr;
    QLineEdit *totals[5] = {};
    QLineEdit *medCardNo = nullptr;
    QLineEdit *edtStaffN = nullptr;
    QDateEdit *dtpSDate = nullptr;
    QDateEdit *dtpEDate = nullptr;
    QComboBox *cmbEFlag = nullptr;
    QPushButton *bbnDAccess = nullptr;
    QPushButton *bbnFAccess = nullptr;
    QComboBox *cmbSMSEFlag = nullptr;
    QSpinBox *speDCMNo = nullptr;
    QComboBox *cmbCardType = nullptr;
    QComboBox *cmbGTMode = nullptr;
    QPushButton *bbnGTShiftNo = nullptr;
    QLineEdit *edtStaffC = nullptr;
    QLineEdit *edtDept = nullptr;
    QPushButton *bbnDept = nullptr;
    QLineEdit *edtJob = nullptr;
    QPushButton *bbnJob = nullptr;
    QLineEdit *edtWShiftNo = nullptr;
    QPushButton *bbnWShiftNo = nullptr;
    QComboBox *cmbOT = nullptr;
    QLineEdit *medLeave = nullptr;
    QLineEdit *medLFor = nullptr;
    QLabel *pnlLBal = nullptr;
    QLabel *lblUser1 = nullptr;
    QLineEdit *edtUser1 = nullptr;
    QLabel *lblUser2 = nullptr;
    QLineEdit *edtUser2 = nullptr;
    QLineEdit *edtVeh = nullptr;
    QLineEdit *edtStaffIC = nullptr;
    QDateEdit *dtpDOB = nullptr;
    QSpinBox *speAge = nullptr;
    QLineEdit *edtAddress = nullptr;
    QLineEdit *edtTel = nullptr;
    QComboBox *cmbFPMaster = nullptr;
    QComboBox *cmbFPDualType = nullptr;
    QLineEdit *edtFPUID = nullptr;
    QWidget *pnlPhoto = nullptr;
    PhotoView *imgPhoto = nullptr;
    QPushButton *bbnLoad = nullptr;
    QPushButton *bbnReset = nullptr;
};
