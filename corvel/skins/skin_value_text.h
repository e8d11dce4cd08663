#pragma once
// How skin attribute texts become numbers, and the parameter replacement of skin texts.

#include <map>
#include <string>
#include <string_view>

namespace kovra::corvel {

// Reads up to max_count integers into out and returns how many were read. Each number may be
// followed by one separator character of any kind (";" "," ...), with blanks around it;
// blanks alone also separate, so "12;34", "12,34", "12; 34" and "12 34" all give 12 and 34.
// Reading stops at the first text that is not an integer.
int parse_ints(std::string_view text, int* out, int max_count);

// The whole text as a float ("1.5", "-2.7", "1e3"); false for an empty text, trailing
// characters ("1.5px") or blanks. Independent of the locale.
bool to_float(std::string_view text, float& value);

// The float as the property system writes it (six significant digits, as a stream would).
[[nodiscard]] std::string float_text(float value);

// For every key in key order: each occurrence of the key in the text is replaced by its value,
// the search going on after the inserted value. Empty keys are skipped (they would match
// everywhere, without end).
void replace_params(std::string& text, const std::map<std::string, std::string>& params);
void replace_params(std::u16string& text, const std::map<std::u16string, std::u16string>& params);

}  // namespace kovra::corvel
