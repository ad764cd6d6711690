// The yardstick of the start-up benchmark: a bare QPlainTextEdit program that
// reads the file named on its command line and shows it.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPlainTextEdit edit;
    edit.resize(1200, 800);
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly)) edit.setPlainText(QString::fromLatin1(file.readAll()));
    }
    edit.show();
    return QApplication::exec();
}
