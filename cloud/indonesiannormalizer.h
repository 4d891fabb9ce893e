#pragma once
#include <string>
#include <vector>

// Normalisation of Indonesian recognition results: spoken amounts of
// millions of rupiah become "Rp" amounts, and operator and length-unit words
// become their symbols. Texts are UTF-8. The functions depend on no locale
// (the process-wide one included), keep no state and never throw, so they
// may run on any thread.

// "Harga 5 juta rupiah" -> "Harga Rp5000000"; "10 / 2 sama dengan 5" ->
// "10 : 2 = 5"; "satu meter" -> "1 m". Amounts are matched first, so
// "satu juta rupiah" becomes "Rp1000000", never "1 juta rupiah".
std::string normalizeIndonesian(const std::string& utf8);

// The "Rp" form of one amount such as "5 juta rupiah", "SATU JUTA RUPIAH" or
// "1.500 juta rupiah": the last word ("rupiah") is dropped, "satu" is 1,
// "juta" multiplies by 1000000, any other word is the number it begins with
// (dots group thousands, a comma starts the decimals; 0 without digits).
// The amount is computed on its decimal digits, so it has no upper bound.
// A fraction of a rupiah that is left is written after a comma.
std::string formatRupiah(const std::string& match);

// ASCII letters lower-cased byte by byte; every other byte unchanged.
std::string toLowerAscii(std::string text);
// The words of a text, split at ASCII whitespace.
std::vector<std::string> splitWords(const std::string& text);
