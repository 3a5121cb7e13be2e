// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The maker's details that the About box shows. They are the project's own;
// the caller may give others. The web address and the e-mail address are
// placeholders under the reserved example domain until the project has
// addresses of its own.

#include <QString>
#include <QUrl>

namespace valdorinka {

struct AboutDetails {
    QString makerName = QStringLiteral("A Valdorinka fejlesztői");
    // The web address as shown, and the page that a click on it opens.
    QString webAddress = QStringLiteral("valdorinka.example.net");
    QUrl homePage = QUrl(QStringLiteral("https://valdorinka.example.net/"));
    QString email = QStringLiteral("valdorinka@example.net");
};

}  // namespace valdorinka
