/*
 * Lists the GRF files of the packages stored under a scratch key, with a check column from
 * TGradeSelecao, and sends the checked ones to the port given at construction. CarregaArquivos
 * must run before the form is shown: it opens Q_Arquivos for the key and tells whether any file
 * exists. B_EnviarClick walks the checked rows and calls EnviaArquivo for each one, writing each
 * outcome to Memo1 and the Status column. A sent file is logged and unchecked, so pressing Enviar
 * again resends only the files that failed.
 */
#include "U_ImpressaoEtiquetaInternaGRF_Enviar.h"

#include "Apresentador.h"
#include "GradeDados.h"
#include "Interacao.h"
#include "RotinasBanco.h"
#include "SaidaEtiqueta.h"
#include "SqlEtiquetas.h"

#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace talvo {

namespace {

// This column shows each file's outcome in the grid. It is written only through
// TGradeSelecao::altera, so it lives in the query's cached buffer.
const QString Status = QStringLiteral("STATUS");

// The file's printer commands, as stored.
QString ConteudoArquivo(const QVariant& idArquivo)
{
    // A new query is opened for each file and reads the stored commands by its ID, so no file's
    // contents are kept between sends.
    Query q;
    q.sql() = sqletiquetas::ConteudoArquivoGrf;
    q.paramByName(QStringLiteral("ID_ARQUIVOS_GRF")).setValue(idArquivo);
    q.open();
    return q.fieldByName(QStringLiteral("ARQUIVO")).asString();
}

} // namespace

TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(const QString& porta, QWidget* parent)
    : TF_Single_Form5(parent), sPorta(porta)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    setWindowTitle(QStringLiteral("Selecionar Arquivos"));

    B_Enviar = adicionaBotao(QStringLiteral("B_Enviar"), QStringLiteral("&Enviar"),
                             QStringLiteral("Enviar os arquivos selecionados para a impressora"), acaoSair_);

    auto* divisao = new QSplitter(Qt::Vertical, Conteudo);
    divisao->setObjectName(QStringLiteral("Splitter1"));
    cxGrid1 = new TGradeDados(divisao);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The helper is made before the other columns so its check column comes first.
    arquivos_ = std::make_unique<TGradeSelecao>(Q_Arquivos, *cxGrid1, QStringLiteral("cxGrid1SELECIONADO"));
    cxGrid1->adicionaColuna(QStringLiteral("cxGrid1NOME_ARQUIVO"), QStringLiteral("NOME_ARQUIVO"),
                            QStringLiteral("Arquivo GRF"))
        ->setLargura(160);
    cxGrid1->adicionaColuna(QStringLiteral("cxGrid1ID_ARQUIVOS_GRF"), QStringLiteral("ID_ARQUIVOS_GRF"),
                            QStringLiteral("ID"))
        ->setLargura(60);
    cxGrid1->adicionaColuna(QStringLiteral("cxGrid1DESCRICAO_PACOTE"), QStringLiteral("DESCRICAO_PACOTE"),
                            QStringLiteral("Pacote"))
        ->setLargura(200);
    cxGrid1->adicionaColuna(QStringLiteral("cxGrid1STATUS"), Status, QStringLiteral("Status"))->setLargura(200);
    cxGrid1->setColunasAjustadas(true);
    // A status not yet written is all blanks: no ellipsis for it.
    cxGrid1->tabela()->setTextElideMode(Qt::ElideNone);
    Memo1 = new QPlainTextEdit(divisao);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 1);
    auto* conteudo = new QVBoxLayout(Conteudo);
    conteudo->setContentsMargins(6, 6, 6, 6);
    conteudo->addWidget(divisao);
    resize(680, 420);

    Q_Arquivos.sql() = sqletiquetas::ArquivosGrf;

    ConectaProtegido(B_Enviar, &QToolButton::clicked, this, [this] { B_EnviarClick(); });
}

bool TF_ImpressaoEtiquetaInternaGRF_Enviar::CarregaArquivos(int chavePacotes)
{
    // The key comes from the caller, which is the package form's key 1.
    Q_Arquivos.paramByName(QStringLiteral("CHAVE")).setValue(chavePacotes);
    arquivos_->abre();
    // False when the checked packages have no files. The caller then shows its warning and never
    // shows this form.
    return !Q_Arquivos.isEmpty();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::B_EnviarClick()
{
    // The memo is cleared so it shows only the results of this press.
    Memo1->clear();
    if (!arquivos_->algumaSelecionada()) {
        Interacao::atual().mensagem(QStringLiteral("Aviso"), QStringLiteral("É Necessário selecionar ao menos um arquivo!"),
                                    Interacao::Icone::Aviso);
        return;
    }
    // The terminal name is read once for the whole batch and written into each log row.
    const QString terminal = NomeTerminal();
    int falhas = 0;
    for (int linha = 0; linha < cxGrid1->quantidadeLinhas(); ++linha) {
        if (!arquivos_->selecionada(linha))
            continue;
        const QString nome = cxGrid1->valor(linha, QStringLiteral("NOME_ARQUIVO")).toString();
        QString falha;
        try {
            // false means the port could not be opened, while other failures arrive as exceptions
            // whose text goes into the line. Either way the file is counted, marked "Falhou" and
            // left checked, and the loop goes on to the next file.
            if (!EnviaArquivo(linha, terminal))
                falha = QStringLiteral("FALHA: Acesso Negado. Arquivo ") + nome;
        } catch (const std::exception& e) {
            falha = QStringLiteral("FALHA: ") + QString::fromUtf8(e.what()) + QStringLiteral(". Arquivo ") + nome;
        }
        if (falha.isEmpty())
            continue;
        Memo1->appendPlainText(falha);
        arquivos_->altera(linha, {{Status, QStringLiteral("Falhou")}});
        ++falhas;
    }
    // altera moved the current row, so it is set back to the first.
    cxGrid1->setLinhaAtual(0);
    if (falhas > 0)
        Interacao::atual().mensagem(QStringLiteral("Aviso"),
                                    QStringLiteral("Procedimento de Envio concluído com falhas, verifique e tente novamente!"),
                                    Interacao::Icone::Aviso);
    else
        Interacao::atual().mensagem(QStringLiteral("Informação"), QStringLiteral("Procedimento de Envio concluído!"),
                                    Interacao::Icone::Informacao);
}

bool TF_ImpressaoEtiquetaInternaGRF_Enviar::EnviaArquivo(int linha, const QString& terminal)
{
    // "GENERIC" is refused before any output is opened. The exception makes B_EnviarClick record a
    // failure, so the error message appears once for each checked file.
    if (sPorta == QLatin1String("GENERIC")) {
        const QString erro = QStringLiteral("Porta inválida! (") + sPorta + QLatin1Char(')');
        Interacao::atual().mensagem(QStringLiteral("Erro"), erro, Interacao::Icone::Erro);
        throw std::runtime_error(erro.toStdString());
    }
    const QVariant id = cxGrid1->valor(linha, QStringLiteral("ID_ARQUIVOS_GRF"));
    try {
        // Graphics go to the default printer under "PRN" too.
        SaidaEtiqueta saida(sPorta, {QStringLiteral("TSPRN"), QStringLiteral("PRN")});
        saida.EscreveTexto(ConteudoArquivo(id));
        saida.Fecha();
    } catch (const ErroAberturaPorta&) {
        return false;
    }

    // Logged and committed at once: a later failure must not undo the record of a file sent.
    Query log;
    log.sql() = sqletiquetas::LogArquivoGrf;
    log.paramByName(QStringLiteral("ID_ARQUIVOS_GRF")).setValue(id);
    log.paramByName(QStringLiteral("DESCRICAO_PACOTE")).setValue(cxGrid1->valor(linha, QStringLiteral("DESCRICAO_PACOTE")));
    log.paramByName(QStringLiteral("NOME_ARQUIVO")).setValue(cxGrid1->valor(linha, QStringLiteral("NOME_ARQUIVO")));
    log.paramByName(QStringLiteral("USUARIO_IMPRESSAO")).setValue(UsuarioBanco().trimmed());
    log.paramByName(QStringLiteral("ESTACAO_TRABALHO")).setValue(terminal);
    log.paramByName(QStringLiteral("PORTA_IMPRESSAO")).setValue(sPorta);
    log.execSql();
    // The commit runs only when the shared connection has a transaction open.
    if (Connection& banco = connectionByAlias(QString::fromLatin1(Connection::SharedAlias)); banco.inTransaction())
        banco.commit();

    const QString nome = cxGrid1->valor(linha, QStringLiteral("NOME_ARQUIVO")).toString();
    Memo1->appendPlainText(QStringLiteral("SUCESSO: Arquivo ") + nome + QStringLiteral(" OK!"));
    // Success unchecks the row and writes its status, so the next Enviar skips this file.
    arquivos_->altera(linha, {{TGradeSelecao::Campo, 0}, {Status, QStringLiteral("Enviado com sucesso!")}});
    return true;
}

} // namespace talvo
