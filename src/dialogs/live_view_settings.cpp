/*
 * Builds the live-view settings: a tab with the on/off switch, the port and the listening address,
 * plus the address line and QR code on the Information page. Load and Store move these settings to
 * and from TGameData. BuildPage must run before Load, Store or EditPort, because they use its
 * widgets. ShowAddress carries the current control state to the Information page. It is called
 * after Load, after a port edit, and on every toggle or address pick. It does nothing until
 * BuildInfo has created its two labels. The free functions build the URL, list the addresses to
 * choose from and draw the QR image.
 */
#include "dialogs/live_view_settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkInterface>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include <qrencode.h>

#include "dialogs/keypad_dialog.h"
#include "dialogs/small_touch_list.h"
#include "host/qt_text.h"
#include "host/theme.h"
#include "lang/zv_lan.h"
#include "settings/game_data.h"

namespace rz {

namespace {

// Numbered texts: the address line of the Information page, the same when off, the keypad's heading.
constexpr int kTextLiveAddress = 161;
constexpr int kTextLiveOff = 162;
constexpr int kTextPortHeading = 163;

const QString kEveryInterface = QStringLiteral("0.0.0.0");
const QString kThisMachine = QStringLiteral("127.0.0.1");

// Collects the IPv4 addresses of interfaces that are up, running and not loopback, in the order
// the interfaces are reported.
QStringList NetworkAddresses() {
    QStringList found;
    for (const QNetworkInterface& net : QNetworkInterface::allInterfaces()) {
        const auto flags = net.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : net.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback()) found << ip.toString();
        }
    }
    return found;
}

}  // namespace

QString LiveViewUrl(const std::string& address, int port) {
    QHostAddress ip;
    // Any text that is not an IPv4 address, an IPv6 one included, yields an empty URL.
    if (!ip.setAddress(QString::fromStdString(address)) || ip.protocol() != QAbstractSocket::IPv4Protocol) return {};
    QString host = ip.toString();
    if (host == kEveryInterface) {
        const QStringList lan = NetworkAddresses();
        host = lan.isEmpty() ? kThisMachine : lan.front();
    }
    return QStringLiteral("http://%1:%2/").arg(host).arg(port);
}

QStringList LiveViewAddresses() {
    // The two fixed choices come first; a network address already in the list is not added again.
    QStringList list{kEveryInterface, kThisMachine};
    for (const QString& ip : NetworkAddresses())
        if (!list.contains(ip)) list << ip;
    return list;
}

QImage LiveViewQrCode(const QString& text, int scale) {
    const QByteArray bytes = text.toUtf8();
    // libqrencode picks the smallest symbol that fits (version 0), using error correction level M
    // and 8-bit mode. The unique_ptr frees the code on every return path.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                    QRcode_free);
    // The result is a null image when encoding fails or the scale is below 1.
    if (!code || scale < 1) return {};
    const int quiet = 4;
    // Each side is the module count plus the quiet zone on both sides, times the scale. For
    // example, a 25-module code at scale 4 gives (25 + 8) * 4 = 132 pixels.
    const int side = (code->width + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
    return image;
}

LiveViewSettings::LiveViewSettings(const TzvLan& lan, int languageIndex, ModalRunner runner, QObject* parent)
    : QObject(parent), lan_(lan), languageIndex_(languageIndex), runner_(std::move(runner)) {}

void LiveViewSettings::BuildPage(QTabWidget* inner) {
    auto* page = new QWidget(inner);
    page->setObjectName(QStringLiteral("tsLiveView"));
    inner->addTab(page, QStringLiteral("Live-Ansicht"));
    const ThemeMetrics& metrics = CurrentThemeMetrics();
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(metrics.spacing, metrics.spacing, metrics.spacing, metrics.spacing);
    grid->setSpacing(metrics.spacing);
    use_ = new QCheckBox(QStringLiteral("Live-Ansicht für Handys und zweiten Bildschirm"), page);
    use_->setObjectName(QStringLiteral("cbWebUse"));
    grid->addWidget(use_, 0, 0, 1, 2);
    auto* portLabel = new QLabel(QStringLiteral("Port:"), page);
    portLabel->setObjectName(QStringLiteral("lWebPort"));
    portButton_ = new QPushButton(page);
    portButton_->setObjectName(QStringLiteral("btnWebPort"));
    portButton_->setMinimumWidth(140);
    grid->addWidget(portLabel, 1, 0);
    grid->addWidget(portButton_, 1, 1, Qt::AlignLeft);
    auto* addressLabel = new QLabel(QStringLiteral("Adresse:"), page);
    addressLabel->setObjectName(QStringLiteral("lWebAddress"));
    address_ = new TouchPickList(page);
    address_->setObjectName(QStringLiteral("cbWebAddress"));
    // The address choices are collected once, when the page is built.
    address_->setItems(LiveViewAddresses());
    address_->setMinimumWidth(200);
    // The picker opens its own choice dialog through the same runner as the rest of the settings.
    address_->setModalRunner(runner_);
    grid->addWidget(addressLabel, 2, 0);
    grid->addWidget(address_, 2, 1, Qt::AlignLeft);
    auto* hint = new QLabel(QStringLiteral("0.0.0.0 hört in jedem Netz, 127.0.0.1 nur auf diesem Rechner. Die Seite zeigt "
                                           "nur Turnierbäume, Geräte und Wartezeiten mit den Namen, keine Kontaktdaten."),
                            page);
    hint->setObjectName(QStringLiteral("lWebHint"));
    hint->setWordWrap(true);
    grid->addWidget(hint, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    connect(portButton_, &QPushButton::clicked, this, &LiveViewSettings::EditPort);
    // The Information page follows each toggle and each pick at once, before Store is ever called.
    connect(use_, &QCheckBox::toggled, this, &LiveViewSettings::ShowAddress);
    connect(address_, &TouchPickList::picked, this, &LiveViewSettings::ShowAddress);
}

void LiveViewSettings::BuildInfo(QWidget* page, QVBoxLayout* column) {
    addressLabel_ = new QLabel(page);
    addressLabel_->setObjectName(QStringLiteral("lLiveAddress"));
    addressLabel_->setAlignment(Qt::AlignCenter);
    addressLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
    column->addWidget(addressLabel_);
    qr_ = new QLabel(page);
    qr_->setObjectName(QStringLiteral("imgLiveQr"));
    qr_->setAlignment(Qt::AlignCenter);
    column->addWidget(qr_);
}

void LiveViewSettings::Load(const TGameData& data) {
    use_->setChecked(data.webUse);
    port_ = data.webPort;
    portButton_->setText(QString::number(port_));
    const QString address = QString::fromStdString(data.webAddress);
    // A stored address missing from the list, such as one from an interface that is no longer
    // present, is appended so it stays shown and is stored back unchanged.
    if (!address_->items().contains(address)) address_->insertItem(address_->count(), address);
    address_->setCurrentIndex(static_cast<int>(address_->items().indexOf(address)));
    ShowAddress();
}

void LiveViewSettings::Store(TGameData& data) const {
    data.webUse = use_->isChecked();
    data.webPort = port_;
    data.webAddress = address_->currentIndex() >= 0 ? address_->currentText().toStdString() : kEveryInterface.toStdString();
}

void LiveViewSettings::EditPort() {
    int value = port_;
    const QString heading = fromCp1252(lan_.text(kTextPortHeading));
    // The keypad opens on the port button's window with limits 1 to 65535. Cancelling it leaves
    // the port as it was.
    if (NumberEntry(portButton_->window(), heading, heading, 65535, 1, value, languageIndex_, runner_) != kModalOK)
        return;
    // port_ only ever takes a value from 1 to 65535.
    if (value < 1 || value > 65535) return;
    port_ = value;
    portButton_->setText(QString::number(port_));
    ShowAddress();
}

void LiveViewSettings::ShowAddress() {
    // Before BuildInfo has run, there is nowhere to show the address.
    if (!addressLabel_ || !qr_) return;
    // With the switch off, or an address that is not IPv4, the URL is empty and the page shows the
    // "off" text.
    const QString url = use_->isChecked() ? LiveViewUrl(address_->currentText().toStdString(), port_) : QString();
    if (url.isEmpty()) {
        addressLabel_->setText(fromCp1252(lan_.text(kTextLiveOff)));
        qr_->clear();
        qr_->setVisible(false);
        return;
    }
    // The numbered text receives the URL as its argument, converted to 8-bit text and back.
    addressLabel_->setText(fromCp1252(lan_.formatted(kTextLiveAddress, {toCp1252(url)})));
    const QImage code = LiveViewQrCode(url, 4);
    qr_->setPixmap(QPixmap::fromImage(code));
    // If the URL cannot be encoded, the QR label stays hidden while the address text remains.
    qr_->setVisible(!code.isNull());
}

}  // namespace rz
