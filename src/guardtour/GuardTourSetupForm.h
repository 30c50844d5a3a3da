#pragma once
// The shape every guard tour setup form shares (time sets, routes, and the
// shifts and schedules to come): the tag box medName (three digits, "001"
// offered; leaving it pads it with "0", and 256 or more is refused with
// "Invalid data entry!" and shows "001" again), the description edtDesc (35
// characters), the fixed "No Access" row "000" that may not be modified or
// deleted, tags 1 to 255, and an upload of its own lines (GuardTourLines)
// through the download dialog.

#include "guardtour/GuardTourPlan.h"
#include "kit/TagDescSetupForm.h"

class GuardTourSetupForm : public TagDescSetupForm
{
    Q_OBJECT
public:
    QLineEdit *medName() const { return m_medName; }

public slots:
    void medNameExit();

protected:
    // rightIndex: the item of the reload command group (3, 1) that enables Upload.
    GuardTourSetupForm(
        SetupFormDescriptor descriptor, DownloadOp send, DownloadOp remove, int rightIndex, QWidget *owner);

    // The lines of the current row for the controllers.
    virtual GuardTourLines UploadLinesFor(
        const SettingRow &row, bool deleting, const QList<SettingRow> &controllers, const CommandSender &sender)
        = 0;

    void ClearEntry() override;
    QString NormalizedKey() const override;
    bool KeyInRange(const QString &key) const override;
    bool IsFixedRow() const override;
    void SendToControllers(bool deleting) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DownloadOp m_send;
    DownloadOp m_remove;
    QLineEdit *m_medName;
    bool m_inExit = false;
};
