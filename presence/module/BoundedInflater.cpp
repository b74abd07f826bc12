#include "presence/module/BoundedInflater.h"

#include <zlib.h>

namespace lanque {

struct BoundedInflater::Stream {
    z_stream z{};
    bool gzip = false;
    bool ended = false;
    // A member has ended; whether another follows is not known yet.
    bool betweenMembers = false;
};

BoundedInflater::BoundedInflater(const QByteArray &contentEncoding, qsizetype limit)
    : m_limit(limit) {
    const QByteArray coding = contentEncoding.trimmed().toLower();
    if (coding != "gzip" && coding != "x-gzip" && coding != "deflate")
        return;
    m_stream = std::make_unique<Stream>();
    m_stream->gzip = coding != "deflate";
    // 15 + 32: a zlib or a gzip stream, told apart by its header.
    if (inflateInit2(&m_stream->z, 15 + 32) != Z_OK) {
        m_stream.reset();
        m_broken = true;
    }
}

BoundedInflater::~BoundedInflater() {
    if (m_stream)
        inflateEnd(&m_stream->z);
}

bool BoundedInflater::feed(const QByteArray &piece) {
    if (m_overLimit || m_broken)
        return false;
    if (!m_stream) {
        m_bytes += piece.left(m_limit + 1 - m_bytes.size());
    } else if (!m_stream->ended) {
        z_stream &z = m_stream->z;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
        z.avail_in = uInt(piece.size());
        // Inflated a piece at a time, and no further than one byte past the limit.
        char out[16 * 1024];
        while (z.avail_in > 0 && m_bytes.size() <= m_limit) {
            if (m_stream->betweenMembers) {
                // Another gzip member, inflated as the first one was; what
                // is none is left, as the end of the body.
                if (*z.next_in != 0x1f) {
                    m_stream->ended = true;
                    break;
                }
                inflateReset(&z);
                m_stream->betweenMembers = false;
            }
            z.next_out = reinterpret_cast<Bytef *>(out);
            z.avail_out = uInt(std::min<qsizetype>(sizeof out, m_limit + 1 - m_bytes.size()));
            const int result = inflate(&z, Z_NO_FLUSH);
            m_bytes.append(out, reinterpret_cast<char *>(z.next_out) - out);
            if (result == Z_STREAM_END) {
                if (!m_stream->gzip) {
                    m_stream->ended = true;
                    break;
                }
                m_stream->betweenMembers = true;
                continue;
            }
            if (result != Z_OK && result != Z_BUF_ERROR) {
                m_broken = true;
                return false;
            }
        }
    }
    if (m_bytes.size() > m_limit) {
        m_bytes.truncate(m_limit);
        m_overLimit = true;
        return false;
    }
    return true;
}

} // namespace lanque
