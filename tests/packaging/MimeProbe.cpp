// Prints the file type the desktop's shared MIME database gives each file named, one per
// line, by name and content together as a file manager asks (QMimeDatabase reads the same
// database from XDG_DATA_HOME and XDG_DATA_DIRS as the desktop's own libraries do).
#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QMimeDatabase db;
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", qPrintable(db.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name()));
    return 0;
}
