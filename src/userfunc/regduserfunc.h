#pragma once
// The record at the head of a registered function's file (".ruf"): the pin
// counts, the kind of every pin and the format versions the sub-sheet after
// it was written with. It is never placed on a sheet and owns no sub-sheet.
#include "kinds/typecodes.h"
#include "model/userfunc.h"

class CFBDDoc;

class CZNTRegdUserFunc : public CZNTUserFunc {
    KAL_DECLARE_SERIAL(CZNTRegdUserFunc)
public:
    CZNTRegdUserFunc() = default;

    unsigned IsA() const override { return TypeCode::RegdUserFunc; }

    int mfi_GetFileVersion() const { return mi_FileVersion; }
    int mfi_GetSubVersion() const { return mi_SubVersion; }
    void mf_SetFileVersion(int v) { mi_FileVersion = v; }
    void mf_SetSubVersion(int v) { mi_SubVersion = v; }
    // The format the sheet after this record is read in: the file version
    // and, as the version of its writer, the sub-version.
    kal::platform::ArchiveFormat mfo_SheetFormat() const { return {mi_FileVersion, mi_SubVersion, false}; }

    // Written by hand: the counts, the versions and the two kind lists, with
    // no class record. Loading refuses a record that cannot describe a user
    // function (ArchiveError) and, when it can, hands the kinds to the
    // archive's FBD document for the block built next.
    void Serialize(kal::platform::Archive& ar) override;

    // Whether the counts, kinds and versions describe a user function this
    // program can place.
    bool mfb_IsValid() const;

    QList<qint32> m_RegdInputKinds;  // 1 bit pin, 0 word pin
    QList<qint32> m_RegdOutputKinds;
    qint32 mi_FileVersion = 0;
    qint32 mi_SubVersion = 0;
};
