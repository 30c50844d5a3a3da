/*
 * Builds two labelled text fields above an OK and Cancel row. The class itself sets no text,
 * length limit or check on the fields; callers do that through the two accessors.
 */
#include "shell/TGetTagTextForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TGetTagTextForm::TGetTagTextForm(QWidget *owner)
    : PromptDialog(owner)
{
    setObjectName(QStringLiteral("GetTagTextForm"));
    setWindowTitle(QStringLiteral("Tag Name and Description Setting"));

    m_tagName = new QLineEdit(this);
    m_tagName->setObjectName(QStringLiteral("TagName"));
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("Description"));
    m_description->setMinimumWidth(300);

    auto *fields = new QFormLayout;
    fields->addRow(new QLabel(QStringLiteral("Tag Name"), this), m_tagName);
    fields->addRow(new QLabel(QStringLiteral("Description"), this), m_description);

    auto *buttons = new QHBoxLayout;
    // The stretch takes up the spare width, which keeps the buttons at the right edge.
    buttons->addStretch(1);
    buttons->addWidget(makeOkButton());
    buttons->addWidget(makeCancelButton());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}
