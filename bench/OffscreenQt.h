// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' windows run on the offscreen platform with a fixed screen, and the platform's
// note about size hints, said for every window shown, is kept out of the figures.

#include <cstdio>
#include <QString>
#include <QtGlobal>

namespace bench {

namespace detail {
inline QtMessageHandler& OtherMessages() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void QuietOffscreen(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (message.contains(u"does not support propagateSizeHints")) {
        return;
    }
    if (OtherMessages() != nullptr) {
        OtherMessages()(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}
} // namespace detail

// Call before the QApplication is made; screenConfig is the screen's JSON file.
inline void UseOffscreenScreen(const char* screenConfig) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screenConfig);
    }
    detail::OtherMessages() = qInstallMessageHandler(detail::QuietOffscreen);
}

} // namespace bench
