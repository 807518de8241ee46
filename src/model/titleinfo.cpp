/*
 * Stores and loads the eight title texts in one fixed order; loading bypasses the setters, leaving
 * the modified flag alone.
 */
#include "model/titleinfo.h"

void CZNTTitleInfo::Serialize(kal::platform::Archive& ar)
{
    QByteArray* fields[] = {&mC_Intermediary, &mC_ContactNo, &mC_CustomerAddress, &mC_EndDate,
                            &mC_PhoneNo,      &mC_ProjectAddress, &mC_ProjectName, &mC_StartDate};
    for (QByteArray* field : fields) {
        if (ar.IsStoring())
            ar << *field;
        else
            ar >> *field;
    }
}
