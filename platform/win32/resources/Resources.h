#pragma once
// Resource identifiers of Varonel.exe, shared by Varonel.rc and the code that loads them.
#define IDI_VARONEL 1
