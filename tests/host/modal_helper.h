#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace rz::test {

// Runs action on the next modal dialog once its exec() has shown it, so a test can
// answer a dialog that a function opens and closes by itself.
inline void whenModalShown(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action)] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

}  // namespace rz::test
