#pragma once

#include <QString>
#include <cstdint>

class KVRTx7xDevice;
class QComboBox;
class Ui_KVRTx7x;

// The per-model rules of an analog transducer's channel pages: splitting one
// input onto both outputs, compensating a thermocouple by the other channel's
// thermoresistance, and (in the series) the data-path diagram. The series
// plug-in makes one per device model; the device owns it and binds it to
// itself once its page is complete.
class KVRTx7xProxy
{
public:
    // One page change or device operation runs the rules many times, once for
    // every value that moves; the picture is drawn once, when the outermost
    // hold ends. Without a hold a uiEvent draws at once.
    class RedrawHold
    {
    public:
        explicit RedrawHold(KVRTx7xProxy* proxy);
        ~RedrawHold();
        RedrawHold(const RedrawHold&) = delete;
        RedrawHold& operator=(const RedrawHold&) = delete;

    private:
        KVRTx7xProxy* proxy;
    };

    KVRTx7xProxy(bool trOnly, bool suppressSplitWarning);
    virtual ~KVRTx7xProxy();

    // The gate every policy's uiEvent passes first: a bound device, a channel
    // it has, and no defaults being applied.
    virtual bool uiEvent(int channel);
    // Applies the splitting rule; the splitting channel, or -1.
    virtual int splittingHandler();
    // Applies the compensation rule; the compensated thermocouple channel, or -1.
    int compensationHandler();

    uint8_t getSensorType(uint8_t channel) const;
    int comp(uint8_t channel) const;
    int out_dir(uint8_t channel) const;
    int output_actions(uint8_t channel) const;
    bool isSplitting(uint8_t channel) const;
    void enableSplitting(uint8_t channel, bool on);

    void show_remark(uint8_t channel, uint8_t which, const QString* text);
    void neutral_bg(uint8_t channel);
    void info_bg(uint8_t channel);
    void warning_bg(uint8_t channel);
    void hideAllRemarks();
    void showSplittingWarning(uint8_t splitChannel, uint8_t otherChannel);
    // A rule puts a combo box on a position. One that a load left on no
    // item (marked, or hidden and kept as its source holds it) stays there
    // until the user chooses: a rule never gives such a row a value of its
    // own.
    static void ruleSets(QComboBox* combo, int index);

    bool trOnly;
    bool suppressSplitWarning;
    bool compensationError;
    bool uiBlocked;
    KVRTx7xDevice* device;
    bool english;

protected:
    // The form of a channel the bound device has, else null.
    Ui_KVRTx7x* form(int channel) const;
    int channels() const;
    int inputs() const;

    // The picture is to be drawn: now, or when the outermost hold ends.
    void requestRedraw();
    // Draws the picture from the page as it is; a series whose policies
    // draw one overrides it.
    virtual void redraw() {}

private:
    int holds = 0;
    bool redrawPending = false;
};
