// The find and replacement texts, kept between searches.
#pragma once

constexpr int SearchTextBytes = 260;
extern char SearchText[SearchTextBytes];
extern char ChangeText[SearchTextBytes];

void ResetFindState();
