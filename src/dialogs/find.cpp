#include "dialogs/find.h"

char SearchText[SearchTextBytes];
char ChangeText[SearchTextBytes];

void ResetFindState() { SearchText[0] = ChangeText[0] = 0; }
