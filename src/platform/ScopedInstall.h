#pragma once
// A process-wide seam installed for as long as an object lives: the
// constructor installs function through install, the destructor puts back
// the one it replaced.

#include <utility>

template<typename Function, Function (*Install)(Function)> class ScopedInstall
{
public:
    explicit ScopedInstall(Function function)
        : m_previous(Install(std::move(function)))
    { }
    ~ScopedInstall() { Install(std::move(m_previous)); }
    ScopedInstall(const ScopedInstall &) = delete;
    ScopedInstall &operator=(const ScopedInstall &) = delete;

private:
    Function m_previous;
};
