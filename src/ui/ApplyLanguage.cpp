/*
 * Walks a form's object tree and replaces its texts and fonts in place. ApplyLanguage picks the
 * route: an installed applier first, else the engine while multi-language is on. TranslateForm
 * handles the window itself, then hands its descendants one by one to translateControl, which
 * chooses the texts and the font treatment by widget class. The engine is given the text a control
 * holds at that moment, so a second run looks up what the first one left there.
 */
#include "ui/ApplyLanguage.h"

#include "store/TTSLEngine.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>

namespace {

LanguageApplier &applier()
{
    static LanguageApplier a;
    return a;
}

bool skipped(const QObject *control)
{
    // A control without the property yields an invalid QVariant, which toInt turns into 0, so it
    // is translated.
    return control->property("tag").toInt() == 99;
}

void setFont(const TTSLEngine &engine, QWidget *widget, bool withSize)
{
    QFont font = widget->font();
    font.setFamilies({ engine.FontName() });
    font.setFamily(engine.FontName());
    // QFont takes no point size of zero or less, so such a setting leaves the size as it was.
    if (withSize && engine.FontSize() > 0)
        font.setPointSize(engine.FontSize());
    widget->setFont(font);
}

void translateControl(TTSLEngine &engine, QObject *control)
{
    // Each setter runs only when the text changes: a label showing a
    // picture, an editable combo's text and the like stay untouched.
    auto translated = [&engine](const QString &text, auto set) {
        const QString t = engine.Translate(text);
        if (t != text)
            set(t);
    };

    if (auto *action = qobject_cast<QAction *>(control)) {
        translated(action->text(), [action](const QString &t) { action->setText(t); });
        translated(action->toolTip(), [action](const QString &t) { action->setToolTip(t); });
        translated(action->statusTip(), [action](const QString &t) { action->setStatusTip(t); });
        return;
    }
    auto *widget = qobject_cast<QWidget *>(control);
    if (!widget)
        return;
    translated(widget->toolTip(), [widget](const QString &t) { widget->setToolTip(t); });

    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        // A tool bar's button shows its action, which is translated itself.
        auto *tool = qobject_cast<QToolButton *>(button);
        if (tool && tool->defaultAction())
            return;
        translated(button->text(), [button](const QString &t) { button->setText(t); });
        setFont(engine, button, true);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        translated(label->text(), [label](const QString &t) { label->setText(t); });
        setFont(engine, label, false);
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        translated(group->title(), [group](const QString &t) { group->setTitle(t); });
        setFont(engine, group, true);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            translated(combo->itemText(i), [combo, i](const QString &t) { combo->setItemText(i, t); });
        setFont(engine, combo, true);
    } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
        bool checkList = false;
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            // One checkable entry is enough: in a list of three with only the second checkable,
            // checkList ends true and the engine's size is not set on the list.
            checkList = checkList || item->flags().testFlag(Qt::ItemIsUserCheckable);
            translated(item->text(), [item](const QString &t) { item->setText(t); });
        }
        setFont(engine, list, !checkList);
    } else if (qobject_cast<QTableView *>(widget) || qobject_cast<QTreeView *>(widget)) {
        auto *view = static_cast<QAbstractItemView *>(widget);
        if (QAbstractItemModel *model = view->model())
            for (int c = 0; c < model->columnCount(); ++c)
                translated(model->headerData(c, Qt::Horizontal).toString(),
                    [model, c](const QString &t) { model->setHeaderData(c, Qt::Horizontal, t); });
        // A string grid takes the font's name; data grids its size as well.
        setFont(engine, view, !qobject_cast<QTableWidget *>(view));
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            translated(tabs->tabText(i), [tabs, i](const QString &t) { tabs->setTabText(i, t); });
        setFont(engine, tabs, true);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        // Lines are looked up singly, and the memo is refilled at most once, because setPlainText
        // resets the cursor and the undo history.
        QStringList lines = memo->toPlainText().split(u'\n');
        bool changed = false;
        for (QString &line : lines)
            translated(line, [&line, &changed](const QString &t) {
                line = t;
                changed = true;
            });
        if (changed)
            memo->setPlainText(lines.join(u'\n'));
        setFont(engine, memo, true);
    }
    // A menu's title is its menu action, found among the controls like every
    // other action; menus and menu bars keep the font they have.
}

} // namespace

void TranslateForm(TTSLEngine &engine, QWidget *form)
{
    if (!form)
        return;
    // Checked before the form is touched, so a missing table leaves its texts and fonts alone;
    // with the flag off, ApplyLanguage skips the engine until it is turned on again.
    if (!engine.findLanguageFile()) {
        engine.setMultiLanguageYN(false);
        return;
    }
    const QString title = engine.Translate(form->windowTitle());
    if (title != form->windowTitle())
        form->setWindowTitle(title);
    // Comes before the controls: a child without a font size of its own inherits the form's, so a
    // label, given only the family below, still follows the size set here.
    setFont(engine, form, true);
    const QList<QObject *> controls = form->findChildren<QObject *>();
    // findChildren is recursive and gives a flat list, so tag 99 spares only the control that
    // carries it; its children are still visited.
    for (QObject *control : controls)
        if (!skipped(control))
            translateControl(engine, control);
}

void ApplyLanguage(QWidget *form)
{
    // An installed applier runs whatever the engine's state, even with multi-language off, and
    // gets the form as passed, null included.
    if (const LanguageApplier &a = applier()) {
        a(form);
        return;
    }
    TTSLEngine *engine = LanguageEngine();
    if (engine && engine->MultiLanguageYN())
        TranslateForm(*engine, form);
}

void SetLanguageApplier(LanguageApplier a)
{
    applier() = std::move(a);
}
