#pragma once

#include <string>
#include <string_view>

namespace esocial {

// The answer document of a SOAP answer: the content of the result element (for example
// "EnviarLoteEventosResult"), found in any letter case, with or without a namespace prefix.
// A document put in as elements (or in a CDATA section) is taken as it stands, its references
// left to the parser; one put in as escaped text has its character references decoded once.
// Empty when the answer has no such element; an element that starts but never ends (an answer
// cut short) throws EWebServiceException.
std::string answerDocument(std::string_view soapAnswer, std::string_view resultElement);

// The answer document of a saved answer of any call: for a SOAP answer, what answerDocument
// gives for the result element inside the answer's wrapper in the SOAP body; otherwise the text
// as it stands (an answer document saved alone).
std::string savedAnswerDocument(std::string_view text);

// The content of the first element of that name (any letter case, any prefix), as it stands;
// empty when there is none or it is empty.
std::string elementContent(std::string_view text, std::string_view elementName);

// Replaces the character references — the five XML ones, numeric ones (&#45;, &#x2D;) and the
// named accented letters of Portuguese (&aacute;, &Ccedil;, ...) — by their UTF-8 characters,
// each once; an unknown reference stays as it is.
std::string decodeCharacterReferences(std::string_view text);

}  // namespace esocial
