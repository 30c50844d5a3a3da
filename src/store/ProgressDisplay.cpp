/*
 * Keeps one maker for the whole program in a function-local static, built at first use, so it can
 * be installed at any time.
 */
#include "store/ProgressDisplay.h"

namespace {
ProgressDisplayMaker &maker()
{
    static ProgressDisplayMaker m;
    return m;
}
} // namespace

void SetProgressDisplayMaker(ProgressDisplayMaker m)
{
    maker() = std::move(m);
}

std::unique_ptr<ProgressDisplay> ShowProgressDisplay(const QString &title, int maximum, int position)
{
    if (const ProgressDisplayMaker &m = maker())
        return m(title, maximum, position);
    return nullptr;
}
