/*
 * Asks for each signal's current handling and replaces only the default, so a repeated call
 * changes nothing.
 */
#include "platform/WriteSignals.h"

#include <csignal>
#include <initializer_list>

void IgnoreWriteSignals()
{
    for (int number : { SIGPIPE, SIGXFSZ }) {
        struct sigaction current
        { };
        // A failed query leaves that signal alone.
        if (::sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction ignore
        { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(number, &ignore, nullptr);
    }
}
