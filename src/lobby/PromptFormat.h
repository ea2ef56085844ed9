#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Texts from the dictionaries carry printf conversions ("%lld", "%s", ...). They
// are filled here with values already written as text, in order, so a text
// whose conversions do not match what the code passes cannot misread memory:
// every conversion takes the next value (none left: nothing), "%%" is "%".
std::string fillPrompt(const std::string& format, const std::vector<std::string>& values);

// An amount as the room prompts show it: in units of ten thousand with the
// unit word from 10000 on, else as it is with no unit.
struct PromptAmount {
    int64_t number = 0;
    std::string unit;
};
PromptAmount promptAmount(int64_t amount, const std::string& tenThousandWord);
