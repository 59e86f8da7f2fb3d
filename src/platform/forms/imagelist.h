#pragma once
// An image list: pictures kept by key and by index (from 1) for the windows'
// toolbars, list views and grids to take from.
//
//   imlStatus->Add(LoadPicture(path), "Pending");
//   lvwRequest->SetItemSmallIcon(i, imlStatus->Picture("Pending"));
//   grdList->SetCellPicture(imgList->Picture(1));

#include "platform/forms/control.h"

#include <QObject>
#include <QPixmap>

#include <vector>

namespace platform {

class ImageList : public QObject, public ControlEvents {
public:
    explicit ImageList(QWidget *parent) : QObject(parent) {}
    QWidget *controlWidget() override { return nullptr; }

    // Adds at `index` (0: at the end); returns the picture's index.
    int Add(const QPixmap &picture, const QString &key = QString(), int index = 0);
    void Remove(const KeyOrIndex &image);
    void Clear() { images_.clear(); }
    int Count() const { return static_cast<int>(images_.size()); }
    // A null picture when there is none of that key or index.
    QPixmap Picture(const KeyOrIndex &image) const;
    QString Key(int index) const;
    // The size every picture shows at (0: each its own).
    int ImageWidth = 0;
    int ImageHeight = 0;

private:
    int find(const KeyOrIndex &image) const; // 0-based; -1 when none
    struct Image {
        QString key;
        QPixmap picture;
    };
    std::vector<Image> images_;
};

} // namespace platform
