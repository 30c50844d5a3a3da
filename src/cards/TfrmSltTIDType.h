#pragma once
// "Finger Print Template ID": the small dialog the card update form shows
// before it reads or restores fingerprint template IDs, to choose the reader
// side whose templates are meant. OK accepts with the side chosen.

#include "ui/PromptDialog.h"

class QPushButton;
class RadioGroup;

class TfrmSltTIDType : public PromptDialog
{
    Q_OBJECT
public:
    explicit TfrmSltTIDType(QWidget *owner = nullptr);

    RadioGroup *rdgTIDType() const { return m_rdgTIDType; }
    QPushButton *bbnOK() const { return m_bbnOK; }
    QPushButton *bbnCancel() const { return m_bbnCancel; }
    // "Out Reader" is chosen.
    bool OutReader() const;

private:
    RadioGroup *m_rdgTIDType = nullptr;
    QPushButton *m_bbnOK = nullptr;
    QPushButton *m_bbnCancel = nullptr;
};
