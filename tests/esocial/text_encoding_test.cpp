/*
 * Checks how document bytes in several encodings become UTF-8 text, and that the two readers of
 * such documents see the right letters. The first tests call documentTextInUtf8 directly with
 * tables of bytes and expected text or message. The later ones write bytes to a temporary file,
 * load it with readDocumentFile, and pass the result on to the event check with signing, or to the
 * batch answer parser. The UTF-16 inputs are built by a helper from one char16_t text, so each
 * byte order is tested on the same content.
 */
#include "esocial/events/text_encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "esocial/answers/ret_envio_lote.h"
#include "esocial/esocial_exception.h"
#include "esocial/events/document_check.h"
#include "esocial/security/signature_verifier.h"
#include "support/representative_events.h"
#include "support/sample_events.h"
#include "support/shared_folder.h"

using namespace esocial;
namespace fs = std::filesystem;

namespace {

// UTF-16 bytes of a text of ASCII and Latin-1 letters, with or without the byte-order mark.
std::string utf16(std::u16string_view text, bool bigEndian, bool marked) {
    // The mark is added as an ordinary code unit before the split into bytes, so it comes out in
    // the same byte order as the text.
    const std::u16string units = (marked ? u"\uFEFF" : u"") + std::u16string(text);
    std::string bytes;
    for (const char16_t unit : units) {
        // For é, unit 0x00E9, high is 00 and low is E9: big-endian writes 00 E9, little-endian E9
        // 00.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Each row compares the whole text, so the declaration counts too: a named encoding becomes UTF-8
// with its quote style kept, a byte-order mark disappears, and a document without a declaration
// does not gain one. In the windows-1252 row byte 0x80 must become €, which a plain Latin-1
// reading would not give. The row with two documents needs both declarations rewritten and both
// bodies decoded.
TEST(DocumentTextInUtf8, DecodesOnceByTheEncodingTheDocumentNames) {
    const std::u16string utf16Document =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>Minist\u00E9rio</a>";
    const std::string declaredUtf8 = R"(<?xml version="1.0" encoding="UTF-8"?><a>Ministério</a>)";
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Latin-1 declarado", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Minist\xE9rio</a>",
         declaredUtf8},
        {"Latin-1 declarado entre aspas simples",
         "<?xml version='1.0' encoding='iso-8859-1'?><a>Minist\xE9rio</a>",
         "<?xml version='1.0' encoding='UTF-8'?><a>Ministério</a>"},
        {"windows-1252 declarado",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80 Minist\xE9rio</a>",
         R"(<?xml version="1.0" encoding="UTF-8"?><a>€ Ministério</a>)"},
        {"dois documentos Latin-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>\r\n"
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><b>\xE7</b>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>é</a>\r\n"
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b>ç</b>"},
        {"Latin-1 sem declaração", "<a>Minist\xE9rio</a>", "<a>Ministério</a>"},
        {"UTF-8 declarado", declaredUtf8, declaredUtf8},
        {"UTF-8 sem declaração", "<a>Ministério</a>", "<a>Ministério</a>"},
        {"UTF-8 com marca de ordem", "\xEF\xBB\xBF" + declaredUtf8, declaredUtf8},
        {"UTF-16LE com marca de ordem", utf16(utf16Document, false, true), declaredUtf8},
        {"UTF-16BE com marca de ordem", utf16(utf16Document, true, true), declaredUtf8},
        {"UTF-16LE sem marca de ordem", utf16(utf16Document, false, false), declaredUtf8},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(documentTextInUtf8(row.bytes), row.text);
    }
}

// The second row appends a single "<" byte to whole two-byte units, which leaves an odd byte count
// and half a character at the end.
TEST(DocumentTextInUtf8, RefusesWhatItCannotDecodeSayingWhy) {
    const struct {
        const char* name;
        std::string bytes;
        std::string messagePart;
    } cases[] = {
        {"codificação desconhecida", R"(<?xml version="1.0" encoding="X-EBCDIC-NOVO"?><a/>)",
         "X-EBCDIC-NOVO"},
        {"UTF-16 cortado no meio de um caractere",
         utf16(u"<?xml version=\"1.0\"?><a/>", false, true) + "<", "UTF-16"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            documentTextInUtf8(row.bytes);
            // ADD_FAILURE records the failure without leaving the test, so the remaining rows
            // still run.
            ADD_FAILURE() << "decoded";
        } catch (const EeSocialException& error) {
            EXPECT_NE(std::string(error.what()).find(row.messagePart), std::string::npos)
                << error.what();
        }
    }
}

// The file name joins the run's random seed and the test name, so the tests of this fixture do not
// write over each other's file.
class Latin1FilesTest : public testing::Test {
  protected:
    Latin1FilesTest()
        : file_(fs::temp_directory_path() /
                ("esocial-latin1-" +
                 std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml")) {}
    // Removing a file that was never written is no error, so a test may stop before readBack.
    ~Latin1FilesTest() override { fs::remove(file_); }

    std::string readBack(const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the read. Binary mode keeps them unchanged.
        std::ofstream(file_, std::ios::binary) << bytes;
        return readDocumentFile(file_.string());
    }

    fs::path file_;
};

TEST_F(Latin1FilesTest, ADeclaredLatin1DocumentIsSignedWithItsOwnLetters) {
    std::string document = test_support::sampleExclusionEvent();
    // 16 is the length of encoding="UTF-8" and 22 that of the verProc element replaced below; both
    // must follow the searched text if it changes.
    document.replace(document.find(R"(encoding="UTF-8")"), 16, R"(encoding="ISO-8859-1")");
    document.replace(document.find("<verProc>1.0</verProc>"), 22,
                     "<verProc>Minist\xE9rio</verProc>");

    TeSocialComponent component(".");
    test_support::configureForVersion(component, TVersaoeSocial::veS01_02_00);
    DocumentCheckOptions options;
    options.schemaRoot = (test_support::sharedFolder() / "schemas").string();
    const auto results = checkDocuments(component, readBack(document), options);
    // A fatal assertion, because the lines below index the first result.
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].valid) << results[0].message;
    EXPECT_NE(results[0].signedDocument.find("<verProc>Ministério</verProc>"), std::string::npos)
        << results[0].signedDocument;
    // The signature has to hold over the UTF-8 text that is returned, not over the Latin-1 bytes
    // that were in the file.
    EXPECT_TRUE(SignatureVerifier().verify(results[0].signedDocument).valid);
}

// The escapes E7, E3 and E1 are ç, ã and á in Latin-1; the parsed description must hold them as
// UTF-8.
TEST_F(Latin1FilesTest, ADeclaredLatin1AnswerIsReadWithItsOwnLetters) {
    TRetEnvioLote answer(readBack(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
        "<eSocial "
        "xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0\">"
        "<retornoEnvioLoteEventos><status><cdResposta>201</cdResposta>"
        "<descResposta>Lote recebido, situa\xE7\xE3o em an\xE1lise.</descResposta></status>"
        "</retornoEnvioLoteEventos></eSocial>"));
    ASSERT_TRUE(answer.ReadAnswer());
    EXPECT_EQ(answer.status.descResposta, "Lote recebido, situação em análise.");
}

}  // namespace
