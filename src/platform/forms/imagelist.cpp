/*
 * Keeps pictures in one ordered vector and finds them by key or by an index counted from 1; find
 * turns either into a vector position for the other methods.
 */
#include "platform/forms/imagelist.h"

namespace platform {

int ImageList::Add(const QPixmap &picture, const QString &key, int index)
{
    // With three pictures, index 2 inserts before the second and returns 2; 0 or 4 appends and
    // returns 4.
    const int at = index >= 1 && index <= Count() ? index - 1 : Count();
    images_.insert(images_.begin() + at, Image{key, picture});
    return at + 1;
}

int ImageList::find(const KeyOrIndex &image) const
{
    // A positive index decides alone: out of range gives -1 without trying the key.
    if (image.index > 0) return image.index <= Count() ? image.index - 1 : -1;
    for (size_t i = 0; i < images_.size(); ++i)
        if (images_[i].key.compare(image.key, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

void ImageList::Remove(const KeyOrIndex &image)
{
    if (const int i = find(image); i >= 0) images_.erase(images_.begin() + i);
}

QPixmap ImageList::Picture(const KeyOrIndex &image) const
{
    const int i = find(image);
    if (i < 0) return QPixmap();
    const QPixmap &p = images_[static_cast<size_t>(i)].picture;
    // Scales a copy, so the stored picture keeps its own size.
    if (ImageWidth > 0 && ImageHeight > 0 && p.size() != QSize(ImageWidth, ImageHeight))
        return p.scaled(ImageWidth, ImageHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return p;
}

QString ImageList::Key(int index) const
{
    const int i = find(index);
    return i < 0 ? QString() : images_[static_cast<size_t>(i)].key;
}

} // namespace platform
