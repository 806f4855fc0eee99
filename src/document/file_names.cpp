#include "document/file_names.h"

char CurrentFileName[FileNameBytes];
char PreviousFileName[FileNameBytes];
