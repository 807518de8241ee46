#pragma once
// The two catalogues of registered functions, both profile files of one
// section: the library's "UserFunc.inf" ([Button Info], one entry per
// registered function) and an exchange folder's "Export_File_Info.inf"
// ([Exported Userfunc Info]). An entry n holds keys named by a stem and n.
//
// The file is read once when the object is made; lookups then work on what
// was read. A name that is not a plain file name cannot name a file of the
// library, so lookups treat such an entry as missing.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class CZNTUFCatalogue {
public:
    enum Kind { Library, Export };

    CZNTUFCatalogue(Kind kind, const QString& folder);

    static QString mfs_FileName(Kind kind);
    QString mfC_Path() const { return mC_Path; }
    QString mfC_Folder() const { return mC_Folder; }

    // "Button Count" or "File Count" (0 when missing).
    int mfi_GetCount() const { return mi_Count; }
    // "Button" n or "File Name" n, whole.
    QByteArray mfC_GetName(int n) const;
    QByteArray mfC_GetValue(const char* stem, int n) const;
    int mfi_GetInt(const char* stem, int n, int defaultValue = 0) const;

    // First entry 1..count whose name equals `name` exactly (case counts);
    // 0 when none.
    int mfi_GetIndex(const QByteArray& name) const;
    // "Controller Type" of the first entry of that name whose function file
    // exists in `rufFolder`; -1 when none.
    int mfi_GetType(const QByteArray& name, const QString& rufFolder) const;
    // TRUE when an entry 1..count bears the name, whether or not its
    // function file is still there.
    bool mfb_IsRegistered(const QByteArray& name) const { return mfi_GetIndex(name) > 0; }

    // Writes the keys of entry n, stems with their values in the given
    // order, in one replace of the file ("Button Count"/"File Count" is
    // written where `count` > 0, in the place the list names with the stem
    // ""). FALSE when the file could not be written.
    bool mfb_WriteEntry(int n, const QList<QPair<QByteArray, QByteArray>>& stemValues);

    // The function file of a name in a folder; empty when the name is not a
    // plain file name.
    static QString mfs_RufFile(const QString& folder, const QByteArray& name);

private:
    QByteArray mfC_Key(const char* stem, int n) const;
    void mf_Read();

    // The section as read: upper-case key -> value.
    QHash<QByteArray, QByteArray> mC_Values;

    Kind mi_Kind;
    QString mC_Folder;
    QString mC_Path;
    QByteArray mC_Section;
    int mi_Count = 0;
};
