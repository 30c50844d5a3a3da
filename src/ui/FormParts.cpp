#include "ui/FormParts.h"

#include "store/MessageService.h"
#include "ui/WindowsOnScreen.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

QLabel *MakeMessagePanel(QWidget *parent, const char *objectName, int minimumHeight)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QLatin1String(objectName));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumHeight(minimumHeight);
    return panel;
}

QLabel *MakeBuddyLabel(const char *name, const char *text, QWidget *buddy)
{
    auto *l = new QLabel(QLatin1String(text));
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

Qt::WindowFlags NoBorderIcons(Qt::WindowFlags more)
{
    return Qt::Dialog | Qt::CustomizeWindowHint | more;
}

QFrame *BorderedBody(QWidget *window)
{
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QFrame(window);
    body->setObjectName(QStringLiteral("Border"));
    body->setFrameStyle(QFrame::Box | QFrame::Plain);
    body->setLineWidth(1);
    outer->addWidget(body);
    return body;
}

void CenterOnScreen(QWidget *window)
{
    const QScreen *s = window->screen();
    if (!s)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
    KeepWindowOnScreen(window);
}

namespace {
const char *const kScrolledPage = "scrolledPage";

// Lays out the pages of every page control of window as the page shown is
// laid out, so that a page not shown has the size it will be shown at.
void layOutHiddenPages(QWidget *window)
{
    // Twice: a page control on a page not shown is laid out once its page is.
    for (int pass = 0; pass < 2; ++pass)
        for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
            const QRect at = stack->currentWidget() ? stack->currentWidget()->geometry() : stack->rect();
            for (int i = 0; i < stack->count(); ++i) {
                QWidget *page = stack->widget(i);
                if (page == stack->currentWidget())
                    continue;
                page->setGeometry(at);
                if (page->layout())
                    page->layout()->activate();
            }
        }
}
} // namespace

QWidget *ScrolledContent(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setProperty(kScrolledPage, true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The page's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll->viewport());
    content->setObjectName(page->objectName() + QStringLiteral("Content"));
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return content;
}

void ShowScrolledPagesWhole(QWidget *window)
{
    QList<QScrollArea *> pages;
    for (QScrollArea *area : window->findChildren<QScrollArea *>())
        if (area->property(kScrolledPage).toBool() && area->widget())
            pages << area;
    const QScreen *screen = window->screen();
    if (pages.isEmpty() || !screen)
        return;
    for (QScrollArea *area : std::as_const(pages))
        area->widget()->setMinimumSize(area->widget()->sizeHint());
    // The frame a window manager puts around the window takes room too.
    const QSize most = screen->availableGeometry().size() - (window->frameGeometry().size() - window->size());
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    // The room a window gains may go to its other parts first: it grows
    // again while a page still lacks room and the screen has it.
    for (int round = 0; round < 4; ++round) {
        if (window->layout())
            window->layout()->activate();
        layOutHiddenPages(window);
        const QSize room = most.expandedTo(window->size()) - window->size();
        QSize grow(0, 0);
        QList<QSize> needs;
        for (QScrollArea *area : std::as_const(pages)) {
            const int frame = 2 * area->frameWidth();
            needs << area->widget()->sizeHint() - (area->size() - QSize(frame, frame));
            grow = grow.expandedTo(needs.last());
        }
        grow = grow.boundedTo(room);
        // A page that still scrolls one way needs the room of its scroll bar the other way.
        for (const QSize &need : std::as_const(needs)) {
            if (need.height() > grow.height())
                grow.setWidth(std::max(grow.width(), need.width() + bar));
            if (need.width() > grow.width())
                grow.setHeight(std::max(grow.height(), need.height() + bar));
        }
        grow = grow.expandedTo(QSize(0, 0)).boundedTo(room);
        if (grow.isNull())
            break;
        window->resize(window->size() + grow);
    }
}

QTabWidget *MakeSetupPages(QWidget *parent, const QString &name, QWidget *&setupPage)
{
    auto *pages = new QTabWidget(parent);
    pages->setObjectName(name);
    QFont bold = pages->tabBar()->font();
    bold.setBold(true);
    pages->tabBar()->setFont(bold);
    setupPage = new QWidget(pages);
    setupPage->setObjectName(QStringLiteral("tbsSetup"));
    pages->addTab(setupPage, QStringLiteral("S&etup"));
    return pages;
}

void KeepDigitsOnly(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

namespace {

bool digitsOnly(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The way in of every text but the one a mask takes whole.
class DigitsWhole : public QObject
{
public:
    explicit DigitsWhole(QLineEdit *edit)
        : QObject(edit)
        , m_edit(edit)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Paste))
                return !digitsOnly(QGuiApplication::clipboard()->text());
            // Keys that type nothing (moves, deletes) pass; so does the
            // mask's own blank, which clears a position.
            const QString text = key->text();
            return !text.isEmpty() && text.at(0).isPrint() && !digitsOnly(text) && text != blank();
        }
        case QEvent::MouseButtonRelease:
            return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton
                && !digitsOnly(QGuiApplication::clipboard()->text(QClipboard::Selection));
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (digitsOnly(drop->mimeData()->text()))
                return false;
            drop->ignore();
            return true;
        }
        case QEvent::InputMethod:
            return !digitsOnly(static_cast<QInputMethodEvent *>(event)->commitString());
        case QEvent::ContextMenu: {
            // The menu's Paste takes the clipboard through the same check.
            QMenu *menu = m_edit->createStandardContextMenu();
            for (QAction *item : menu->actions())
                if (QObject::disconnect(item, SIGNAL(triggered()), m_edit, SLOT(paste()))
                    || QObject::disconnect(item, &QAction::triggered, m_edit, &QLineEdit::paste))
                    QObject::connect(item, &QAction::triggered, m_edit, [edit = m_edit] {
                        if (digitsOnly(QGuiApplication::clipboard()->text()))
                            edit->paste();
                    });
            menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
            delete menu;
            return true;
        }
        default:
            return false;
        }
    }

private:
    QString blank() const
    {
        const QString mask = m_edit->inputMask();
        const qsizetype semicolon = mask.lastIndexOf(u';');
        return semicolon >= 0 ? mask.mid(semicolon + 1, 1) : QStringLiteral(" ");
    }

    QLineEdit *m_edit;
};

QString captionText(const QLabel *label)
{
    QString text = label->text().remove(u'&').trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// The label before entry in layout or in a layout inside it; nullptr when
// entry is not there or has no label before it.
const QLabel *labelBefore(const QLayout *layout, const QWidget *entry, bool &found)
{
    const QLabel *last = nullptr;
    for (int i = 0; i < layout->count() && !found; ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == entry) {
            found = true;
            return last;
        }
        if (const auto *label = qobject_cast<const QLabel *>(item->widget()))
            last = label;
        if (item->layout()) {
            const QLabel *inner = labelBefore(item->layout(), entry, found);
            if (found)
                return inner ? inner : last;
        }
    }
    return nullptr;
}

// Whether entry is hidden from the operator in form, not only on a page
// not turned to.
bool hiddenIn(const QWidget *entry, const QWidget *form)
{
    for (const QWidget *w = entry; w && w != form; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return true;
    return false;
}

} // namespace

QString EntryCaption(const QWidget *entry)
{
    const QWidget *parent = entry->parentWidget();
    // A box that shares its label with another (the hour and the minute of
    // one time) is known by its own name.
    QString caption = entry->accessibleName().trimmed();
    if (caption.isEmpty()) {
        const QLabel *label = nullptr;
        for (const QLabel *l : entry->window()->findChildren<QLabel *>())
            if (l->buddy() == entry)
                label = l;
        bool found = false;
        if (!label && parent && parent->layout())
            label = labelBefore(parent->layout(), entry, found);
        if (!label)
            return {};
        caption = captionText(label);
    }
    // A caption inside a titled group ("From" in "Validation Date") is named with it.
    for (const QWidget *w = parent; w && !w->isWindow(); w = w->parentWidget())
        if (const auto *group = qobject_cast<const QGroupBox *>(w); group && !group->title().isEmpty())
            return group->title().remove(u'&').trimmed() + u' ' + caption;
    return caption;
}

void NameTimeBoxes(const QString &caption, QWidget *hour, QWidget *minute)
{
    hour->setAccessibleName(caption + QStringLiteral(" hour"));
    minute->setAccessibleName(caption + QStringLiteral(" minute"));
}

void RefuseEntry(QWidget *entry, const QString &shown, QWidget *owner)
{
    const QString caption = EntryCaption(entry);
    ShowMessageBox(ProductName(),
        { QStringLiteral("Invalid data entry!"),
            (caption.isEmpty() ? QString() : caption + QStringLiteral(" : ")) + shown },
        1, owner);
    entry->setFocus();
}

bool EntriesHoldWhatTheyShow(QWidget *form)
{
    for (QAbstractSpinBox *box : form->findChildren<QAbstractSpinBox *>()) {
        if (!box->isEnabled() || box->isReadOnly() || box->hasAcceptableInput() || hiddenIn(box, form))
            continue;
        RefuseEntry(box, box->text(), form);
        return false;
    }
    return true;
}

void SetDigitMask(QLineEdit *edit, const QString &mask)
{
    edit->setInputMask(mask);
    edit->installEventFilter(new DigitsWhole(edit));
}

QString DigitsAsShown(const QLineEdit *edit)
{
    QString shown = edit->displayText();
    for (QChar &c : shown)
        if (!c.isDigit() || c.unicode() > 0x7f)
            c = u'0';
    return shown;
}
