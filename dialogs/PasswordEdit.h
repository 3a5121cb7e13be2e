// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The password entry of both password dialogs.

#include <QRect>

class QLineEdit;
class QWidget;

namespace valdorinka {

// An empty edit for at most MaxPasswordLength characters, each shown as "*",
// in bold Courier New.
QLineEdit* PlacePasswordEdit(QWidget* parent, const char* name, QRect place);

}  // namespace valdorinka
