#pragma once
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cstdint>

namespace velmora {

// A picture of at most 256 colours as the build made it: its colours (0xAARRGGBB) and one
// colour index a pixel, top row first.
struct IndexedPicture {
    int width, height;
    const std::uint32_t* colours;
    int colour_count;
    const unsigned char* indices;
};

// The window's background, from assets/wood.bmp.
extern const IndexedPicture wood_picture;

// The picture as an image over its own read-only bytes: nothing is decoded or copied.
QImage image_of(const IndexedPicture& picture);

// Paints the part of the picture that lies in the region, its top-left corner at the
// painter's origin, pixel for pixel.
void draw(QPainter& painter, const IndexedPicture& picture, const QRegion& region);

} // namespace velmora
