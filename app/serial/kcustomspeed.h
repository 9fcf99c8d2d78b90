#pragma once

// Drops a custom speed (the termios2 "other" rate, or a serial driver's
// custom divisor) so that a standard speed can take effect. Failures are
// ignored: not every line offers these requests.
void clearCustomSpeed(int fd);
