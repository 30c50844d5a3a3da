/*
 * Lists the card users in a grid and lets the operator pick a row by moving, typing or
 * double-clicking. Tag, ListIndexName and ShowPhoto must be set before the form is shown, because
 * FormShow reads them and openList then opens, orders and filters the table. Typing moves the
 * table through findNearest, and rowChanged brings the flag boxes and the photo into line with the
 * current row. The table's position is the selection, and picked() reads it after the dialog
 * closes.
 */
#include "ui/TFindSelectCardForm.h"

#include "dbase/DbfError.h"
#include "store/MessageService.h"
#include "store/Station.h"
#include "store/TextUtils.h"
#include "store/Translate.h"
#include "ui/CardPhoto.h"
#include "ui/PhotoView.h"
#include "ui/TableGrid.h"
#include "ui/TableGridModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kCardIndex = QStringLiteral("I_CARDNO");
// Also the value ListIndexName is compared with to choose the name order.
const QString kNameIndex = QStringLiteral("I_STAFFN");

QLabel *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QLabel(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumWidth(120);
    return box;
}

} // namespace

TFindSelectCardForm::TFindSelectCardForm(QWidget *owner)
    : PromptDialog(owner, ResizableFrame)
    , m_table(std::make_unique<DbfTable>())
{
    setObjectName(QStringLiteral("FindSelectCardForm"));
    setWindowTitle(QStringLiteral("Card User List"));
    // The default lists all card users; openList reads the tag at each showing, so a caller can
    // change it before then.
    setProperty("tag", 0);

    m_grid = new TableGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgCardList"));
    m_grid->gridModel()->setColumns({ { QStringLiteral("T_CARDNO"), QStringLiteral("Card No") },
        { QStringLiteral("T_STAFFC"), QStringLiteral("Staff Code") },
        { QStringLiteral("T_STAFFN"), QStringLiteral("Name") },
        { QStringLiteral("T_DEPART"), QStringLiteral("Department") },
        { QStringLiteral("T_TITLE"), QStringLiteral("Job Title") } });
    connect(m_grid, &TableGrid::rowMoved, this, &TFindSelectCardForm::rowChanged);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TFindSelectCardForm::dbgCardListDblClick);

    auto *side = new QVBoxLayout;
    const auto addBox = [&](const QString &caption, QLabel *box) {
        side->addWidget(new QLabel(caption, this));
        side->addWidget(box);
    };
    m_pnlTotRec = makeBox(QStringLiteral("pnlTotRec"), this);
    m_pnlEnFlag = makeBox(QStringLiteral("pnlEnFlag"), this);
    m_pnlSMSFlag = makeBox(QStringLiteral("pnlSMSFlag"), this);
    addBox(QStringLiteral("Total Record"), m_pnlTotRec);
    addBox(QStringLiteral("Enable Flag"), m_pnlEnFlag);
    addBox(QStringLiteral("SMS User Enabled Flag"), m_pnlSMSFlag);
    m_pnlPhoto = new QLabel(QStringLiteral("No Photo"), this);
    m_pnlPhoto->setObjectName(QStringLiteral("pnlPhoto"));
    // The member is declared as a plain QWidget, so the cast is needed to reach the label's
    // alignment. It holds because the object was created as a QLabel just above.
    static_cast<QLabel *>(m_pnlPhoto)->setAlignment(Qt::AlignCenter);
    m_pnlPhoto->setMinimumSize(120, 140);
    m_imgPhoto = new PhotoView(m_pnlPhoto);
    m_imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    // A layout without margins makes the photo view fill the whole label.
    auto *photoLayout = new QVBoxLayout(m_pnlPhoto);
    photoLayout->setContentsMargins(0, 0, 0, 0);
    photoLayout->addWidget(m_imgPhoto);
    m_pnlPhoto->hide();
    side->addWidget(m_pnlPhoto);
    side->addStretch();

    m_lblCardNo = new QLabel(QStringLiteral("Card No"), this);
    m_lblCardNo->setObjectName(QStringLiteral("lblCardNo"));
    m_edtCardNo = new QLineEdit(this);
    m_edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    m_edtCardNo->setMaxLength(10);
    // Digits alone, at most ten of them, which matches the width of 10 used in edtCardNoChange.
    m_edtCardNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    connect(m_edtCardNo, &QLineEdit::textChanged, this, &TFindSelectCardForm::edtCardNoChange);
    m_lblStaffN = new QLabel(QStringLiteral("Name"), this);
    m_lblStaffN->setObjectName(QStringLiteral("lblStaffN"));
    m_edtStaffN = new QLineEdit(this);
    m_edtStaffN->setObjectName(QStringLiteral("edtStaffN"));
    // Key presses in the name edit go through eventFilter first, in addition to the textChanged
    // signal.
    m_edtStaffN->installEventFilter(this);
    connect(m_edtStaffN, &QLineEdit::textChanged, this, &TFindSelectCardForm::edtStaffNChange);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_lblCardNo);
    bottom->addWidget(m_edtCardNo, 1);
    bottom->addWidget(m_lblStaffN);
    bottom->addWidget(m_edtStaffN, 1);
    bottom->addWidget(makeOkButton());
    bottom->addWidget(makeCancelButton());
    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    resize(720, 420);
}

TFindSelectCardForm::~TFindSelectCardForm()
{
    // The grid is a child widget and is destroyed after the members, so it would outlive m_table.
    // Unlinking it here keeps it from holding a pointer to a destroyed table.
    m_grid->setTable(nullptr);
}

bool TFindSelectCardForm::byName() const
{
    // Outer blanks and case do not count: " i_staffn " still means by name. An empty ListIndexName
    // means by card number.
    return ListIndexName.trimmed().compare(kNameIndex, Qt::CaseInsensitive) == 0;
}

void TFindSelectCardForm::FormShow()
{
    m_pnlPhoto->setVisible(ShowPhoto);
    const bool name = byName();
    // One label and edit pair shows, the one that matches the order of the list, since findNearest
    // searches by the current index.
    m_lblCardNo->setVisible(!name);
    m_edtCardNo->setVisible(!name);
    m_lblStaffN->setVisible(name);
    m_edtStaffN->setVisible(name);
    (name ? m_edtStaffN : m_edtCardNo)->setFocus();
    // An error from the table is shown as a message and the dialog still comes up, so the operator
    // can close it normally.
    try {
        openList();
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    PromptDialog::FormShow();
}

void TFindSelectCardForm::openList()
{
    // The grid lets go of the table before it is closed, which also allows the form to be shown
    // more than once.
    m_grid->setTable(nullptr);
    m_table->close();
    Station *station = Station::current();
    // Without a station there is no path to open. The list stays closed, and typing and picked()
    // then do nothing or return empty fields.
    if (!station)
        return;
    m_table->open(station->filePath(QStringLiteral("SYSDATA")), QStringLiteral("Kx7USER.DBF"),
        { DbfIndexDef { kCardIndex, QStringLiteral("T_CARDNO"), true },
            DbfIndexDef { kNameIndex, QStringLiteral("T_STAFFN"), false } },
        DbfTable::ReadOnly);
    // The chosen index sets both the order of the rows and what a typed key is compared with.
    m_table->setIndex(byName() ? kNameIndex : kCardIndex);
    // Guard tour and SMS users: the flag from "Y" upward.
    const int tag = property("tag").toInt();
    const QString flagField = tag == 1 ? QStringLiteral("T_GTMODE")
        : tag == 2                     ? QStringLiteral("T_SMSMODE")
                                       : QString();
    // The comparison is by text: "Y" and "Z" pass, "N" and an empty flag do not. The field name is
    // captured by value because the filter is used after this method has returned.
    if (!flagField.isEmpty())
        m_table->setFilter([flagField](DbfTable &t) { return t.fieldByName(flagField).asString() >= u"Y"; });
    // Positioned after the filter is set and before the grid is linked, so the grid starts from
    // the first listed row.
    m_table->first();
    m_grid->setTable(m_table.get());
    m_grid->reload();
    // Counted from the grid's model after the reload, so the number is that of the rows the grid
    // lists.
    m_pnlTotRec->setText(QString::number(m_grid->model()->rowCount()));
    // Fills the boxes for the first row without waiting for the operator to move.
    rowChanged();
}

// Reached from the grid's rowMoved signal, from openList and after each search, so it has to cope
// with a closed table or one without a current row.
void TFindSelectCardForm::rowChanged()
{
    m_grid->followTable();
    const bool row = m_table->isOpen() && m_table->hasRecord();
    const auto flag = [&](const char *field) {
        // With no current row the box is left blank instead of showing "No".
        if (!row)
            return QString();
        return Translate(m_table->fieldByName(QLatin1String(field)).asString() == u"Y" ? QStringLiteral("Yes")
                                                                                       : QStringLiteral("No"));
    };
    m_pnlEnFlag->setText(flag("T_ACTIVE"));
    m_pnlSMSFlag->setText(flag("T_SMSMODE"));
    if (ShowPhoto && row)
        ShowCardPhoto(m_table->fieldByName(QStringLiteral("T_CARDNO")).asString().trimmed());
}

void TFindSelectCardForm::ShowCardPhoto(const QString &cardNo)
{
    // Cleared first, so that a card without a photo does not keep the previous card's picture.
    m_imgPhoto->clear();
    Station *station = Station::current();
    QImage image;
    if (station && LoadCardPhoto(*station, cardNo, image))
        m_imgPhoto->setPhoto(image);
}

void TFindSelectCardForm::findNearest(const QString &key)
{
    if (!m_table->isOpen())
        return;
    // A failed search is reported, and the boxes are still refreshed below from wherever the table
    // now stands.
    try {
        m_table->findNearest(key);
    } catch (const DbfError &error) {
        ShowError(error.message(), this);
    }
    rowChanged();
}

void TFindSelectCardForm::edtCardNoChange()
{
    // The number is padded with '0' for a width of 10 before the search, whereas a name is
    // searched as typed, less its outer blanks.
    findNearest(PadString(true, 10, m_edtCardNo->text().trimmed(), u'0'));
}

void TFindSelectCardForm::edtStaffNChange()
{
    findNearest(m_edtStaffN->text().trimmed());
}

bool TFindSelectCardForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the edit handles the key, so this search uses the text as it was; if
    // the key changes the text, textChanged searches again. Keys without text, such as the arrows,
    // are skipped.
    if (watched == m_edtStaffN && event->type() == QEvent::KeyPress
        && !static_cast<QKeyEvent *>(event)->text().isEmpty())
        edtStaffNChange();
    return PromptDialog::eventFilter(watched, event);
}

void TFindSelectCardForm::dbgCardListDblClick()
{
    accept();
}

PickedCardUser TFindSelectCardForm::picked()
{
    // An empty result stands for no choice; InstallCardUserPicker tests the card number for it.
    if (!m_table->isOpen() || !m_table->hasRecord())
        return {};
    const auto field = [this](const char *name) { return m_table->fieldByName(QLatin1String(name)).asString(); };
    return { field("T_CARDNO"), field("T_STAFFN"), field("T_SDATE"), field("T_EDATE") };
}

void InstallCardUserPicker()
{
    // The form lives just for this call, so its row is copied out before it is destroyed.
    // Cancelling returns false and leaves the caller's record as it was, while OK without a
    // current row overwrites it with empty fields and also returns false.
    SetCardUserRecordPicker(
        [](QWidget *owner, const QString &indexName, int tag, PickedCardUser &picked, bool showPhoto) {
            TFindSelectCardForm form(owner);
            form.setProperty("tag", tag);
            form.ListIndexName = indexName;
            form.ShowPhoto = showPhoto;
            if (form.exec() != QDialog::Accepted)
                return false;
            picked = form.picked();
            return !picked.cardNo.isEmpty();
        });
}
