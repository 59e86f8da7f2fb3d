#pragma once
// A long result as result entry saves it, for the benchmarks that read, lay
// out and print results.

#include <QByteArray>

namespace benchsupport {

// About 50 A4 pages: per page a heading, findings paragraphs in mixed
// formatting and a measurements table of eight rows.
inline QByteArray FiftyPageResult()
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman "
        "Times New Roman;}}{\\colortbl ;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\\viewkind4\\uc1\r\n";
    for (int page = 0; page < 50; ++page) {
        rtf += "\\pard\\qc\\b\\fs28 EXAMINATION " + QByteArray::number(page + 1) + "\\b0\\fs20\\par\r\n";
        for (int p = 0; p < 18; ++p) {
            rtf +=
                "\\pard\\qj\\li360\\sa120\\f0\\fs20 The \\b liver\\b0  is normal in size with \\i "
                "homogeneous\\i0 "
                "echotexture. No focal lesion. The \\cf2 gallbladder\\cf0  is well distended with no stones; "
                "the common bile duct measures 4 mm. Jos\\'e9 Pe\\'f1a \\u8364? 12.5 mm.\\par\r\n";
        }
        for (int r = 0; r < 8; ++r) {
            rtf += "\\trowd\\trqc\\trgaph108\\trleft36\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cel"
                   "lx2836"
                   "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx5636\\clbrdrt\\brdrs\\brdrw10"
                   "\\clbrdrb\\brdrs\\brdrw10\\cellx8436\\pard\\intbl Segment " +
                   QByteArray::number(r) + "\\cell \\qr " + QByteArray::number(r * 3.5) +
                   " cm\\cell normal\\cell\\row\r\n";
        }
        rtf += "\\pard\\par\r\n";
    }
    rtf += "\\pard -END OF REPORT-\\par}";
    return rtf;
}

} // namespace benchsupport
