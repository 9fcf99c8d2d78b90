/*
 * These are the tiles of the device list. KTile stores each value it is given and writes it into
 * whatever labels a subclass pointed its members at; each setter skips a null label, so the value
 * is still kept. KAbstractDeviceTile creates its form in the constructor but lays it out only in
 * construct(). KDeviceTile calls construct() from its own constructor and adds the link and
 * address labels. A click then either toggles the tile's children or emits tile_click.
 * KConnDevInfoTile lays out its form at once and turns a click into tile_click for the model tile
 * it was tied to.
 */
#include "ktile.h"

#include "ui_kanydevicetile.h"
#include "ui_kconndevinfotile.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

KTile::KTile(QWidget* parent) : QFrame(parent) {}

void KTile::set_specs(version fw, version bl, unsigned mfg)
{
    set_device_version(fw);
    set_boot_version(bl);
    set_mfg_number(mfg);
}

void KTile::set_device_version(version v)
{
    fwValue = v;
    if (fwVersion)
        fwVersion->setText(v.toQString());
}

void KTile::set_boot_version(version v)
{
    blValue = v;
    // Without both boot labels, the value is stored but bootValid keeps its last state.
    if (!blVersion || !blCaption)
        return;
    // The text always comes from the device at hand: a tile that showed
    // another device keeps nothing of it.
    bootValid = v.is_valid();
    blVersion->setText(bootValid ? v.toQString() : QString());
    blVersion->setVisible(bootValid);
    blCaption->setVisible(bootValid);
}

void KTile::set_mfg_number(unsigned n)
{
    mfgValue = n;
    if (mfgNumber)
        mfgNumber->setText(getMfgNumberText(n));
}

QString KTile::getMfgNumberText(unsigned n)
{
    // An erased number is no number: shown as such, never as 4294967295.
    if (n == mfgNotSet)
        return tr("not set");
    if (n == mfgNotNumber)
        return tr("not a number");
    // Any other value is zero-padded to eight digits, so 1234 reads 00001234.
    return QString::asprintf("%08u", n);
}

void KTile::set_vis_name(QString name)
{
    if (nameLabel)
        nameLabel->setText(name);
}

void KTile::set_icon(QString path)
{
    if (linkIcon)
        linkIcon->setPixmap(QPixmap(path));
}

void KTile::show_specs(bool show)
{
    for (QWidget* w : {static_cast<QWidget*>(linkIcon), static_cast<QWidget*>(fwCaption),
                       static_cast<QWidget*>(fwVersion), static_cast<QWidget*>(mfgCaption),
                       static_cast<QWidget*>(mfgNumber)})
        if (w)
            w->setVisible(show);
    // A boot loader that reported no valid version has nothing to show.
    for (QWidget* w : {static_cast<QWidget*>(blCaption), static_cast<QWidget*>(blVersion)})
        if (w)
            w->setVisible(show && bootValid);
}

void KTile::set_address(ECfgAddr a)
{
    if (!addrPicture || !addrBox || !linkIcon || !blVersion || !blCaption)
        return;
    // The boot labels and the address box start hidden. A bus address shows its switch picture and
    // the serial tooltip. USB clears the picture and brings the boot labels back when bootValid is
    // set. Any other address leaves all three hidden and the tooltip unchanged.
    blVersion->hide();
    blCaption->hide();
    addrBox->hide();
    if (const char* picture = busAddressPicture(a)) {
        addrPicture->setPixmap(QPixmap(picture));
        addrBox->show();
        linkIcon->setToolTip(getCT(ctConnectedSerial));
    } else if (a == CfgAddrUsb) {
        addrPicture->clear();
        linkIcon->setToolTip(getCT(ctConnectedUsb));
        blVersion->setVisible(bootValid);
        blCaption->setVisible(bootValid);
    }
}

// setupUi runs only in construct(), so every label pointer stays null until a subclass calls it.
KAbstractDeviceTile::KAbstractDeviceTile(EVRTDevId id, ECfgAddr address, QWidget* parent)
    : KTile(parent), ui(new Ui_KAnyDeviceTile), tileId(id), tileAddress(address)
{
}

KAbstractDeviceTile::~KAbstractDeviceTile()
{
    delete ui;
}

void KAbstractDeviceTile::construct()
{
    ui->setupUi(this);
    nameLabel = ui->device_name;
    fwCaption = ui->device_label;
    fwVersion = ui->device_version;
    mfgCaption = ui->mfg_label;
    mfgNumber = ui->mfg_number;
    blCaption = ui->boot_label;
    blVersion = ui->boot_version;
    image = ui->device_image;
    description = ui->device_desc;
    // Clicks on the description fall through to the tile and reach mouseReleaseEvent.
    description->setAttribute(Qt::WA_TransparentForMouseEvents);
    button = ui->more_btn;
    connect(button, &QPushButton::clicked, this, &KAbstractDeviceTile::spec_clicked);
}

void KAbstractDeviceTile::add_child(KAbstractDeviceTile* child)
{
    // The child is appended without a duplicate check; removeAll in remove_child drops every copy.
    child->mother = this;
    childList.append(child);
    if (button)
        button->show();
}

void KAbstractDeviceTile::remove_child(KAbstractDeviceTile* child)
{
    childList.removeAll(child);
    if (childList.isEmpty() && button)
        button->hide();
}

void KAbstractDeviceTile::show_children()
{
    // The label names the next action: while the children are shown, the button offers "More",
    // which hides them.
    if (childrenVisible)
        button->setText(tr("More"));
    else
        button->setText(tr("Less"));
    childrenVisible = !childrenVisible;
    for (KAbstractDeviceTile* child : childList)
        child->setVisible(childrenVisible);
}

void KAbstractDeviceTile::set_image(QString path)
{
    QPixmap picture;
    if (image && picture.load(path))
        image->setPixmap(picture);
}

void KAbstractDeviceTile::set_description(QString text)
{
    if (description)
        description->setText(text);
}

void KAbstractDeviceTile::set_button_text(QString text)
{
    if (button)
        button->setText(text);
}

QString KAbstractDeviceTile::visName() const
{
    return nameLabel ? nameLabel->text() : QString();
}

void KAbstractDeviceTile::set_address(ECfgAddr a)
{
    // The address is stored even when KTile::set_address returns early for lack of labels.
    tileAddress = a;
    KTile::set_address(a);
}

void KAbstractDeviceTile::spec_clicked(bool)
{
    clicked();
}

void KAbstractDeviceTile::mouseReleaseEvent(QMouseEvent* event)
{
    clicked();
    event->accept();
}

void KAbstractDeviceTile::clicked()
{
    // A tile with children only opens or closes them. Only a tile without children reports itself
    // through tile_click.
    if (!childList.isEmpty())
        show_children();
    else
        emit tile_click(this);
}

KDeviceTile::KDeviceTile(EVRTDevId id, QWidget* parent) : KAbstractDeviceTile(id, CfgAddrNone, parent)
{
    construct();
}

void KDeviceTile::construct()
{
    KAbstractDeviceTile::construct();
    linkIcon = ui->usb_conn;
    addrPicture = ui->device_addr;
    addrBox = ui->device_addr_widget;
    ui->modbus_conn->hide();
    ui->serial_combo->hide();
}

KConnDevInfoTile::KConnDevInfoTile() : ui(new Ui_KConnDevInfoTile)
{
    // mfgCaption stays null here, so show_specs has no caption for the number to toggle.
    ui->setupUi(this);
    fwCaption = ui->device_label;
    nameLabel = ui->device_name;
    fwVersion = ui->device_version;
    mfgNumber = ui->mfg_number;
    blVersion = ui->boot_version;
    blCaption = ui->boot_label;
    linkIcon = ui->device_conn;
    addrPicture = ui->device_addr;
    addrBox = ui->device_addr_widget;
}

KConnDevInfoTile::~KConnDevInfoTile()
{
    deviceTile = nullptr;
    delete ui;
}

void KConnDevInfoTile::set_vis_name(QString name)
{
    QString style = ui->device_name->styleSheet();
    const QString key = QStringLiteral("font-size: ");
    const int at = style.indexOf(key);
    if (at >= 0)
        style.replace(at + key.size(), 2, name.size() < 17 ? QStringLiteral("26") : QStringLiteral("20"));
    ui->device_name->setStyleSheet(style);
    KTile::set_vis_name(name);
}

QString KConnDevInfoTile::getMfgNumber() const
{
    if (!mfgNumber || !isMfgNumber(mfgValue))
        return QString();
    return QString::asprintf("%08u", mfgValue);
}

void KConnDevInfoTile::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Before the main window has tied it to a model tile there is nothing to open.
    if (deviceTile)
        emit tile_click(deviceTile);
}
