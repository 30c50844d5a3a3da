// The controls bound to a row's fields: each kind of control shows and gives
// back its field's text, hidden controls are left out of what is collected,
// and only the editable ones follow the editing mode.

#include "ui/FieldControls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

TEST(FieldControlsTest, EachControlShowsAndGivesBackItsFieldsText)
{
    QWidget page;
    FieldControls f;
    auto *name = f.edit(&page, "edtName", "T_NAME", 5);
    auto *flag = f.list(&page, "cmbFlag", "T_FLAG", { QStringLiteral("No"), QStringLiteral("Yes") });
    auto *day = f.date(&page, "dtpDay", "T_DAY");
    auto *age = f.number(&page, "speAge", "T_AGE", 99);
    auto *address = f.bind("T_ADDR", new QPlainTextEdit(&page), "mmoAddr");
    auto *level = f.bind("T_LEVEL", new QPushButton(&page), "bbnLevel", false);
    auto *balance = f.bind("T_BAL", new QLabel(&page), "pnlBal", false);
    EXPECT_EQ(page.findChild<QLineEdit *>(QStringLiteral("edtName")), name);
    EXPECT_EQ(name->maxLength(), 5);

    const QMap<QString, QString> texts { { "T_NAME", "Ann" }, { "T_FLAG", "1" }, { "T_DAY", "2024/02/29" },
        { "T_AGE", "42" }, { "T_ADDR", "12 Road\nTown" }, { "T_LEVEL", "007" }, { "T_BAL", "1.50" } };
    f.show(texts);
    EXPECT_EQ(flag->currentIndex(), 1);
    EXPECT_EQ(day->date(), QDate(2024, 2, 29));
    EXPECT_EQ(age->value(), 42);
    EXPECT_EQ(f.collect(), texts);

    // Only the fields named; a hidden control is left out of what is collected.
    f.show({ { "T_NAME", "Bob" }, { "T_AGE", "7" } }, { QStringLiteral("T_NAME") });
    EXPECT_EQ(name->text(), "Bob");
    EXPECT_EQ(age->value(), 42);
    name->hide();
    EXPECT_FALSE(f.collect().contains(QStringLiteral("T_NAME")));

    for (bool editing : { true, false }) {
        f.setEditing(editing);
        EXPECT_EQ(name->isReadOnly(), !editing);
        EXPECT_EQ(address->isReadOnly(), !editing);
        EXPECT_EQ(flag->isEnabled(), editing);
        EXPECT_EQ(day->isEnabled(), editing);
        EXPECT_TRUE(level->isEnabled()) << "not editable: left as it is";
        EXPECT_TRUE(balance->isEnabled());
    }
}
