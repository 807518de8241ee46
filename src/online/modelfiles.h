#pragma once
// The model files "Modem.ini" and "GSM.ini" in the base folder: a comment
// header, the section line "[Modem]" and one line per modem model,
//   2="3COM SP560V-P","ATE0Q1&B1&D0&H0&I0&R1&S0S0=2S15=8&W"
// giving the command the controller sends to that model. Users extend them
// by hand, so reading is strict about the model lines and says why a file
// cannot be used; the program writes them in code page 1251 with CR LF.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kal::online {

enum class ModelFileKind { Modem, GSM };

class CZNTModelFile {
public:
    enum class ReadResult { Read, NotFound, NoEntries, Damaged };
    static constexpr int kCommandMax = 64;

    explicit CZNTModelFile(ModelFileKind kind);

    ModelFileKind mfe_Kind() const { return me_Kind; }
    QString mfs_Path() const { return mC_Path; }
    // The whole default file, as written.
    static QByteArray mfC_DefaultContents(ModelFileKind kind);
    static QStringList mfC_DefaultNames(ModelFileKind kind);

    // Reads names, entry texts and lines anew. A damaged file keeps the
    // names read before its bad line.
    ReadResult mfe_Read();
    ReadResult mfe_Parse(const QByteArray& content);
    // The header, then the kept lines (the default models when none are
    // kept, which also resets the names). FALSE when the file cannot be written.
    bool mfb_Write();
    // The kept line of the first model whose line holds `name` gets `command`.
    void mf_UpdateLine(const QString& name, const QByteArray& command);
    // The command of the first entry that holds `name`; none for a damaged entry.
    std::optional<QByteArray> mfC_TakeCommand(const QString& name) const;
    // TRUE when the first entry that holds `name` gives no command: the line
    // a reading stopped at as damaged.
    bool mfb_EntryDamaged(const QString& name) const;

    const QStringList& mfC_Names() const { return mC_Names; }
    const QList<QByteArray>& mfC_Lines() const { return mC_Lines; }

private:
    static QByteArray mfC_Header(ModelFileKind kind);
    static QList<QByteArray> mfC_DefaultLines(ModelFileKind kind);

    ModelFileKind me_Kind;
    QString mC_Path;
    QStringList mC_Names;     // model names in file order
    QList<QByteArray> mC_Entries; // per model: the text after its first quote
    QList<QByteArray> mC_Lines;   // every line after the section line, trimmed
};

} // namespace kal::online
