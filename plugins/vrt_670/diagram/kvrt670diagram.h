#pragma once

#include <QByteArray>
#include <QString>

class KSvgWidget;

// What the diagram needs to know of the page; the variant policy answers from
// its channel forms. Channel indexes are 0 and 1.
class KVRT670DiagramSource
{
public:
    virtual ~KVRT670DiagramSource() = default;
    virtual int diagramChannels() const = 0;  // channel count of the model
    virtual int diagramDevId() const = 0;     // device id of the model
    virtual int inputMode(int channel) const = 0;   // inputCombo position, 0 = "On"
    virtual int sensorKind(int channel) const = 0;  // ESensorClass: 1 RTD, 2 TC, 3 voltage, 4 resistance
    virtual int rConn(int channel) const = 0;       // 0 two-wire, 1 three-wire, 3 none
    virtual int outputMode(int channel) const = 0;  // out_combo position, 0 = "Off", -1 none
    virtual QString outputText(int channel) const = 0;  // out_combo's current text
    virtual int splitting(int channel) const = 0;   // splitting_combo position, -1 none
};

// The VRT-670 data-path diagram: a template from the resources whose <defs>
// hold the symbols, and "use" lines that each composition step inserts right
// after "</defs>" and its line feed. Each step's text starts with one space,
// and the next step replaces that space, so the earliest step's lines end up
// last in the document and are drawn on top.
//
// The variant policy keeps one of these as its diagram document and, when it
// redraws, calls loadTemplate(), then the form... steps in the variant's
// order, then display() with the channel pages' pic_dsp_label widgets.
class KVRT670Diagram
{
public:
    explicit KVRT670Diagram(const KVRT670DiagramSource* source = nullptr);

    void setSource(const KVRT670DiagramSource* s) { src = s; }

    // Replaces the document by ":/vrt670/modes/1xx" (one channel) or
    // ":/vrt670/modes/2xx"; false, keeping the old document, when it cannot
    // be opened. Each template is read once and shared.
    bool loadTemplate(int channels);
    static bool hasTemplate(int channels);

    int formPictDataBegin() const;
    QString getSensorCmd(int channel) const;
    QString getOutputCmd(int channel, QString& text) const;
    QString getOutputConnCmd(int channel) const;

    int formInputAndDSPPictData(int channel);
    int formOutputPictData(int channel);
    int formOutputConnPictData();
    int formCompPictData(int channel);
    void setOutputText(int channel, const QString& text);

    // Loads the document into channel 1's widget and, when given, channel
    // 2's; a document they show already is not loaded again. The edition
    // without diagrams shows nothing.
    void display(KSvgWidget* channel1, KSvgWidget* channel2, bool english);

    const QByteArray& document() const { return doc; }
    void setDocument(const QByteArray& d) { doc = d; }

    static const int channelYOffset[2];

private:
    int insert(const QString& text);
    bool hasChannel(int channel) const;

    const KVRT670DiagramSource* src;
    QByteArray doc;
    // What display() last loaded, and where (unused without diagrams; the
    // class keeps one layout in both editions).
    QByteArray shown;
    [[maybe_unused]] const KSvgWidget* shownIn[2] = {nullptr, nullptr};
    [[maybe_unused]] bool shownEnglish = false;
};

// Registers the plug-in's pictures (templates, selection bands, the series
// and model pictures); the plug-in calls it once when it is built.
void initVrt670Pictures();
