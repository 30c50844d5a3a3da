#pragma once
// A long job shown to the operator while it runs: a title, a bar and the item
// being treated. The data module opens and closes its tables behind one. The
// ui layer installs the window that shows it (the progress form); while none
// is installed, as in programs and tests without windows, jobs run without.

#include <QString>

#include <functional>
#include <memory>

class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;
    // The bar at position and, below it, the item (already translated).
    virtual void step(int position, const QString &item) = 0;
};

// Shows a display for one job: its title (already translated), the bar's
// maximum and where the bar starts. The display goes when the job frees it.
using ProgressDisplayMaker
    = std::function<std::unique_ptr<ProgressDisplay>(const QString &title, int maximum, int position)>;
// Installs the maker; an empty function leaves jobs without a display.
void SetProgressDisplayMaker(ProgressDisplayMaker maker);
// The display of a job starting now; nullptr while no maker is installed.
std::unique_ptr<ProgressDisplay> ShowProgressDisplay(const QString &title, int maximum, int position);
