/*
 * Supplies the run-time class record for CZNTUserIconBase, derived from kal::platform::Object.
 */
#include "model/usericonbase.h"

KAL_IMPLEMENT_DYNAMIC(CZNTUserIconBase, kal::platform::Object)
