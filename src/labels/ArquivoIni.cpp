/*
 * Reads and rewrites a settings file as a list of lines. Each call loads the whole file, and
 * localiza finds three places: the section's header, the end of its key lines and the key's own
 * line. The caller then reads, replaces or inserts a single line, and gravaLinhas writes every
 * line back. Nothing is kept between calls, so each call sees the file as it is on disk. The
 * first-line port record is handled apart from sections, by LePortaGrf and GravaPortaGrf.
 */
#include "ArquivoIni.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace talvo {

namespace {

// A missing or unreadable file reads as no lines, so readers fall back to their default and
// writers start an empty file. The empty piece after the final newline is dropped and each CR is
// cut, so "a=1\r\n" gives the single line "a=1".
QStringList linhasDoArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return linhas;
}

// The name of a section header line ("[name]", blanks around allowed); none
// for any other line, "[PORTA] COM2" included.
std::optional<QString> secaoDaLinha(const QString& linha)
{
    const QString t = linha.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return std::nullopt;
    return t.mid(1, t.size() - 2).trimmed();
}

// The key of a "key=value" line; none for comments and other lines.
std::optional<QString> chaveDaLinha(const QString& linha)
{
    const QString t = linha.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const auto igual = t.indexOf(QLatin1Char('='));
    // igual <= 0 rejects lines with no '=' and lines that start with it, such as "=x", whose key
    // would be empty.
    if (igual <= 0)
        return std::nullopt;
    return t.left(igual).trimmed();
}

void gravaLinhas(const QString& arquivo, const QStringList& linhas)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, f.errorString()).toStdString());
    // Every line, the last one included, ends in LF, so CR LF endings that were read in are
    // written back as LF.
    f.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, f.errorString()).toStdString());
}

// The graphic-download port record's mark; the port follows it on the same line.
const QString MarcaPorta = QStringLiteral("[PORTA]");

bool registroPorta(const QString& linha)
{
    return linha.startsWith(MarcaPorta, Qt::CaseInsensitive);
}

bool mesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Posicao {
    qsizetype secao = -1;    // header line of the section
    qsizetype fim = -1;      // one past its last key line
    qsizetype chave = -1;    // the key's line
};

// One pass over the lines. The first header matching secao opens our section, and the next header
// of any name ends the scan. fim moves past each key line only, so comments or blank lines after
// the last key fall outside the section. When a key repeats, chave keeps the first one. Example:
// "[A]", "x=1", ";c", "[B]" searched for A/x gives secao 0, chave 1, fim 2.
Posicao localiza(const QStringList& linhas, const QString& secao, const QString& chave)
{
    Posicao p;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (const auto s = secaoDaLinha(linhas[i])) {
            if (p.secao >= 0)
                return p;  // the next section ends ours
            if (mesmoNome(*s, secao))
                p.secao = i, p.fim = i + 1;
            continue;
        }
        if (p.secao < 0)
            continue;
        if (const auto k = chaveDaLinha(linhas[i])) {
            p.fim = i + 1;
            if (p.chave < 0 && mesmoNome(*k, chave))
                p.chave = i;
        }
    }
    return p;
}

} // namespace

QString ArquivoNaPastaAtual(const QString& nome)
{
    return QDir::current().filePath(nome);
}

QString LeIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao)
{
    const QStringList linhas = linhasDoArquivo(arquivo);
    const Posicao p = localiza(linhas, secao, chave);
    // A key that is present with an empty value returns an empty string, not padrao.
    if (p.chave < 0)
        return padrao;
    const QString& l = linhas[p.chave];
    // The value is everything after the first '=', so "a=b=c" reads as "b=c".
    return l.mid(l.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void GravaIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
{
    QStringList linhas = linhasDoArquivo(arquivo);
    const Posicao p = localiza(linhas, secao, chave);
    const QString linha = chave + QLatin1Char('=') + valor;
    // An existing key line is replaced whole. Otherwise the key goes right after the section's
    // last key, so in "[A]", "x=1", ";c" it lands before the comment. Otherwise a new section is
    // appended at the end of the file.
    if (p.chave >= 0)
        linhas[p.chave] = linha;
    else if (p.secao >= 0)
        linhas.insert(p.fim, linha);
    else
        linhas << QLatin1Char('[') + secao + QLatin1Char(']') << linha;
    gravaLinhas(arquivo, linhas);
}

QString LePortaGrf(const QString& arquivo)
{
    const QStringList linhas = linhasDoArquivo(arquivo);
    // Only the first line is checked; a record on any later line is not read.
    if (linhas.isEmpty() || !registroPorta(linhas.first()))
        return {};
    return linhas.first().mid(MarcaPorta.size()).trimmed();
}

void GravaPortaGrf(const QString& arquivo, const QString& porta)
{
    QStringList linhas = linhasDoArquivo(arquivo);
    const QString registro = MarcaPorta + QLatin1Char(' ') + porta;
    // A record already on line one is overwritten; otherwise the record is put in front so it
    // becomes the first line.
    if (!linhas.isEmpty() && registroPorta(linhas.first()))
        linhas.first() = registro;
    else
        linhas.prepend(registro);
    gravaLinhas(arquivo, linhas);
}

} // namespace talvo
