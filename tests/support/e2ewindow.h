#pragma once

class core;

// The main window of an end-to-end test, its USB link without the protocol
// pauses; a silent device costs a short read timeout, a late one is
// waited for (SimHidDevice::allServed). A serial test sets up its line
// itself. asProgram: started as the program starts it (finalInit); else
// shown with the plug-ins of its folder loaded and a short progress delay.
core* makeE2eWindow(bool asProgram);
