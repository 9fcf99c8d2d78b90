/*
 * Builds the program's small modal dialogs. TDialog::build places a subclass's content above an
 * OK/Cancel row; OK goes through okPressed to the virtual okPressedAction, while Cancel just
 * closes. TConfigDialog shows four user settings as check boxes and writes them back through
 * KUserSettings on OK. TNumberDialog takes a serial number and the service password, and it sets
 * confirmed and closes only when the number, the password and the optional numberRefusal check all
 * pass. A subclass calls build from its constructor after creating its widgets, and the OK button
 * exists only from then on.
 */
#include "tdialog.h"

#include "kdialogs.h"
#include "kpassword.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The title bar gets only a close button, and on Windows the dialog keeps a fixed size.
TDialog::TDialog(QWidget* owner)
    : QDialog(owner, Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      owner(owner)
{
}

void TDialog::build(QVBoxLayout* content, QString title)
{
    auto* ok = new QPushButton("OK", this);
    // The object names let findChild locate the buttons later, as TNumberDialog does.
    ok->setObjectName("okButton");
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("cancelButton");
    connect(ok, &QPushButton::clicked, this, &TDialog::okPressed);
    // Cancel bypasses okPressedAction, so nothing is saved and TNumberDialog's confirmed stays
    // false.
    connect(cancel, &QPushButton::clicked, this, &TDialog::close);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addSpacing(12);
    row->addWidget(ok);
    row->addWidget(cancel);

    // The layout is set on the dialog itself. The stretch below the content puts any extra height
    // between the content and the buttons.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addStretch(1);
    layout->addSpacing(12);
    layout->addLayout(row);
    setWindowTitle(title);
}

void TDialog::okPressed()
{
    okPressedAction();
}

void TDialog::okPressedAction()
{
    close();
}

TConfigDialog::TConfigDialog(QWidget* owner, KUserSettings* settings) : TDialog(owner), settings(settings)
{
    readFromConnectedBox = new QCheckBox(tr("Read configuration data from connected device automatically"), this);
    minBox = new QCheckBox(tr("Allow reducing the main window size"), this);
    maxBox = new QCheckBox(tr("Expand the main window to the full screen on starting"), this);
    englishBox = new QCheckBox(tr("Use English"), this);
    // Each box starts from the value currently stored.
    readFromConnectedBox->setChecked(settings->readFromConnectedOn());
    minBox->setChecked(settings->minimalSizeOn());
    maxBox->setChecked(settings->maximizedOn());
    englishBox->setChecked(settings->englishOn());

    auto* layout = new QVBoxLayout;
    layout->addWidget(readFromConnectedBox);
    layout->addWidget(minBox);
    layout->addWidget(maxBox);
    layout->addWidget(englishBox);
    build(layout, tr("User settings"));
}

void TConfigDialog::okPressedAction()
{
    // When saving fails, the error message is shown and the dialog still closes.
    if (!settings->setCfgFlags(readFromConnectedBox->isChecked(), minBox->isChecked(), maxBox->isChecked(),
                               englishBox->isChecked()))
        settings->settingsSavingErrMsg();
    close();
}

TNumberDialog::TNumberDialog(QWidget* owner, QString number) : TDialog(owner)
{
    auto* numberLabel = new QLabel(tr("New serial number:"), this);
    numberEdit = new QLineEdit(this);
    numberEdit->setObjectName("numberEdit");
    numberEdit->setAlignment(Qt::AlignCenter);
    numberEdit->setMaxLength(8);
    numberEdit->setInputMask("99999999");
    numberEdit->setText(number);
    auto* passwordLabel = new QLabel(tr("Password:"), this);
    passwordEdit = new QLineEdit(this);
    passwordEdit->setObjectName("passwordEdit");
    passwordEdit->setAlignment(Qt::AlignCenter);
    passwordEdit->setEchoMode(QLineEdit::Password);

    auto* layout = new QVBoxLayout;
    layout->addWidget(numberLabel);
    layout->addWidget(numberEdit);
    layout->addWidget(passwordLabel);
    layout->addWidget(passwordEdit);
    build(layout, tr("Serial number setting"));
    // The field holds up to eight digits, all the devices keep; without a
    // digit there is no number to write (an erased device's field starts so).
    if (auto* ok = findChild<QPushButton*>("okButton")) {
        ok->setEnabled(hasNumber());
        connect(numberEdit, &QLineEdit::textChanged, ok, [this, ok] { ok->setEnabled(hasNumber()); });
    }
}

bool TNumberDialog::hasNumber() const
{
    return !numberEdit->text().isEmpty();
}

void TNumberDialog::okPressedAction()
{
    // okPressed is a public slot, so the empty-number case is also refused here, not only by the
    // disabled button.
    if (!hasNumber())
        return;
    // With no password configured every password is refused.
    if (!kpassword::checkService(passwordEdit->text())) {
        // A wrong password empties the field and leaves the dialog open for another try.
        passwordEdit->clear();
        return;
    }
    if (numberRefusal) {
        const QString why = numberRefusal(numberEdit->text());
        if (!why.isEmpty()) {
            kdialogs::message(this, QMessageBox::Warning, windowTitle(), why, QMessageBox::Ok);
            numberEdit->setFocus();
            return;
        }
    }
    // The caller reads confirmed after the dialog closes. The password is cleared so it does not
    // stay in the widget.
    confirmed = true;
    passwordEdit->clear();
    close();
}
