// The yardstick of the start-up bench: the smallest Qt Widgets program,
// one window that paints itself, started and timed the way the bench times
// the desktop program.  At its first paint it prints "painted", and it ends
// a moment later (the first argument, in milliseconds; 1500 by default).

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class ReferenceWindow : public QWidget {
public:
    explicit ReferenceWindow(int exitDelayMs) : exitDelayMs_(exitDelayMs) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x14, 0x16, 0x1B));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("reference"));
        if (!painted_) {
            painted_ = true;
            // After the paint event is done, as the desktop program reports it.
            QTimer::singleShot(0, this, [this] {
                std::puts("painted");
                std::fflush(stdout);
                QTimer::singleShot(exitDelayMs_, qApp, &QApplication::quit);
            });
        }
    }

private:
    int exitDelayMs_;
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const int exitDelayMs = argc > 1 ? std::atoi(argv[1]) : 1500;
    QApplication application(argc, argv);
    ReferenceWindow window(exitDelayMs);
    window.resize(800, 572);
    window.show();
    return application.exec();
}
