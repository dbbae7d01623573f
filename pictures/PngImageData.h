#pragma once
// The image data of a PNG stream ends where its rows do. The PNG reader inflates whatever
// compressed data follows the last row until the stream ends, so a small file can hold gigabytes
// of it. Here the reader is handed the stream through a device that inflates the rows once, as
// the reader asks for them, and passes them on as stored (uncompressed) deflate blocks that end
// with the last row: what follows the rows is never inflated, and the reader's own inflation is
// a copy.

#include <QByteArray>
#include <QIODevice>
#include <cstdint>
#include <functional>
#include <memory>

#include "pictures/ImageLimits.h"

namespace PngImageData {

class RowsDevice : public QIODevice {
public:
    // png: a stream as PngChunks::forDecoding leaves it (every chunk whole but perhaps the last
    // image data chunk). One whose structure cannot be read (no header or image data, an unknown
    // colour type) or whose picture is outside limits is passed on as it is, for the reader to
    // fail on as it would. Compressed data that is damaged or ends before the rows do ends the
    // rows there, which the reader reports as too little image data. stop, when given, is asked
    // every few megabytes of rows: once it answers true, reads fail. Opened for reading.
    RowsDevice(QByteArray png, const ImageLimits& limits,
               std::function<bool()> stop = nullptr);
    ~RowsDevice() override;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    // Whether stop has answered true.
    bool stopped() const { return stopped_; }
    // Whether the image data is being passed on as rows (false: the stream as it is).
    bool rewrites() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Rows;
    bool refill();
    bool ended() const;

    QByteArray png_;
    std::function<bool()> stop_;
    std::unique_ptr<Rows> rows_;  // null when the stream is passed on as it is
    qint64 at_ = 0;               // in png_, outside the image data
    QByteArray pending_;          // made and not read yet
    qint64 pendingAt_ = 0;
    bool stopped_ = false;
};

}  // namespace PngImageData
