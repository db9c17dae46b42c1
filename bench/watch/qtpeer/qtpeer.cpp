// tvwatch-qtpeer: the peer of a scroll step, a plain Qt widget that repaints its whole client
// area from a cached picture on each click, the picture moved by one row. tvwatch times it as
// it times the program: from the click to the last screen change.
// Usage: tvwatch-qtpeer WIDTH HEIGHT X Y (the client area and where it opens, in Qt's pixels)
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace {

// A map-like picture one row taller than the client area: light ground and dark lines.
QImage MakePicture(int width, int height) {
    QImage picture(width, height + 1, QImage::Format_RGB32);
    picture.fill(QColor(240, 240, 224));
    QPainter painter(&picture);
    painter.setPen(QColor(96, 96, 0));
    for (int i = 0; i < width + height; i += 37) {
        painter.drawLine(i, 0, i - height / 2, height);
        painter.drawLine(0, i, width, i - width / 3);
    }
    return picture;
}

class Picture final : public QWidget {
public:
    Picture(int width, int height) : picture_(MakePicture(width, height)) {
        setWindowTitle(QStringLiteral("tvwatch Qt peer"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Taking the keyboard from the program beside it would make that repaint.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        resize(width, height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_, 0, row_, width(), height());
    }
    void mousePressEvent(QMouseEvent*) override {
        row_ = 1 - row_;
        repaint();
    }

private:
    QImage picture_;
    int row_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5)
        return 2;
    Picture window(std::atoi(argv[1]), std::atoi(argv[2]));
    window.move(std::atoi(argv[3]), std::atoi(argv[4]));
    window.show();
    return app.exec();
}
