#include "ui/SectionWidth.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

#include <algorithm>

void SetSectionWidth(QHeaderView *header, int section, int leastWidth)
{
    header->resizeSection(section, std::max(leastWidth, header->sectionSizeHint(section)));
}

void WidenColumnsToContents(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int need
            = std::max(header->sectionSizeHint(c), static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c));
        if (header->sectionSize(c) < need)
            header->resizeSection(c, need);
    }
}

QString WidestValue(int width)
{
    return QString(width, u'W');
}

void ShowWhole(QWidget *control, const QString &widest)
{
    const QFontMetrics metrics = control->fontMetrics();
    const int text = metrics.horizontalAdvance(widest);
    int need = text;
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        // As QLineEdit measures itself: the text margins and its own two
        // pixels on each side, then the style's frame.
        const QMargins margins = edit->textMargins();
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth
            = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QSize contents(text + margins.left() + margins.right() + 4, metrics.height());
        need = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        // A framed label indents its text by half an "x" unless told otherwise.
        const int indent = label->indent() >= 0 ? label->indent()
            : label->frameWidth() > 0           ? metrics.horizontalAdvance(u'x') / 2
                                                : 0;
        need = text + 2 * (label->frameWidth() + label->margin()) + indent;
    }
    control->setMinimumWidth(std::max(control->minimumWidth(), need));
}

void ShowWhole(QListView *list, const QString &widest)
{
    const int item = list->fontMetrics().horizontalAdvance(widest)
        + 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int need = item + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
    list->setMinimumWidth(std::max(list->minimumWidth(), need));
}

void ShowItemsWhole(QListView *list)
{
    const int need = list->sizeHintForColumn(list->modelColumn()) + list->verticalScrollBar()->sizeHint().width()
        + 2 * list->frameWidth();
    list->setMinimumWidth(std::max(list->minimumWidth(), need));
}

void ShowEveryDate(QDateTimeEdit *edit)
{
    const QFontMetrics metrics = edit->fontMetrics();
    const auto width = [&](const QDate &day) {
        return metrics.horizontalAdvance(
            edit->locale().toString(QDateTime(day, QTime(23, 59, 59)), edit->displayFormat()));
    };
    // A year holds every weekday and month name with every day number.
    int widest = 0;
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1))
        widest = std::max(widest, width(day));
    // The field sizes itself by its first and last dates; what it adds to
    // their text (frame, margins, the arrow) it needs around any other.
    const int hinted = std::max(width(edit->minimumDate()), width(edit->maximumDate()));
    edit->setMinimumWidth(std::max(edit->minimumWidth(), edit->sizeHint().width() - hinted + widest));
}
