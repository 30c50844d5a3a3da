#include "ui/FormParts.h"

#include "store/MessageService.h"
#include "ui/WindowsOnScreen.h"

#include <QAbstractSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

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

QWidget *ScrolledContent(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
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
    const QLabel *label = nullptr;
    for (const QLabel *l : entry->window()->findChildren<QLabel *>())
        if (l->buddy() == entry)
            label = l;
    const QWidget *parent = entry->parentWidget();
    bool found = false;
    if (!label && parent && parent->layout())
        label = labelBefore(parent->layout(), entry, found);
    if (!label)
        return {};
    // A caption inside a titled group ("From" in "Validation Date") is named with it.
    for (const QWidget *w = parent; w && !w->isWindow(); w = w->parentWidget())
        if (const auto *group = qobject_cast<const QGroupBox *>(w); group && !group->title().isEmpty())
            return group->title().remove(u'&').trimmed() + u' ' + captionText(label);
    return captionText(label);
}

bool EntriesHoldWhatTheyShow(QWidget *form)
{
    for (QAbstractSpinBox *box : form->findChildren<QAbstractSpinBox *>()) {
        if (!box->isEnabled() || box->isReadOnly() || box->hasAcceptableInput() || hiddenIn(box, form))
            continue;
        const QString caption = EntryCaption(box);
        ShowMessageBox(ProductName(),
            { QStringLiteral("Invalid data entry!"),
                (caption.isEmpty() ? QString() : caption + QStringLiteral(" : ")) + box->text() },
            1, form);
        box->setFocus();
        return false;
    }
    return true;
}
