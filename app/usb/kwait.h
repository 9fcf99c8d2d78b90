#pragma once

#include <functional>

// A protocol pause of ms milliseconds. The link objects take one so that
// tests can skip the pauses the devices need.
using KWait = std::function<void(int ms)>;

// Spins on an elapsed-time clock: no sleep, no event processing.
void spinWait(int ms);
// Sleeps the calling thread; no event processing.
void sleepWait(int ms);
