#pragma once

#include <QByteArray>
#include <memory>

namespace lanque {

// Turns an HTTP body in its Content-Encoding back into its bytes, never more
// than `limit` of them: a small answer that would inflate without end is
// known as soon as it passes the limit, whatever it would come to.
// "gzip" and "deflate" are inflated, a gzip body of several members whole;
// a body in no coding, or in one this program did not ask for, is taken as it
// came.
class BoundedInflater final {
public:
    BoundedInflater(const QByteArray &contentEncoding, qsizetype limit);
    ~BoundedInflater();
    BoundedInflater(const BoundedInflater &) = delete;
    BoundedInflater &operator=(const BoundedInflater &) = delete;

    // Adds what came; false once the bytes pass the limit or the coding is broken.
    bool feed(const QByteArray &piece);
    // The bytes so far, at most `limit` of them.
    const QByteArray &bytes() const { return m_bytes; }
    bool overLimit() const { return m_overLimit; }
    bool broken() const { return m_broken; }

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream; // none when the body is taken as it came
    const qsizetype m_limit;
    QByteArray m_bytes;
    bool m_overLimit = false;
    bool m_broken = false;
};

} // namespace lanque
