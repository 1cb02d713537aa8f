#include "window/picture.h"

#include <algorithm>

namespace velmora {

QImage image_of(const IndexedPicture& picture)
{
    QImage image(picture.indices, picture.width, picture.height, picture.width, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(picture.colours, picture.colours + picture.colour_count));
    return image;
}

void draw(QPainter& painter, const IndexedPicture& picture, const QRegion& region)
{
    // Scaled (a high-density screen), the picture is drawn whole: bands scaled one by one
    // could meet on a device pixel that both or neither of them covers.
    if (painter.deviceTransform().type() > QTransform::TxTranslate) {
        painter.drawImage(0, 0, image_of(picture));
        return;
    }
    // Otherwise a few rows at a time through one small buffer of plain pixels, which the
    // painter copies as they are: drawn as an indexed image, the picture would be converted
    // by the painter on a pool of threads that it starts for the purpose.
    constexpr int band = 16;
    QImage rows;
    const QRegion inside = region.intersected(QRect(0, 0, picture.width, picture.height));
    for (const QRect& part : inside) {
        if (rows.width() < part.width())
            rows = QImage(part.width(), band, QImage::Format_RGB32);
        for (int top = part.top(); top <= part.bottom(); top += band) {
            const int count = std::min(band, part.bottom() + 1 - top);
            for (int y = 0; y < count; ++y) {
                const unsigned char* index = picture.indices + std::ptrdiff_t(top + y) * picture.width + part.left();
                auto* pixel = reinterpret_cast<QRgb*>(rows.scanLine(y));
                for (int x = 0; x < part.width(); ++x)
                    pixel[x] = picture.colours[index[x]];
            }
            painter.drawImage(QPoint(part.left(), top), rows, QRect(0, 0, part.width(), count));
        }
    }
}

} // namespace velmora
