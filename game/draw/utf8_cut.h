#pragma once

// Where to cut a text of bytes so that no UTF-8 character is split: the cut moves back to the
// start of a multi-byte sequence it would break. Bytes that lead nothing (such as the one-byte
// letters 170 to 175) are whole characters and are never moved over.
int utf8_cut(const char* text, int cut);
// The start of the last whole character of the first len bytes (len - 1 for a plain byte).
int utf8_last_char(const char* text, int len);
