// Terminal settings files: keys found ignoring case, every other line left as
// it was, and PORT.INI's first-line port record never taken for a section.

#include "ArquivoIni.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <stdexcept>

namespace {

using talvo::GravaIni;
using talvo::LeIni;

// Every case reads and writes this section. Some cases write its header in lowercase, and the
// reads are still expected to find it, because the lookup ignores case.
const QString Secao = QStringLiteral("F_PesagemQuarteioImpressora");

// Each test gets its own scratch folder, and every case works on the single PORT.INI inside it.
class ArquivoIni : public ::testing::Test {
protected:
    // With content, this writes it and returns the path. With none, it writes nothing, so the
    // returned path names no file, but only because each case removes the file first.
    QString escreve(const std::optional<QByteArray>& conteudo)
    {
        if (conteudo) {
            QFile f(arquivo);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*conteudo);
        }
        return arquivo;
    }
    // Reads the whole file back so a case can compare its bytes exactly, line ends included.
    QByteArray conteudo() const
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir pasta;
    // This is built from pasta, so pasta must stay declared above it; members are initialised in
    // declaration order.
    const QString arquivo = pasta.filePath(QStringLiteral("PORT.INI"));
};

struct CasoLeitura {
    const char* nome;
    std::optional<QByteArray> conteudo;  // none: no file
    const char* esperado;
};

TEST_F(ArquivoIni, ReadsTheKeyOfTheSectionOrTheDefault)
{
    const CasoLeitura casos[] = {
        {"section and key ignoring case", "[f_pesagemquarteioimpressora]\nport=LPT1\n", "LPT1"},
        {"blanks around trimmed", "[ F_PesagemQuarteioImpressora ]\n   PORT =   COM3  \n", "COM3"},
        {"Windows line ends", "[F_PesagemQuarteioImpressora]\r\nPORT=LPT2\r\n", "LPT2"},
        {"value holding an equals sign", "[F_PesagemQuarteioImpressora]\nPORT=/tmp/a=b.txt\n", "/tmp/a=b.txt"},
        {"port record first", "[PORTA] COM2\n[F_PesagemQuarteioImpressora]\nPORT=LPT3\n", "LPT3"},
        {"port record with blanks first", "[PORTA]   COM2\n[F_PesagemQuarteioImpressora]\nPORT=LPT3\n", "LPT3"},
        {"no file", std::nullopt, "padrão"},
        {"empty file", "", "padrão"},
        {"no section", "[Outra]\nPORT=LPT1\n", "padrão"},
        {"no key", "[F_PesagemQuarteioImpressora]\nPORTA=LPT1\n", "padrão"},
        {"key of the next section", "[F_PesagemQuarteioImpressora]\nX=1\n[Outra]\nPORT=LPT1\n", "padrão"},
        {"commented key", "[F_PesagemQuarteioImpressora]\n;PORT=LPT1\n", "padrão"},
    };
    // Removing the file first keeps one case's file from leaking into the next, above all into the
    // no-file cases.
    for (const auto& c : casos) {
        QFile::remove(arquivo);
        // Every miss has to give back the default "padrão". Examples are no file, no section, a
        // key under another section, or a key behind ';'.
        EXPECT_EQ(LeIni(escreve(c.conteudo), Secao, "PORT", "padrão"), QString(c.esperado)) << c.nome;
    }
}

struct CasoGravacao {
    const char* nome;
    std::optional<QByteArray> conteudo;  // none: no file
    QByteArray esperado;
};

TEST_F(ArquivoIni, WritesTheKeyKeepingEveryOtherLine)
{
    const CasoGravacao casos[] = {
        {"no file", std::nullopt, "[F_PesagemQuarteioImpressora]\nPORT=LPT1\n"},
        {"new key at the end of its section", "[A]\nX=1\n[F_PesagemQuarteioImpressora]\nK=2\n\n[B]\nY=3\n",
         "[A]\nX=1\n[F_PesagemQuarteioImpressora]\nK=2\nPORT=LPT1\n\n[B]\nY=3\n"},
        {"key replaced in place, case ignored", "[f_pesagemquarteioimpressora]\nport=PRN\nK=2\n",
         "[f_pesagemquarteioimpressora]\nPORT=LPT1\nK=2\n"},
        {"missing section appended", "[A]\nX=1\n", "[A]\nX=1\n[F_PesagemQuarteioImpressora]\nPORT=LPT1\n"},
        {"port record stays the first line", "[PORTA] COM2\n[F_PesagemQuarteioImpressora]\nPORT=PRN\n[B]\nY=3\n",
         "[PORTA] COM2\n[F_PesagemQuarteioImpressora]\nPORT=LPT1\n[B]\nY=3\n"},
        {"port record with blanks alone", "[PORTA]   COM2\n",
         "[PORTA]   COM2\n[F_PesagemQuarteioImpressora]\nPORT=LPT1\n"},
        {"port record without line end", "[PORTA] COM2", "[PORTA] COM2\n[F_PesagemQuarteioImpressora]\nPORT=LPT1\n"},
    };
    for (const auto& c : casos) {
        QFile::remove(arquivo);
        // Each result is checked twice: byte for byte against the expected file, and by reading it
        // back through LeIni. So whatever GravaIni writes must also parse.
        GravaIni(escreve(c.conteudo), Secao, "PORT", "LPT1");
        EXPECT_EQ(conteudo(), c.esperado) << c.nome;
        EXPECT_EQ(LeIni(arquivo, Secao, "PORT", "padrão"), QString("LPT1")) << c.nome;
    }
}

TEST_F(ArquivoIni, AFileThatCannotBeWrittenRaises)
{
    // Root may write anywhere: a missing folder and a folder in the file's place fail for anyone.
    ASSERT_TRUE(QDir(pasta.path()).mkdir("PASTA.INI"));
    // Both paths fail at open: the first because its folder does not exist, the second because a
    // folder stands where the file would be.
    for (const QString& caminho : {pasta.filePath("sem_pasta/PORT.INI"), pasta.filePath("PASTA.INI")})
        EXPECT_THROW(GravaIni(caminho, Secao, "PORT", "LPT1"), std::runtime_error) << caminho.toStdString();
}

} // namespace
