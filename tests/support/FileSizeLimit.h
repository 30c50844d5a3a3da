#pragma once
// A full disk for as long as it lives: no file of this process may grow past
// a size, and a write that would fails with EFBIG instead of killing the
// process (SIGXFSZ is ignored meanwhile). The limit and the signal's handler
// are put back when it goes, also when the test fails in between.
//
//     {
//         FileSizeLimit full(4096);
//         EXPECT_DBF_ERROR(query.select(...), WriteFailed);
//     }

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = rlim_t(bytes);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved {};
    void (*m_handler)(int) = SIG_DFL;
};
