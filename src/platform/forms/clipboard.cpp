/*
 * Reads and writes the desktop clipboard through Qt's QClipboard. Setting data there replaces the
 * whole content, so both setters build a copy of what is held, change one format in it and hand
 * the copy back. The getters look at the live data and answer an empty value when the format is
 * absent.
 */
#include "platform/forms/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace platform {

namespace {

const QString kRtfMime = QStringLiteral("text/rtf");

QClipboard *board()
{
    return QGuiApplication::clipboard();
}

// A copy of what the clipboard holds, to add one format to.
QMimeData *copyOfCurrent()
{
    auto *copy = new QMimeData;
    if (const QMimeData *now = board()->mimeData()) {
        // Qt lists a picture under application/x-qt-image, which stands for an image object rather
        // than bytes, so it is carried as an image below.
        for (const QString &format : now->formats())
            if (format != QLatin1String("application/x-qt-image")) copy->setData(format, now->data(format));
        if (now->hasImage()) copy->setImageData(now->imageData());
    }
    return copy;
}

} // namespace

void Clipboard::Clear()
{
    board()->clear();
}

QString Clipboard::GetText(int format)
{
    const QMimeData *data = board()->mimeData();
    if (!data) return QString();
    if (format == vbCFRTF) return QString::fromLatin1(data->data(kRtfMime));
    return data->hasText() ? data->text() : QString();
}

void Clipboard::SetText(const QString &text, int format)
{
    QMimeData *data = copyOfCurrent();
    if (format == vbCFRTF)
        data->setData(kRtfMime, text.toLatin1()); // RTF is 7-bit text with escapes
    else
        data->setText(text);
    // The clipboard takes ownership of the copy, so it is not deleted here.
    board()->setMimeData(data);
}

QPixmap Clipboard::GetData(int format)
{
    (void)format;
    const QMimeData *data = board()->mimeData();
    if (!data || !data->hasImage()) return QPixmap();
    return QPixmap::fromImage(qvariant_cast<QImage>(data->imageData()));
}

void Clipboard::SetData(const QPixmap &picture, int format)
{
    (void)format;
    QMimeData *data = copyOfCurrent();
    data->setImageData(picture.toImage());
    board()->setMimeData(data);
}

bool Clipboard::GetFormat(int format)
{
    const QMimeData *data = board()->mimeData();
    if (!data) return false;
    // Both picture formats share one answer, as Qt holds one image; vbCFMetafile has no case and
    // gives false.
    switch (format) {
    case vbCFText:
        return data->hasText();
    case vbCFRTF:
        return data->hasFormat(kRtfMime);
    case vbCFBitmap:
    case vbCFDIB:
        return data->hasImage();
    default:
        return false;
    }
}

} // namespace platform
