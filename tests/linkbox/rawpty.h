#pragma once
// A pseudo-terminal whose far end (the slave) is set raw from the start, so
// nothing the line carries is changed before the program sets it up itself.
#include <QString>

#include <cstdlib>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// The master's descriptor; `slavePath` gets the device the program opens.
inline int OpenRawPty(QString& slavePath, int extraFlags = 0)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | extraFlags);
    ::grantpt(master);
    ::unlockpt(master);
    slavePath = QString::fromLocal8Bit(::ptsname(master));
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    ::close(slave);
    return master;
}
