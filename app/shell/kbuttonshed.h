#pragma once

class Ui_core;

// Gives the button column of the main window one width for good: that of
// its widest button that can show in this run (the service buttons count
// only in service mode), so that the column does not change its width, and
// the buttons do not move, when the states show and hide buttons.
void keepButtonShedWidth(Ui_core* ui, bool serviceMode);
