#include "window/picture.h"

namespace velmora {

QImage image_of(const IndexedPicture& picture)
{
    QImage image(picture.indices, picture.width, picture.height, picture.width, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(picture.colours, picture.colours + picture.colour_count));
    return image;
}

} // namespace velmora
