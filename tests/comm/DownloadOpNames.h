#pragma once
// Download operations print by name in test messages.

#include "comm/download/DownloadOperations.h"

#include <ostream>

inline void PrintTo(DownloadOp op, std::ostream *os)
{
    const auto index = static_cast<int>(op);
    if (index < DownloadOperationCount)
        *os << DownloadOperationOf(op).name;
    else
        *os << "operation " << index;
}
