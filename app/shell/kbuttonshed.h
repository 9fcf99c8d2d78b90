#pragma once

#include <functional>

class KDevice;
class QPushButton;
class Ui_core;

// Gives the button column of the main window one width for good: that of
// its widest button that can show in this run (the service buttons count
// only in service mode), so that the column does not change its width, and
// the buttons do not move, when the states show and hide buttons.
void keepButtonShedWidth(Ui_core* ui, bool serviceMode);

// Shows or hides a button of the column. A button that keeps its place
// leaves its row empty while hidden, so the buttons below it stay put.
void setButtonShown(QPushButton* button, bool shown, bool keepPlace);
bool keepsPlace(const QPushButton* button);
// Every button of the column gives up its place (the device list).
void dropButtonPlaces(Ui_core* ui);

// Whether the model answers yes on any of its tabs: a button a tab hides
// keeps its place for the tabs that show it. The tab bar is stepped through
// with its signals blocked and put back where it was.
bool onSomeTab(KDevice* device, const std::function<bool(const KDevice*)>& asks);
