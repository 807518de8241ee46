#pragma once
// An embedded object opened from the schematic is edited in the desktop's
// application on a copy in a folder of this program's own. When the program
// becomes active again, each copy saved since is offered back into its
// object; the question comes once per save.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <vector>

class CZNTOle;

class CZNTOleEditCopies : public QObject {
public:
    static CZNTOleEditCopies& mfr_Instance();

    // Writes the object's bytes to a copy and opens it; FALSE when the copy
    // cannot be written. A link opens its own file and is not watched.
    bool mfb_Open(CZNTOle* ole);
    // Offers back every copy saved since it was written or last offered.
    void mf_TakeBackChanges();

    // Opens a file in the desktop's application; tests replace it.
    static inline std::function<bool(const QUrl&)> ms_OpenUrl;

private:
    CZNTOleEditCopies();
    struct Copy {
        QPointer<QObject> view; // a view of the schematic: gone with the program
        int oleId = 0;
        QString file;
        QDateTime saved;
    };
    QString mfC_CopyPath(const CZNTOle& ole) const;
    static CZNTOle* mfpC_FindObject(const Copy& copy);

    QTemporaryDir mC_Folder;
    std::vector<Copy> mC_Copies;
};
