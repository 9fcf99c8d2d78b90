// Kept apart from the code that uses <termios.h>: the kernel's extended
// terminal structures clash with the C library's.
#include "kcustomspeed.h"

#include <asm/termbits.h>
#include <linux/serial.h>
#include <sys/ioctl.h>

void clearCustomSpeed(int fd)
{
    struct termios2 tio2 {};
    if (ioctl(fd, TCGETS2, &tio2) == 0 && (tio2.c_cflag & BOTHER)) {
        // Clear the whole speed field; the standard speed is set right after.
        tio2.c_cflag &= ~static_cast<tcflag_t>(CBAUD);
        ioctl(fd, TCSETS2, &tio2);
    }

    struct serial_struct ser {};
    if (ioctl(fd, TIOCGSERIAL, &ser) == 0 && (ser.flags & ASYNC_SPD_CUST)) {
        ser.flags &= ~ASYNC_SPD_CUST;
        ser.custom_divisor = 0;
        ioctl(fd, TIOCSSERIAL, &ser);
    }
}
