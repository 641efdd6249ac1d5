#pragma once

#include <QCheckBox>
#include <QtGlobal>
#include <utility>

namespace quorrel {

// Calls handle(Qt::CheckState) in context on every real change of the box's state, the user's
// click or the program's assignment, the grayed state included (a tri-state box that goes from
// checked to grayed is not toggled, so QAbstractButton::toggled would miss it). Qt 6.7 names this
// signal checkStateChanged and deprecates stateChanged, the only one Qt 6.4 has.
template <typename Handler>
QMetaObject::Connection ConnectCheckState(QCheckBox* box, const QObject* context, Handler handle) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    return QObject::connect(box, &QCheckBox::checkStateChanged, context, std::move(handle));
#else
    return QObject::connect(
        box, &QCheckBox::stateChanged, context,
        [handle = std::move(handle)](int state) { handle(static_cast<Qt::CheckState>(state)); });
#endif
}

} // namespace quorrel
