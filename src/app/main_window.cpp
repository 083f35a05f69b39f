#include "app/main_window.h"

#include <QInputDialog>
#include <QLineEdit>

#include "base/cp1252.h"
#include "settings/settings_file.h"

namespace rz {

TfrmMain::TfrmMain(const CommandLine& commandLine, Tdata::Options options) : commandLine_(commandLine) {
    commandLine_.ApplyPriority();
    data_ = std::make_unique<Tdata>(std::move(options));
    MainSurface::Options surfaceOptions;
    surfaceOptions.windowed = commandLine_.window;
    surfaceOptions.maxFps = commandLine_.maxFps;
    surfaceOptions.sync = commandLine_.sync;
    window_ = std::make_unique<MainSurface>(&data_->surface, surfaceOptions);
    window_->setTitle(QStringLiteral("Ruvu Vuveradava"));
    data_->surface.setBackend(&window_->backend());
    window_->onFrame = [this] { data_->ComposeFrame(); };
    window_->onKey = [this](int key, Qt::KeyboardModifiers modifiers) { KeyDown(key, modifiers); };
    window_->onWheel = [this](int steps) {
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
            if (steps < 0)
                data_->view.ZoomOut();
            else
                data_->view.ZoomIn();
        }
    };
    window_->onClose = [this] { FormClose(); };
}

TfrmMain::~TfrmMain() {
    if (!closing_) FormClose();
}

void TfrmMain::Show() {
    window_->showSurface();
    data_->ShowScreen();
    window_->setTimerEnabled(true);
}

bool TfrmMain::CheckPassword(const std::string& password) {
    if (password.empty()) return true;
    bool ok = false;
    const QString typed = QInputDialog::getText(nullptr, QStringLiteral("Ruvu Vuveradava"),
                                                QString::fromStdString(cp1252ToUtf8(data_->lan.text(7))),
                                                QLineEdit::Password, QString(), &ok);
    return ok && utf8ToCp1252(typed.toStdString()) == password;
}

void TfrmMain::CloseFlow() {
    // A wrong or cancelled password silently does nothing.
    if (!CheckPassword(data_->settings.pwClose)) return;
    saveSettings(data_->settings, data_->folders.settingsFile());
    window_->close();
}

void TfrmMain::KeyDown(int qtKey, Qt::KeyboardModifiers) {
    if (qtKey == Qt::Key_Escape) CloseFlow();
}

void TfrmMain::FormClose() {
    if (closing_) return;
    closing_ = true;
    window_->setTimerEnabled(false);
    data_->Shutdown();
    emit closed();
}

}  // namespace rz
