#pragma once
// The program's settings in the header, described once: which member of the
// program information each setting fills, in which field, how its value is
// stored there, when the encoder writes it, on which series the decoder
// reads it back, and whether a verify compares it. The encoder, the decoder
// and the verify walk the one table, so a new setting is one row.
// What the header holds besides these settings (its format, the fixed bytes,
// the presets a pass keeps, the link devices) is written by the encoder.
// A setting the document holds as it stands names the document's value too,
// so that the program information is filled from the document and a
// program read back gives it to the document by the same rows.
#include "forge/userprograminfo.h"
#include "kinds/programheader.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <variant>

class CFBDDoc;

namespace kal::forge {

// How a setting's value is stored in its field.
enum class HeaderForm {
    Byte,        // the value's low byte (of the row's `mask`)
    Word,        // two bytes, low first
    Bytes,       // the member's bytes as they are
    Text,        // a text, cut at the field's width; read back up to a zero byte
    WholeText,   // a text written only when it is not empty and fits whole
    SummerRule,  // 0 for off, else the rule + 1: the rule and the summer-time switch
    Password,    // a word; read back as no password (0xFFFF) past the series' highest
    ModemDelay,  // a byte; read back as 0 past 10 seconds
    AboveBit0,   // the value shifted left by one bit
    Bit0,        // bit 0 of its byte
    MenuKeys,    // the no-menu-keys bit of its byte, set when bit 0 of the value is clear
};

// Which verify compares a setting.
enum class HeaderCompare {
    Never,
    Always,
    SecondSeries, // a verify of a second-series program's settings
};

// When the encoder writes a setting.
enum class HeaderWrite {
    Always,
    Stamped,            // when the pass stamps the program
    AboveFirstSeries,   // for a controller type above the first series' (2)
    SecondSeries,       // with the second series' settings, after the pass's presets
    Never,              // set by the pass's presets or the link-device table
};

struct HeaderSetting {
    using Info = __UserProgramInfo;
    using Member = std::variant<std::int32_t Info::*, std::uint16_t Info::*, std::uint8_t Info::*,
                                std::array<std::uint8_t, 5> Info::*, std::array<std::uint8_t, 6> Info::*,
                                QByteArray Info::*, HeaderAddressFields Info::*>;

    HeaderField field;
    Member member;
    HeaderForm form;
    HeaderWrite written;
    bool secondSeriesOnly = false; // read back from a second-series header only
    HeaderCompare compared = HeaderCompare::Never;
    unsigned mask = 0xFF;          // of a byte: the bits written

    // The document's value of the setting; none where the online layer puts
    // the setting together from several of the document's.
    struct DocumentSide {
        qint64 (*get)(const CFBDDoc&) = nullptr;
        void (*set)(CFBDDoc&, qint64) = nullptr;
    };
    DocumentSide document = {};
};

// What decides the settings the encoder's first pass writes.
struct HeaderWriteContext {
    bool stamped;
    int plcType; // the program's controller type
};
// The first pass: every setting but the second series' own.
void WriteHeaderSettings(const __UserProgramInfo& info, const HeaderWriteContext& context, HeaderWriter& h);
// The second series' own settings.
void WriteSecondSeriesHeaderSettings(const __UserProgramInfo& info, HeaderWriter& h);
// Reads every setting the header of the series holds into `info`.
void ReadHeaderSettings(const HeaderView& h, bool secondSeries, __UserProgramInfo& info);
// Whether the settings a verify of the series compares are the same.
bool SameComparedHeaderSettings(const __UserProgramInfo& a, const __UserProgramInfo& b, bool secondSeries);
// The settings the document holds, for the program's series: from the
// document into `info`, and from `info` into the document.
void PutDocumentSettings(const CFBDDoc& doc, bool secondSeries, __UserProgramInfo& info);
void TakeDocumentSettings(const __UserProgramInfo& info, bool secondSeries, CFBDDoc& doc);

} // namespace kal::forge
