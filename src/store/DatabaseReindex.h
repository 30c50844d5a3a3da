#pragma once
// The full reindex of the station's tables: every data table packed one after
// the other, its indexes built afresh, with a few repairs on the way:
// connection fields that do not belong to a site's type are cleared, doors
// without a controller address removed, card users without a card type get
// type "1" and card users without dates or active flag are removed, and
// fingerprint rows of vanished cards are removed while every card user's
// fingerprint cells are reset. It runs with every table closed but the ones
// its callers name.
//
// The reindex dialog (ui/TReindexDBForm) runs it behind its gauge of 32
// steps. The start-up validation runs it through RunReindex, behind the
// dialog the ui layer installs there, or without a window when none is.

#include <QString>

#include <functional>
#include <vector>

class StationTable;
class TPortalisDB;

class DatabaseReindex
{
public:
    static constexpr int StepCount = 32;

    explicit DatabaseReindex(TPortalisDB &db);

    // The caption of a step (1 to 32), before translation.
    static QString stepCaption(int step);

    // Called before each step with its number and caption (before translation).
    using ShowStep = std::function<void(int step, const QString &caption)>;
    // The 32 steps in order. A table error ends them: it is shown, every
    // table of the data module is put back as it was before the first step
    // (open or closed, shared, on its index), and the result is false.
    bool run(const ShowStep &showStep = {});
    // Opens the two card views again, as every way of ending a reindex does;
    // an error is shown.
    void reopenCardViews();

private:
    struct OpenState
    {
        StationTable *table;
        bool open;
        bool exclusive;
        QString index;
    };
    std::vector<OpenState> places() const;
    void putBack(const std::vector<OpenState> &places);
    // The repair of a step, then the pack of its table; false when the pack
    // failed (shown by the pack).
    bool runStep(int step);
    void repairSites();
    void repairDoors();
    void repairCardUsers();
    void repairFingerprints();
    StationTable &stepTable(int step) const;

    TPortalisDB &m_db;
};

// The reindex of the start-up validation. The installed runner shows it to
// the operator (the ui layer's reindex dialog, its timer ticking every
// tickInterval milliseconds) and returns when it has ended; with none
// installed the reindex runs at once without a window. Either way the card
// views are open again afterwards.
using ReindexRunner = std::function<void(TPortalisDB &db, int tickInterval)>;
// Installs the runner; an empty function goes back to running without a window.
void SetReindexRunner(ReindexRunner runner);
void RunReindex(TPortalisDB &db, int tickInterval);
