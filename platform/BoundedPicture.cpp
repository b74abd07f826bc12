#include "platform/BoundedPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>

namespace lanque {

std::unique_ptr<QMovie> decodeBoundedPicture(const QByteArray &data) {
    {
        QBuffer header;
        header.setData(data);
        header.open(QIODevice::ReadOnly);
        QImageReader reader(&header);
        const QSize size = reader.size();
        if (!reader.canRead() || !size.isValid() || size.isEmpty() ||
            size.width() > PictureSizeLimit.width() || size.height() > PictureSizeLimit.height())
            return nullptr;
    }
    auto *source = new QBuffer;
    source->setData(data);
    source->open(QIODevice::ReadOnly);
    auto movie = std::make_unique<QMovie>();
    source->setParent(movie.get());
    movie->setDevice(source);
    movie->setCacheMode(QMovie::CacheNone);
    // The first frame decodes, or it is no picture.
    if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull())
        return nullptr;
    return movie;
}

} // namespace lanque
