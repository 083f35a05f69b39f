#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "dialogs/small_modal.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace rz {

class TouchPickList;
class TzvLan;
struct TGameData;

// The address phones open for the live view: "http://<address>:<port>/", with the machine's
// first network address (IPv4, not loopback) when it listens on every interface ("0.0.0.0"),
// 127.0.0.1 when it has none. Empty when `address` is no IPv4 address.
QString LiveViewUrl(const std::string& address, int port);
// The listening addresses to choose from: every interface, this machine only, then each
// network address of the machine.
QStringList LiveViewAddresses();
// `text` as a QR code, `scale` pixels a module with a quiet zone of four modules; a null image
// when it cannot be encoded.
QImage LiveViewQrCode(const QString& text, int scale);

// The live view's part of the settings dialog: a fourth inner page of the settings page (the
// switch, the port on the keypad, the listening address) and, on the Information page, the
// address to open with its QR code.
//
// Object names: "tsLiveView", "cbWebUse", "lWebPort", "btnWebPort", "lWebAddress", "cbWebAddress",
// "lWebHint"; on the Information page "lLiveAddress", "imgLiveQr".
class LiveViewSettings : public QObject {
    Q_OBJECT
public:
    LiveViewSettings(const TzvLan& lan, int languageIndex, ModalRunner runner, QObject* parent = nullptr);

    void BuildPage(QTabWidget* inner);
    // Adds the address and the QR code to the Information page's column.
    void BuildInfo(QWidget* page, QVBoxLayout* column);
    void Load(const TGameData& data);
    void Store(TGameData& data) const;
    // Shows the address and QR code for the controls as they are now.
    void ShowAddress();
    // The port's keypad, as the port button opens it.
    void EditPort();

    int Port() const { return port_; }

private:
    const TzvLan& lan_;
    int languageIndex_;
    ModalRunner runner_;
    int port_ = 8080;
    QCheckBox* use_ = nullptr;
    QPushButton* portButton_ = nullptr;
    TouchPickList* address_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLabel* qr_ = nullptr;
};

}  // namespace rz
