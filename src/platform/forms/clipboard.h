#pragma once
// The clipboard: text, rich text and pictures, as the windows put them there
// and read them back.
//
//   platform::Clipboard::Clear();
//   platform::Clipboard::SetData(picInsert->Picture());     // a picture
//   platform::Clipboard::SetText(rtf, platform::vbCFRTF);   // rich text
//   if (platform::Clipboard::GetFormat(platform::vbCFText)) text = platform::Clipboard::GetText();
//
// Setting one format keeps the others already there, so text and its rich
// form can travel together; Clear empties it.

#include <QPixmap>
#include <QString>

namespace platform {

constexpr int vbCFText = 1;
constexpr int vbCFBitmap = 2;
constexpr int vbCFMetafile = 3;
constexpr int vbCFDIB = 8;
constexpr int vbCFRTF = 0xBF01;

class Clipboard {
public:
    static void Clear();
    // vbCFText or vbCFRTF; "" when the clipboard holds none of it.
    static QString GetText(int format = vbCFText);
    static void SetText(const QString &text, int format = vbCFText);
    // A picture (vbCFBitmap or vbCFDIB); a null pixmap when none.
    static QPixmap GetData(int format = vbCFBitmap);
    static void SetData(const QPixmap &picture, int format = vbCFBitmap);
    // Whether the clipboard holds data of that format.
    static bool GetFormat(int format);
};

} // namespace platform
