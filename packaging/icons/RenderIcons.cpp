// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application icon for the hicolor icon theme:
//   valdorinka_render_icons FOLDER NAME SIZE...
// gives FOLDER/<SIZE>x<SIZE>/apps/NAME.png for each SIZE and
// FOLDER/scalable/apps/NAME.svg, the folders as they are installed.

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

#include "app/ApplicationIcon.h"

namespace {

// Turns the command line into a tree of icon files. main gathers the sizes as text, and Render
// checks each one, writes its PNG and, once the sizes are done, the SVG. The helpers pass success
// or failure up as a bool, which main turns into exit code 0 or 1. The first failure ends the run,
// and files written before it stay on disk.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The flush belongs to the result: QFile buffers its writes, and an error met while closing in
    // the destructor couldn't be returned.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

bool Fail(const QString& message) {
    std::fprintf(stderr, "valdorinka_render_icons: %s\n", qPrintable(message));
    return false;
}

bool Render(const QString& folder, const QString& name, const QStringList& sizes) {
    for (const QString& text : sizes) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            return Fail(QStringLiteral("not a size: %1").arg(text));
        }
        // Both %2 marks take the size, so 48 gives FOLDER/48x48/apps.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !valdorinka::RenderApplicationIcon(size).save(path, "PNG")) {
            return Fail(QStringLiteral("can't write %1").arg(path));
        }
    }
    const QString dir = folder + QStringLiteral("/scalable/apps");
    const QString path = QStringLiteral("%1/%2.svg").arg(dir, name);
    if (!QDir().mkpath(dir) || !WriteFile(path, valdorinka::ApplicationIconSvg())) {
        return Fail(QStringLiteral("can't write %1").arg(path));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name, folder, name and at least one size make four.
    if (argc < 4) {
        std::fprintf(stderr, "usage: valdorinka_render_icons FOLDER NAME SIZE...\n");
        return 2;
    }
    QStringList sizes;
    for (int i = 3; i < argc; ++i) {
        sizes << QString::fromLocal8Bit(argv[i]);
    }
    return Render(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), sizes) ? 0 : 1;
}
