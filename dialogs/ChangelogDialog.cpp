// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ChangelogDialog.h"

namespace valdorinka {

QString ChangelogText() {
    return QStringLiteral(
        "V1.0\n"
        "- Az első hivatalos változat\n"
        "\n"
        "V1.01\n"
        "- \"Sor beszúrása\" és \"Sor törlése\" javítva");
}

TForm8::TForm8(QWidget* parent)
    : TextWindow(QStringLiteral("Napló"), QSize(663, 453), ChangelogText(), parent) {
    setObjectName(QStringLiteral("Form8"));
}

}  // namespace valdorinka
