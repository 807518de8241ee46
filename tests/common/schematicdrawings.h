#pragma once
// Drawings placed on a program's schematic as the editor places them, for
// programs the tests and the fuzz seeds build without a window.
#include "model/hmidoc.h"
#include "model/imagegroup.h"
#include "model/ole.h"
#include "model/olecontent.h"

#include <initializer_list>
#include <type_traits>

namespace kal::testfakes {

// `drawing` on the schematic's own sheet, with the next drawing id.
template <class Drawing> Drawing* PlaceDrawing(CHMIDoc& hmi, Drawing* drawing)
{
    drawing->mf_SetWndId(-1);
    drawing->mf_SetId(hmi.mfi_CreateShapeId());
    if constexpr (std::is_base_of_v<CZNTOle, Drawing>)
        hmi.mf_AddOleObj(drawing->mfi_GetId(), drawing);
    else
        hmi.mf_AddShape(drawing->mfi_GetId(), drawing);
    return drawing;
}

// An embedded text file ("note.txt") at `at`.
inline CZNTOle* PlaceTextObject(CHMIDoc& hmi, const DocRect& at)
{
    auto* ole = PlaceDrawing(hmi, new CZNTOle(at, &hmi));
    ZNTOleContent content;
    content.name = QStringLiteral("note.txt");
    content.mimeType = QStringLiteral("text/plain");
    content.data = "pump station 4";
    ole->mf_SetContent(content);
    return ole;
}

// Drawings of the schematic filed as image 1.
inline void FileAsImage(CHMIDoc& hmi, std::initializer_list<CZNTDrawObj*> members)
{
    auto* group = new CZNTImageGroup;
    group->mi_GroupNo = 1;
    group->mC_Members.assign(members);
    hmi.mC_ImageGroups.SetAt(1, group);
}

} // namespace kal::testfakes
