#pragma once
// Opening and writing whole program files (".kal"): a compound file whose
// stream "Contents" holds the schematic document's record, which nests the
// FBD document's.
#include <QByteArray>
#include <QString>
#include <memory>

class CFBDDoc;
class CHMIDoc;
struct CZNTServices;

// The two documents of a program, linked both ways.
struct CZNTProgram {
    std::unique_ptr<CHMIDoc> mp_Hmi;
    std::unique_ptr<CFBDDoc> mp_Fbd;

    CZNTProgram();
    CZNTProgram(CZNTProgram&&) noexcept;
    CZNTProgram& operator=(CZNTProgram&&) noexcept;
    ~CZNTProgram();
    explicit operator bool() const { return mp_Hmi && mp_Fbd; }
    // Closes the program: the diagram first, then the schematic.
    void mf_Close();
};

class CZNTProgramFile {
public:
    // File New: the schematic document first, then the FBD document with its
    // main sheet laid out for `controllerType` (0..9). The documents reach
    // `services` (none: they act headless).
    static CZNTProgram mfC_NewProgram(const CZNTServices* services = nullptr, int controllerType = 0);

    // Reads a program file. On any failure the reason is shown, nothing is
    // returned and the program-wide state (shared program data, controller
    // type and versions) is as it was before.
    // The documents reach `services` from before the first byte is read.
    static CZNTProgram mfC_Open(const QString& path, const CZNTServices* services = nullptr);
    // The same from the bytes of a "Contents" stream.
    // `path` (when given) names the file in the messages of a failure.
    static CZNTProgram mfC_OpenContents(const QByteArray& contents, const QString& path = QString(),
                                        const CZNTServices* services = nullptr);
    // Whether the file reads as a program, tried without keeping it: the open
    // program and everything program-wide stay as they are. Only a file that
    // does not read shows its messages.
    static bool mfb_CanOpen(const QString& path, const CZNTServices* services = nullptr);
    // A program file whose "Contents" stream is empty holds no program yet:
    // it is opened as a new program under its name.
    static bool mfb_HoldsNoProgram(const QString& path);

    // The "Contents" stream of a program as it would be saved now.
    static QByteArray mfC_WriteContents(CHMIDoc& hmi);
    // Reads a "Contents" stream into a new program; throws the archive error.
    static void mf_ReadContents(const QByteArray& contents, CHMIDoc& hmi);
};
