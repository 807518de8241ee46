#pragma once
// Relocation copies: per program written with a stamp, a copy of the whole
// program ("<stamp>.REL"), its block map ("<stamp>.CMP") and a reference
// count per copy in "RelFile.ini", all in the rel folder. A copy lives as
// long as some controller holds its program.
#include <QString>

#include <cstdint>

class CFBDDoc;

class CZNTRelFileInfo {
public:
    // The rel folder, made when missing; the base folder after message 13212
    // when it cannot be made.
    CZNTRelFileInfo();
    explicit CZNTRelFileInfo(const QString& folder);

    const QString& mfC_Folder() const { return mC_Folder; }
    const QString& mfC_IniPath() const { return mC_IniPath; }

    void mf_WriteCount(const QString& name, int count);
    // FALSE only for an empty value; a missing key reads as 0.
    bool mfb_ReadCount(const QString& name, int& count) const;
    void mf_RemoveEntry(const QString& name);

private:
    QString mC_Folder;
    QString mC_IniPath;
};

// The relocation name of a stamp: 12 upper-case hex digits and ".REL".
QString RelocationName(const std::uint8_t stamp[6]);
// The block map beside a copy: ".REL" replaced by ".CMP".
QString RelocationMapName(const QString& relocationName);
bool RelocationFileExists(const QString& name, const QString& folder);

// TRUE when the stored block map of `name` matches the document's program:
// the same version, controller type and model indexes, and the same blocks.
// The check never changes the document.
bool CheckRelocationMap(CFBDDoc& doc, const QString& name, const QString& folder);
// Before a write: 0 when a matching copy got one more reference, 1 when the
// document got a new stamp and a new copy is due.
int PrepareRelocation(CFBDDoc& doc, CZNTRelFileInfo& info);
// Gives back the reference PrepareRelocation counted (a write that failed).
void UndoPreparedRelocation(CFBDDoc& doc, CZNTRelFileInfo& info);
// After a write: the copy and its block map, count 1.
bool SaveRelocationFiles(CFBDDoc& doc, CZNTRelFileInfo& info);
// Takes one reference from a copy; the last one deletes its files.
void ReleaseRelocationFile(const QString& name, CZNTRelFileInfo& info);
