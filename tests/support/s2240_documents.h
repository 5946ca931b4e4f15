#pragma once

#include <string>
#include <vector>

namespace test_support {

// S-2240 documents as an occupational-health provider's program writes them (layout S-1.2,
// unsigned), for the import of S-2240 documents.

inline constexpr const char* s2240Namespace =
    "http://www.esocial.gov.br/schema/evt/evtExpRisco/v_S_01_02_00";

// An evtExpRisco element of the worker from 2024-03-01, sector "Caldeiraria e Fundição",
// activity "Solda e corte de chapas", with the agNoc elements and the respReg element given.
std::string s2240Event(const std::string& cpf, const std::string& matricula,
                       const std::string& agents, const std::string& responsible);

// Noise (02.01.001), quantitative, 85.5 dB(A), collective protection effective, individual not
// effective, two equipment certificates ("12345" and "67890") and the answers medProtecao S,
// condFuncto N, usoInint S, przValid N, periodicTroca S, higienizacao N.
std::string noiseAgent();
// Benzene generic agent (01.18.001) with its description and tolerance limit, qualitative,
// collective protection not implemented, individual protection not applicable, no equipment, all
// six answers N.
std::string chemicalAgent();
// "No harmful agent" (09.01.001).
std::string noAgent();
// A respReg of a professional of the class body ideOC, with nrOC, dscOC (when given) and ufOC.
std::string responsible(const std::string& cpf, const std::string& ideOC, const std::string& nrOC,
                        const std::string& dscOC = "");

// One event document holding the event; with a prefix, every element carries it
// ("es:eSocial xmlns:es=...").
std::string s2240Document(const std::string& event, const std::string& prefix = "");
// A batch (eSocial/envioLoteEventos, group 2) of event documents, one evento each.
std::string s2240Batch(const std::vector<std::string>& events);

// The text converted from UTF-8 to Latin-1 bytes, its declaration naming ISO-8859-1.
std::string latin1Document(const std::string& utf8Document);

}  // namespace test_support
