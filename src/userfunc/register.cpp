/*
 * Registers three storable classes with the archive, so that it can find them by name when
 * loading.
 */
#include "userfunc/register.h"

#include "userfunc/regduserfunc.h"
#include "userfunc/userdib.h"
#include "userfunc/usericon.h"

void RegisterUserFuncClasses()
{
    using kal::platform::registerClass;
    registerClass(KAL_CLASS(CZNTUserDIB));
    registerClass(KAL_CLASS(CZNTUserIcon));
    registerClass(KAL_CLASS(CZNTRegdUserFunc));
}
