/*
 * Builds the text of an example settings file in which each key stands below a wrapped comment
 * explaining it. exampleSections holds the content as data, with values and comments partly
 * computed from the program folder, the layout version and the option lists. exampleSettingsText
 * walks that data in order and hands the comments to writeComment for line breaking. The result
 * follows the syntax IniFile::load reads: ";" lines, "[Section]" headers and "Key=Value" lines
 * ended by CRLF.
 */
#include "settings/settings_example.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "esocial/model/configuracoes.h"
#include "esocial/model/versions.h"
#include "settings/certificate_tools.h"
#include "settings/option_lists.h"

namespace settings {

namespace {

// The name is a view and must point to text that outlives the entry, as the string literals below
// do. Value and comment own their text because some are put together at run time.
struct ExampleKey {
    std::string_view name;
    std::string value;
    std::string comment;
};

// The order of the keys here is their order in the written file.
struct ExampleSection {
    std::string_view name;
    std::vector<ExampleKey> keys;
};

// Counts bytes and includes the leading "; ". In UTF-8 an accented letter takes two bytes, so
// Portuguese lines can look shorter than 98 characters.
constexpr std::size_t commentWidth = 98;
// Gives both the VersaoDF number and the last folder of PathSchemas, so the example cannot name
// one layout and point to the schemas of another.
constexpr auto exampleVersion = esocial::TVersaoeSocial::veS01_03_00;

// "0 libNone, 1 libOpenSSL, ..."
std::string numbered(OptionList list) {
    std::string text;
    const auto& names = optionNames(list);
    // The printed number is the index in optionNames, the same position the settings store, so the
    // comment follows the list when names are added or moved.
    for (std::size_t position = 0; position < names.size(); ++position) {
        if (position != 0) text += ", ";
        text += std::to_string(position) + " " + std::string(names[position]);
    }
    return text;
}

// Joins the description, the numbered names, the optional extra sentence and the default. CryptLib
// gives "Biblioteca de criptografia (posição na lista ou nome): 0 cryNone, 1 cryOpenSSL, 2
// cryCapicom, 3 cryWinCrypt. Sem a chave: 0." The default is fixed at 0, so an option with another
// default needs a comment of its own.
std::string optionComment(std::string_view what, OptionList list, std::string_view more = {}) {
    return std::string(what) + " (posição na lista ou nome): " + numbered(list) + "." +
           (more.empty() ? "" : " " + std::string(more)) + " Sem a chave: 0.";
}

// True for digits alone: "3" counts, but "1:", "(5)" and "1.2" do not, so writeComment leaves
// those as ordinary words.
bool isNumber(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// The comment as "; " lines of at most commentWidth characters; a number stays on the line of
// the word after it ("3 libCapicomSoap").
void writeComment(std::ostringstream& text, const std::string& comment) {
    // Splitting on white space means runs of blanks and line breaks in the comment become single
    // spaces or wrapping points.
    std::istringstream words(comment);
    std::string line;
    for (std::string word; words >> word;) {
        // Joins a number to the word after it before the width is tested, so the pair moves as
        // one. After one round the text holds a space, as in "3 libCapicomSoap", and isNumber ends
        // the loop. A number that closes the comment finds no next word and is written alone.
        for (std::string next; isNumber(word) && words >> next;) word += " " + next;
        // The 1 is the space before the word: a line of 90 bytes still takes a word of 7 (98) but
        // not one of 8 (99). An empty line skips the test, so a word longer than the width gets a
        // line to itself instead of leaving an empty one before it.
        if (!line.empty() && line.size() + 1 + word.size() > commentWidth) {
            text << line << "\r\n";
            line.clear();
        }
        // Wrapped lines need the "; " as much as the first one, since load decides line by line.
        // Without it, a continuation holding "VersaoDF=veS01_02_00", as the comment of that key
        // does, would be read as a setting.
        line += (line.empty() ? "; " : " ") + word;
    }
    // Writes the last, partly filled line; an empty comment writes nothing.
    if (!line.empty()) text << line << "\r\n";
}

std::vector<ExampleSection> exampleSections(const std::string& programFolder) {
    // Folder and file names are appended to this text without a separator, so it has to end with
    // one already.
    const std::string folder = esocial::FolderSetting(programFolder).get();
    const std::string version(esocial::versionName(exampleVersion));
    // Sections and keys are written in this order. A value is what the example sets, while "Sem a
    // chave" in its comment tells what a missing key means, and the two can differ: SSLLib is 1
    // here but 0 when absent. Option values given as literals are positions in optionNames, so
    // HttpLib 3 is httpOpenSSL and SSLType 5 is LT_TLSv1_2; recheck them if a list changes order.
    // VersaoDF is cast from the enumerator, which requires TVersaoeSocial to number versions as
    // the list does, with veS01_03_00 at 6.
    return {
        {"Certificado",
         {{"SSLLib", "1",
           optionComment("Biblioteca de segurança", OptionList::SSLLib,
                         "Escolher uma escolhe também as três seguintes; neste programa quem "
                         "assina e se comunica é libOpenSSL (1).")},
          {"CryptLib", "1", optionComment("Biblioteca de criptografia", OptionList::CryptLib)},
          {"HttpLib", "3", optionComment("Biblioteca HTTP", OptionList::HttpLib)},
          {"XmlSignLib", "1",
           optionComment("Biblioteca de assinatura XML", OptionList::XmlSignLib)},
          {"Caminho", "", "Arquivo do certificado A1 do empregador (PKCS#12: .pfx ou .p12)."},
          {"Senha", "",
           "Senha do certificado, guardada cifrada (ENC1:...). Grave-a com: esocial-cli "
           "configuracao --senha-certificado - (lida da entrada padrão, sem aparecer na tela). "
           "Uma senha escrita aqui à mão vale como está e só é cifrada quando as configurações "
           "forem salvas pela tela."},
          {"NumSerie", "",
           "Número de série de um certificado do repositório, em vez do arquivo de Caminho."},
          {"Repositorio", folder + "Certificados",
           "Repositório de certificados: pasta de arquivos PKCS#12 (.pfx, .p12) e PEM (.pem, "
           ".crt, .cer, com a chave no mesmo arquivo ou ao lado, em .key), abertos com a Senha. "
           "É onde NumSerie é procurado e o que a tela de configurações lista. Sem a chave: a "
           "pasta do programa + Certificados."},
          {"Pkcs11Modulo", "",
           "Certificado A3 (token ou cartão): o módulo PKCS#11 do fabricante, por exemplo "
           "/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so (cartões, pacote opensc). Preenchido, o "
           "certificado e a chave vêm do token, e não de Caminho nem do repositório; a Senha é o "
           "PIN do token e, vazia, o PIN é pedido a cada execução."},
          {"Pkcs11Token", "",
           "Rótulo do token ou número do slot. Vazio: o primeiro slot com um token."},
          {"Pkcs11Chave", "",
           "Id da chave no token, em hexadecimal (como 01), ou seu rótulo. Vazio: a primeira "
           "chave cujo certificado tem CNPJ."},
          {"VerificarValidade", "1",
           "1: com o certificado vencido, nenhuma chamada aos serviços é feita; 0: o serviço é "
           "quem recusa. Sem a chave: 1."},
          {"ArquivoChave", "",
           "Arquivo da chave que cifra as senhas. Vazio: ~/.config/esocial/chave-senhas.bin "
           "(Windows: %APPDATA%\\esocial\\chave-senhas.bin). Estações que compartilham as "
           "configurações apontam para a mesma chave."}}},
        {"Geral",
         {{"AtualizarXML", "1", "Gravada com o valor de Salvar; não é lida."},
          {"ExibirErroSchema", "1",
           "1: um lote inválido pelo esquema é recusado antes do envio, com os erros da "
           "validação; 0: é enviado assim mesmo e o retorno do serviço diz o que está errado. "
           "Sem a chave: 1."},
          {"FormatoAlerta", "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.",
           "Formato dos alertas de preenchimento dos eventos (%TAGNIVEL%, %ID%, %TAG%, "
           "%DESCRICAO%, %MSG%). Sem a chave: o valor abaixo."},
          {"VersaoDF", std::to_string(static_cast<int>(exampleVersion)),
           optionComment("Versão do leiaute dos eventos", OptionList::VersaoDF,
                         "Aceita também o nome, por exemplo VersaoDF=veS01_02_00.")},
          {"RetirarAcentos", "1",
           "1: troca as letras acentuadas dos XML enviados por letras sem acento e os demais "
           "caracteres fora do ASCII por espaço. Sem a chave: 1."},
          {"Salvar", "1",
           "1: grava os eventos gerados e as cópias de cada chamada aos serviços (lote enviado, "
           "recibo, pedidos e retornos de consulta: prefixo-env-lot.xml, prefixo-rec.xml, ...). "
           "Sem a chave: 1."},
          {"PathSalvar", folder + "Logs",
           "Pasta das cópias e dos eventos quando PatheSocial está vazia. Sem a chave: a pasta "
           "do programa + Logs."},
          {"PathSchemas", folder + "Schemas/" + version,
           "Pasta dos esquemas XSD da versão do leiaute (uma pasta por versão, com o nome da "
           "versão), com os esquemas de comunicação (EnvioLoteEventos-v1_1_1.xsd, ...) ao lado. "
           "Sem a chave: a pasta do programa + Schemas/ + o nome da versão."},
          {"IdEmpregador", "",
           "CNPJ do empregador (14 caracteres; o CNPJ alfanumérico tem letras) ou CPF (11 "
           "dígitos). A tabela ESOCIAL_PARAM da folha pode dar um por empresa."},
          {"IdTransmissor", "", "CNPJ ou CPF de quem transmite (o titular do certificado)."},
          {"TipoEmpregador", "0",
           optionComment("Tipo de empregador", OptionList::TEmpregador,
                         "Os tipos 0 e 1 são identificados pela raiz do CNPJ (8 primeiros "
                         "caracteres), os demais pelo número completo.")},
          {"Consolidar", "N",
           "S: as listas de pendentes reúnem todas as empresas; N: só a empresa escolhida. Sem "
           "a chave: N."}}},
        {"WebService",
         {{"Ambiente", "1",
           "1: produção ([eSocial_P] da tabela de serviços, ver IniServicos); 2: produção "
           "restrita, o ambiente de testes do eSocial ([eSocial_H]): os eventos levam tpAmb 2 e "
           "os recibos recebidos lá não marcam nada na folha. Sem a chave (ou 0, de arquivos "
           "antigos): 1."},
          {"Visualizar", "0",
           "1: mostra numa mensagem o resumo de cada chamada aos serviços. Sem a chave: 0."},
          {"SalvarSOAP", "0",
           "1: grava também os envelopes SOAP enviados e recebidos (prefixo-env-lot-soap.xml, "
           "prefixo-rec-soap.xml, ...) ao lado das cópias de Salvar. Sem a chave: 0."},
          {"AjustarAut", "0",
           "Ajustar automaticamente Aguardar; guardada, não muda as chamadas. Sem a chave: 0."},
          {"Aguardar", "0",
           "Espera antes da primeira consulta do retorno de um envio: abaixo de 1000 em "
           "segundos, de 1000 em diante em milissegundos. Sem a chave: 0."},
          {"Tentativas", "5",
           "Quantas vezes uma chamada é tentada quando o serviço não responde (sem conexão ou "
           "tempo esgotado). Depois de uma resposta, mesmo de erro, não há nova tentativa. 0 ou "
           "menos: 5. Sem a chave: 5."},
          {"Intervalo", "0",
           "Espera entre as tentativas: abaixo de 1000 em segundos, de 1000 em diante em "
           "milissegundos. Sem a chave: 0."},
          {"TimeOut", "5000",
           "Tempo máximo de espera pela resposta de cada tentativa, em milissegundos. Sem a "
           "chave: 5000."},
          {"EsperaAposEnvio", "3000",
           "Pausa depois de cada lote enviado registro a registro (gerar e enviar), em "
           "milissegundos. Sem a chave: 3000."},
          {"TamanhoMaximoResposta", std::to_string(esocial::defaultMaxAnswerMegabytes),
           "Tamanho máximo da resposta de um serviço, em megabytes; uma resposta maior é "
           "abandonada com erro. Sem a chave: " +
               std::to_string(esocial::defaultMaxAnswerMegabytes) + "."},
          {"SSLType", "5",
           optionComment("Versão do TLS", OptionList::SSLType,
                         "Os serviços do eSocial usam TLS 1.2 (5); as versões abaixo dela valem "
                         "como TLS 1.2.")},
          {"ArquivoCA", "",
           "Arquivo PEM com os certificados das autoridades em que se confia para os servidores "
           "(a cadeia ICP-Brasil), além dos do sistema. O certificado do servidor é sempre "
           "verificado."},
          {"UrlTesteHttps", defaultHttpsTestAddress,
           "Endereço chamado pelo botão \"HTTPS sem Certificado\". Sem a chave: o valor "
           "abaixo."}}},
        {"Proxy",
         {{"Host", "", "Servidor proxy; vazio: sem proxy."},
          {"Porta", "", "Porta do proxy."},
          {"User", "", "Usuário do proxy."},
          {"Pass", "", "Senha do proxy, cifrada quando as configurações são salvas pela tela."}}},
        {"Arquivos",
         {{"Salvar", "0",
           "1: grava os arquivos tirados dos retornos: totalizadores das consultas de lote "
           "(Id-S5001.xml, ...), identificadores consultados e eventos baixados (-down.xml). "
           "Sem a chave: 0."},
          {"PastaMensal", "0",
           "1: uma subpasta por mês (AAAAMM) na pasta dos arquivos. Sem a chave: 0."},
          {"AddLiteral", "0", "1: acrescenta a subpasta eSocial. Sem a chave: 0."},
          {"EmissaoPatheSocial", "0", "Guardada; não muda as pastas. Sem a chave: 0."},
          {"SalvarPathEvento", "0", "Guardada; não muda as pastas. Sem a chave: 0."},
          {"SepararPorCNPJ", "0",
           "1: uma subpasta com o CNPJ do empregador (ou o do certificado). Sem a chave: 0."},
          {"PatheSocial", "",
           "Pasta dos arquivos do eSocial (eventos gerados e cópias); vazia: PathSalvar."},
          {"PathEvento", "", "Guardada; não muda as pastas."},
          {"IniServicos", folder + "eSocialServicos.ini",
           "Tabela dos endereços dos serviços: seções [eSocial_P] e [eSocial_H], uma chave por "
           "serviço (EnviarLoteEventos, ConsultarLoteEventos, ConsultarIdentificadoresEventos, "
           "DownloadEventos), só endereços https://. Sem o arquivo valem os endereços oficiais "
           "embutidos no programa."}}},
        {"SoftwareHouse",
         {{"CNPJ", "",
           "Fabricante do programa, informado no S-1000 dos leiautes 2.x: CNPJ. Vazias, as "
           "chaves desta seção deixam o grupo fora do evento."},
          {"RazaoSocial", "", "Razão social do fabricante."},
          {"Contato", "", "Nome do contato no fabricante."},
          {"Telefone", "", "Telefone do contato."},
          {"Email", "", "E-mail do contato."}}},
        {"Banco",
         {{"PaginaCodigo", "1252",
           "Página de código do texto do banco da folha que não chega em UTF-8: 1252 "
           "(Windows-1252, o Latin-1 dos bancos SQL Server e Oracle), 850 (bancos vindos do "
           "DOS) ou 65001 (UTF-8: o texto vale como está). Texto que já é UTF-8 passa sem "
           "mudança; o SQL Server (FreeTDS), o Oracle e o PostgreSQL já são pedidos em UTF-8. "
           "Sem a chave: 1252."}}},
    };
}

}  // namespace

// Depends only on the folder and the built-in tables and touches no file; storing the text is left
// to the caller.
std::string exampleSettingsText(const std::string& programFolder) {
    std::ostringstream text;
    // Comes before any section header, so load would keep these lines in its nameless first
    // section.
    writeComment(text,
                 "esocial.ini: configurações do Transmissor eSocial, com todas as chaves. Linhas "
                 "que começam com ; são comentários. Chave ausente: vale o padrão indicado. Salvar "
                 "pela tela de configurações regrava o arquivo sem os comentários.");
    for (const ExampleSection& section : exampleSections(programFolder)) {
        // The line break in front leaves a blank line after the introduction and after the last
        // key of the preceding section.
        text << "\r\n[" << section.name << "]\r\n";
        for (const ExampleKey& key : section.keys) {
            // Written before the key, because the comments speak of the value below them ("o valor
            // abaixo").
            writeComment(text, key.comment);
            // The value goes out as it is, without quoting or escaping, so it must fit on one
            // line. An '=' inside it is harmless to load, which cuts at the first one.
            text << key.name << "=" << key.value << "\r\n";
        }
    }
    return text.str();
}

}  // namespace settings
