#pragma once

// Registers the plug-in's pictures (series and model pictures, selection
// bands); the plug-in calls it once when it is built.
void initVrt271Pictures();
