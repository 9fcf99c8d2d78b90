#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QVBoxLayout;

// A small modal dialog of the main window: its content above an OK/Cancel
// row; OK runs okPressedAction().
class TDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TDialog(QWidget* owner);

    void build(QVBoxLayout* content, QString title);

public slots:
    void okPressed();

protected:
    virtual void okPressedAction();

    QWidget* owner;
};

// The four user settings as the main window keeps them, and how it stores them.
class KUserSettings
{
public:
    virtual ~KUserSettings() = default;
    virtual bool readFromConnectedOn() const = 0;
    virtual bool minimalSizeOn() const = 0;
    virtual bool maximizedOn() const = 0;
    virtual bool englishOn() const = 0;
    // False when the settings file cannot be written.
    virtual bool setCfgFlags(bool readFromConnected, bool min, bool max, bool english) = 0;
    virtual void settingsSavingErrMsg() = 0;
};

// "User settings": one check box per setting.
class TConfigDialog : public TDialog
{
    Q_OBJECT
public:
    TConfigDialog(QWidget* owner, KUserSettings* settings);

    QCheckBox* readFromConnectedBox;
    QCheckBox* minBox;
    QCheckBox* maxBox;
    QCheckBox* englishBox;

protected:
    void okPressedAction() override;

private:
    KUserSettings* settings;
};

// "Serial number setting": the new number, guarded by the service password.
class TNumberDialog : public TDialog
{
    Q_OBJECT
public:
    TNumberDialog(QWidget* owner, QString number);

    // The number field holds at least one digit.
    bool hasNumber() const;

    QLineEdit* numberEdit;
    QLineEdit* passwordEdit;
    bool confirmed = false;
    // Asked once the password is right: why the device cannot keep the
    // digits typed (empty when it can). A refused number is told and the
    // dialog stays open for another.
    std::function<QString(const QString& digits)> numberRefusal;

protected:
    void okPressedAction() override;
};
