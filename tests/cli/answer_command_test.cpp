/*
 * Runs the answer command on saved service answers and checks its exit status and one line it
 * prints. Each case carries a function that makes the answer text; the test writes that text to a
 * temporary file, runs the command with both output streams captured, and looks for the line in
 * the stream that fits the status. The consultation cases start from one captured answer, edited
 * and wrapped in a SOAP envelope, while the download answer is written out whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cli/commands.h"
#include "support/answer_texts.h"

namespace {

namespace fs = std::filesystem;

// Changes the first occurrence only. When the text lacks `from`, find gives npos and replace
// throws std::out_of_range, so a captured answer that no longer holds the expected text fails the
// test instead of running unedited.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The result is inserted as given: plain markup becomes child elements, and escaped markup becomes
// text of the result element.
std::string consultationSoap(const std::string& result) {
    // Raw strings do not process escapes, so the line break needs an ordinary literal between
    // them.
    return R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)"
           R"(<ConsultarLoteEventosResponse xmlns="http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/retornoProcessamento/v1_1_0">)"
           "\r\n<ConsultarLoteEventosResult>" +
           result +
           "</ConsultarLoteEventosResult></ConsultarLoteEventosResponse></s:Body></s:Envelope>";
}

// An accepted event whose result text holds an ampersand.
std::string acceptedEvent() {
    return replaced(test_support::capturedAnswer("consulta-201-um-evento-recibo.xml"),
                    "<descResposta>Sucesso.</descResposta>",
                    "<descResposta>Sucesso &amp; aviso.</descResposta>");
}

// The event is a document of its own inside evt, with its own namespace. The case that uses it
// expects this inner markup printed as it stands, with &amp; still escaped, whereas the
// description of a consultation is printed decoded.
std::string downloadedEvent() {
    return R"(<eSocial xmlns="http://www.esocial.gov.br/schema/download/solicitacao/retorno/v1_0_0">)"
           R"(<download><status><cdResposta>201</cdResposta><descResposta>Ok.</descResposta></status>)"
           R"(<retornoSolicDownloadEvts><arquivos><arquivo><status><cdResposta>201</cdResposta>)"
           R"(<descResposta>Ok.</descResposta></status><evt Id="ID1123456780000002024030510202900001">)"
           R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtTabRubrica/v_S_01_02_00">)"
           R"(<evtTabRubrica Id="ID1123456780000002024030510202900001"><dscRubr>Férias &amp; abono)"
           R"(</dscRubr></evtTabRubrica></eSocial></evt><rec nrRec="1.2.0000000000312345670">)"
           R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/retornoEvento/v1_2_1"><retornoEvento>)"
           R"(<recibo><nrRecibo>1.2.0000000000312345670</nrRecibo></recibo></retornoEvento></eSocial>)"
           R"(</rec></arquivo></arquivos></retornoSolicDownloadEvts></download></eSocial>)";
}

struct AnswerFileCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and free of
    // spaces and hyphens.
    const char* name;
    std::string (*text)();  // read when the test runs, from the shared folder it was given
    int status;
    std::string printed;  // a line on the standard output, or on the error output when it fails
};

class AnswerCommandTest : public testing::TestWithParam<AnswerFileCase> {
  protected:
    // The random number keeps test processes running at the same time from writing to the same
    // file.
    AnswerCommandTest()
        : file_(fs::temp_directory_path() /
                ("esocial-resposta-" + std::to_string(std::random_device{}()) + ".xml")) {}
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the program.
    ~AnswerCommandTest() override {
        std::error_code ignored;
        fs::remove(file_, ignored);
    }

    fs::path file_;
};

TEST_P(AnswerCommandTest, ReadsTheSavedAnswerAsTheCallsDo) {
    // Binary mode keeps the \r\n of the envelope unchanged. The stream is a temporary, so the file
    // is flushed and closed at the end of this statement, before the command opens it.
    std::ofstream(file_, std::ios::binary) << GetParam().text();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = cli::runAnswerCommand({file_.string()}, cli::CommandContext{});
    // Both captures end before the first check, so that failure messages reach the real output.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, GetParam().status) << out << err;
    // The added line break makes the expected text match only at the end of a printed line, so
    // extra text after it fails the case.
    EXPECT_NE((status == 0 ? out : err).find(GetParam().printed + "\n"), std::string::npos)
        << out << err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AnswerCommandTest,
    testing::Values(
        AnswerFileCase{"ResultAsElements", [] { return consultationSoap(acceptedEvent()); }, 0,
                       "    Descrição.............: Sucesso & aviso."},
        AnswerFileCase{
            "ResultAsEscapedText",
            [] { return consultationSoap(test_support::escapedMarkup(acceptedEvent())); }, 0,
            "    Recibo................: 1.2.0000000000268136822"},
        AnswerFileCase{"DownloadShowsTheEvent", downloadedEvent, 0,
                       R"(    Evento................: <eSocial xmlns="http://www.esocial.gov.br/)"
                       R"(schema/evt/evtTabRubrica/v_S_01_02_00"><evtTabRubrica )"
                       R"(Id="ID1123456780000002024030510202900001"><dscRubr>Férias &amp; abono)"
                       R"(</dscRubr></evtTabRubrica></eSocial>)"},
        AnswerFileCase{"UnreadableCode",
                       [] {
                           // Spoils the first code 201 in the answer; the expected message quotes
                           // both the bad value and its field.
                           return consultationSoap(replaced(acceptedEvent(),
                                                            "<cdResposta>201</cdResposta>",
                                                            "<cdResposta>4x01</cdResposta>"));
                       },
                       1,
                       "O retorno não pôde ser lido até o fim: Número inválido no retorno: 4x01 "
                       "(campo cdResposta)"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
