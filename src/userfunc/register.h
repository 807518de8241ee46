#pragma once
// Makes the stored classes of user pictures and registered functions known
// to the archive by name (program files hold user icons).
void RegisterUserFuncClasses();
