#pragma once

#include "kvrt670diagram.h"
#include "kvrtx7xproxy.h"

#include <QByteArray>
#include <QString>

// The VRT-670 policy: the family's rules, a stricter splitting rule (an
// output that is off cannot take a split signal) and the data-path diagram,
// which every redraw composes from a fresh copy of the template. The
// variants below run their rules in uiEvent and decide in compose() which
// parts of the diagram exist and in which order they are composed. The
// picture is drawn once the outermost redraw hold ends (each uiEvent holds
// one of its own, so the changes its rules make draw one picture).
class KVRT670Proxy : public KVRTx7xProxy, public KVRT670DiagramSource
{
public:
    KVRT670Proxy(bool trOnly, bool suppressSplitWarning);
    ~KVRT670Proxy() override;

    // Validates the channel and asks for a redraw from the template; false
    // leaves the document as it was.
    bool uiEvent(int channel) override;
    int splittingHandler() override;

    // Composition steps; each returns the insertion position or -1.
    int formPictDataBegin() const;
    QString getSensorCmd(int channel) const;
    QString getOutputCmd(int channel, QString& text) const;
    QString getOutputConnCmd(int channel) const;
    int formInputAndDSPPictData(int channel);
    int formOutputPictData(int channel);
    int formOutputConnPictData();
    int formCompPictData(int channel);
    void setOutputText(int channel, const QString& text);
    // Shows the document on the channel pages; nothing in the edition
    // without diagrams.
    void displayPicture();

    const QByteArray& document() const { return diagram.document(); }

    // What the diagram reads of the page.
    int diagramChannels() const override;
    int diagramDevId() const override;
    int inputMode(int channel) const override;
    int sensorKind(int channel) const override;
    int rConn(int channel) const override;
    int outputMode(int channel) const override;
    QString outputText(int channel) const override;
    int splitting(int channel) const override;

protected:
    // Loads the template and composes the variant's diagram.
    void redraw() override;
    // The variant's composition steps, the picture shown last.
    virtual void compose() {}

    // The thermocouple channel the other channel compensates, as the last
    // compensation rule found it; -1 for none.
    int compensated = -1;

private:
    KVRT670Diagram diagram;
};

// One input, no output.
class KVRT670_10x : public KVRT670Proxy
{
public:
    using KVRT670Proxy::KVRT670Proxy;
    bool uiEvent(int channel) override;

protected:
    void compose() override;
};

// One input, one output.
class KVRT670_11x : public KVRT670Proxy
{
public:
    using KVRT670Proxy::KVRT670Proxy;
    bool uiEvent(int channel) override;

protected:
    void compose() override;
};

// One input, two outputs.
class KVRT670_12x : public KVRT670Proxy
{
public:
    using KVRT670Proxy::KVRT670Proxy;
    bool uiEvent(int channel) override;

protected:
    void compose() override;
};

// Two inputs, no output.
class KVRT670_20x : public KVRT670Proxy
{
public:
    using KVRT670Proxy::KVRT670Proxy;
    bool uiEvent(int channel) override;

protected:
    void compose() override;
};

// Two inputs, two outputs.
class KVRT670_22x : public KVRT670Proxy
{
public:
    using KVRT670Proxy::KVRT670Proxy;
    bool uiEvent(int channel) override;

protected:
    void compose() override;
};
